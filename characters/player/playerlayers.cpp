#include "characters/player/playerlayers.h"

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/layers.h"
#include "world/goods/goodslist.h"
#include "world/map/maphooks.h"
#include "world/objects/objhooks.h"

void InstallPlayerLinks() {
  gc_GoodsHooks.GetHoverGoods = [] { return static_cast<int>(gc_Player.m_sGoodsIdx); };
}

void FillPlayerMapHooks(TMapHooks& hooks) {
  hooks.playerEnableInput = [] { gc_Player.m_bCanInput = 1; };
  hooks.playerLeaveFight = [] {
    if (TNpc* n = gc_Player.Npc()) n->SetFight(0);
  };
  hooks.playerTileOffset = [](int* dx, int* dy) {
    const TNpc* n = gc_Player.Npc();
    *dx = n ? n->m_sOffX : 0;
    *dy = n ? n->m_sOffY : 0;
  };
  hooks.playerDrawHoverLabel = [] { gc_Player.DrawHoverLabel(); };
}

void FillPlayerObjHooks(TObjHooks& hooks) {
  hooks.hoverObject = [] { return static_cast<int>(gc_Player.m_sObjIdx); };
}

void InstallPlayerLayers(TGameLayers& layers) {
  layers.startup.charactersFree = [] {
    gc_Player.ReleaseAll();
    gc_NpcSet.FreeAll();
  };
}
