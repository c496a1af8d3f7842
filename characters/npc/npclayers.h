// The characters' entry in the engine's table of the layers above it: the character set's
// release at the game's end.
#pragma once

struct TGameLayers;

// startup.charactersFree: every character, the template, the flying objects and the flight
// definitions released before the map and the libraries go.
void InstallCharacterLayers(TGameLayers& layers);
