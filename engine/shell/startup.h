// Engine start-up and shutdown, and the settings file Game.ini of the root.
#pragma once

#include <cstdint>

// Brings the engine and the game up in their fixed order after the window exists: Game.ini, the
// package set, GamePath.ini, Message.ini, the display, input, sound, the dirty grid, the map, the
// four bitmap and GDI fonts, the font library's format, the cursor, then the screens, effects and
// movie players. 1, or 0 at the first fatal step (each logs its line). The steps owned above
// the engine are g_GameLayers' (shell/layers.h).
int InitGame();
// Takes the engine down after the message loop: the game's resources, the movie players, the
// display, input and sound, then writes the log.
void ExitGame();
// The characters, the map, the fonts, the screens' images and the resource libraries.
void FreeGameResources();

// Reads \Game.ini of the root plainly, applying each key at once: [Init] MP3, GodMode, LockFrame,
// SmoothDisplay, ScreenMode (below 0 counts as 0, above 1 as 1), MemoryMode (above 0 counts as 1,
// the rest as 0), [Package] Num and MainDate00 .. (Num - 1); then package slot 0 is selected.
// When the file cannot be read nothing is set at all. GodMode goes to the game object
// (g_GameLayers.game.setDeveloperSwitch).
void LoadGameIni();

// DirectDraw::Create, then a bit depth of 16 is required ("Screen BPP must be 16 bit"). 1 or 0.
// Also used when the screen mode is switched.
int InitDirectDraw();
// The input devices (DirectInput::Create); also when the screen mode changes. 1 or 0.
int InitDirectInput();
// The sound layer's start (DSound_Init). 1 or 0.
int InitDirectSound();
