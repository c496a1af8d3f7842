#include "characters/npc/npclayers.h"

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npcset.h"
#include "engine/shell/layers.h"
#include "world/map/maphooks.h"

void FillNpcMapHooks(TMapHooks& hooks) {
  hooks.npcClear = [] { gc_NpcSet.Clear(); };
  hooks.npcBlockAt = [](int x, int y) { return gc_NpcSet.GetBlockAt(x, y); };
  hooks.npcFindOtherAt = [](int x, int y, int excluded) { return gc_NpcSet.FindOtherAt(x, y, excluded); };
  hooks.npcDrawAt = [](int x, int y) { gc_NpcSet.DrawAt(x, y); };
  hooks.npcDraw = [](int index) { gc_NpcSet.DrawOne(index); };
  hooks.npcUnfreezeAll = [] { gc_NpcSet.SetFreezeAll(0); };
}

void InstallCharacterLayers(TGameLayers& layers) {
  layers.startup.charactersFree = [] {
    gc_NpcSet.FreeAll();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
  };
}
