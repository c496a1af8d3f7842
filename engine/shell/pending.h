// Start-up and shutdown steps whose owners are not in the program yet: each does nothing and
// reports success until its subsystem replaces the call in engine/startup.cpp.
#pragma once

#include <cstdint>

namespace pending {

int MapInit();                 // Map::Init
void MapFree();                // Map::Free
void GameLoadEnemyBar();       // TGame::LoadEnemyBar
void GameEnter();              // TGame::Enter
void HudInitAll();             // GuiHud::InitAll
void LittleMapInit();          // LittleMap::Init
void PanelsInitAll();          // GuiPanels::InitAll
void ZBufferAllocScreen();     // TZBuffer::AllocScreen
void PurgeScreenImages();      // the panel and HUD screens' images purged

// The game object's developer switch (Game.ini GodMode), kept here until TGame holds it.
void SetDeveloperSwitch(uint32_t on);
uint32_t GetDeveloperSwitch();

}  // namespace pending
