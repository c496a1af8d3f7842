// The entries of the map's background in the engine's table of calls into the layers above it:
// the little map's and the depth buffer's start-up steps, and the background redraws.
#pragma once

struct TGameLayers;

void InstallBackgroundLayers(TGameLayers& layers);
