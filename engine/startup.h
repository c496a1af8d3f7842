// Engine start-up and shutdown.
#pragma once

int InitGame();
// The input devices (DirectInput::Create); also when the screen mode changes. 1 or 0.
int InitDirectInput();
void ExitGame();

// The sound layer's start (DSound_Init). 1 or 0.
int InitDirectSound();

// DirectDraw::Create, then a bit depth of 16 is required ("Screen BPP must be 16 bit"). 1 or 0.
int InitDirectDraw();
