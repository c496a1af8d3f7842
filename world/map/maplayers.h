// The map's entries in the engine's table of calls into the layers above it.
#pragma once

struct TGameLayers;

// Fills the map's start-up and shutdown steps, the map scene that the effects, snapshots and
// sound positions read, and the options' light, saturation, time and time colour.
void InstallMapLayers(TGameLayers& layers);
