// The game's and the screens' test programs run on the table the program installs
// (InstallGameLayers), from their start: a test reaches the real state entries, redraws and
// scene, as the program does. A fixture that changes an entry puts the table back with
// InstallGameLayers.
#pragma once

#include "game/layers.h"

inline const bool g_programLayersAtStart = (InstallGameLayers(), true);
