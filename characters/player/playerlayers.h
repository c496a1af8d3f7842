// The player's entry in the engine's table of the layers above it: the release at the game's end.
#pragma once

struct TGameLayers;

// startup.charactersFree: the player released (TPlayer::ReleaseAll), then every character and the template released.
// After InstallCharacterLayers, whose entry it takes over.
void InstallPlayerLayers(TGameLayers& layers);
