// The screens' part of the engine's upward tables (engine/shell/layers.h).
#pragma once

#include "engine/shell/layers.h"

// The screens' image purge of the shutdown (FreeGameResources): the open panels' and the HUD's
// cached frames, and the goods shop's stock whether the shop is open or not.
void PurgeScreenImages();

// The frames of game states 5 (the panels), 7 (the yes/no box) and 9 (the selection box).
void PanelFrame();
void YesNoFrame();
void SelectionFrame();

// The start-up's HUD and panel initialisation and the screens' image purge; the entry actions
// that pause the countdown (states 4, 5, 7 and 9) and resume it (state 1, before the play
// view); the frames of states 5, 7 and 9; the option screen's refresh; the HUD's partner column.
void InstallScreenLayers(TGameLayers& layers);
