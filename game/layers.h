// The program's part of the engine's upward tables (engine/shell/layers.h).
#pragma once

// Fills g_GameLayers with what the built layers offer; main runs it before GameMain. Each layer
// above the engine adds its entries here as its owners are built.
void InstallGameLayers();
