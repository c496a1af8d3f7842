// The characters' entry in the engine's table of the layers above it: their release at the
// game's end.
#pragma once

struct TGameLayers;

// startup.charactersFree: the player released (TPlayer::ReleaseAll), then every character and
// the template, the flying objects and the flight definitions, before the map and the libraries
// go.
void InstallCharacterLayers(TGameLayers& layers);
