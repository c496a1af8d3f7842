#include "engine/shell/pending.h"

namespace pending {

namespace {
uint32_t g_dwDeveloperSwitch = 0;
}  // namespace

int MapInit() { return 1; }           // the map (Map::Init)
void MapFree() {}                     // the map (Map::Free)
void GameLoadEnemyBar() {}            // the play state (TGame::LoadEnemyBar)
void GameEnter() {}                   // the play state (TGame::Enter)
void HudInitAll() {}                  // the HUD screens (GuiHud::InitAll)
void LittleMapInit() {}               // the little map (LittleMap::Init)
void PanelsInitAll() {}               // the panel screens (GuiPanels::InitAll)
void ZBufferAllocScreen() {}          // the depth buffer (TZBuffer::AllocScreen)
void PurgeScreenImages() {}           // the panel and HUD screens (their image purges)

void SetDeveloperSwitch(uint32_t on) { g_dwDeveloperSwitch = on; }  // the play state (TGame)
uint32_t GetDeveloperSwitch() { return g_dwDeveloperSwitch; }

}  // namespace pending
