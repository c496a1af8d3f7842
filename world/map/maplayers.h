// The map's entries in the engine's table of calls into the layers above it.
#pragma once

struct TGameLayers;

// Fills the map's start-up and shutdown steps and the map scene that the effects, snapshots and
// sound positions read.
void InstallMapLayers(TGameLayers& layers);
