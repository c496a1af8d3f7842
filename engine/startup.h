// Engine start-up and shutdown.
#pragma once

int InitGame();
void ExitGame();

// The sound layer's start (DSound_Init). 1 or 0.
int InitDirectSound();
