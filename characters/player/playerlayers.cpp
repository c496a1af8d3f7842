#include "characters/player/playerlayers.h"

#include <cstdio>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/npc/playerlink.h"
#include "characters/player/player.h"
#include "characters/player/playerhooks.h"
#include "engine/shell/layers.h"
#include "world/goods/goodslist.h"
#include "world/map/maphooks.h"
#include "world/objects/objhooks.h"

void InstallPlayerLinks() {
  gc_PlayerLink.setNpcIndex = [](int index) { gc_Player.SetNpcIndex(static_cast<int16_t>(index)); };
  gc_PlayerLink.playerState = [] { return static_cast<int>(gc_Player.m_sPlayerState); };
  gc_PlayerLink.setPlayerState = [](int state) { gc_Player.m_sPlayerState = static_cast<int16_t>(state); };
  gc_PlayerLink.defAttackFile = []() -> const char* { return gc_Player.m_szDefAttackFile; };
  gc_PlayerLink.setDefAttackFile = [](const char* file) {
    std::snprintf(gc_Player.m_szDefAttackFile, sizeof(gc_Player.m_szDefAttackFile), "%s", file ? file : "");
  };
  gc_PlayerLink.setDefImgIfEmpty = [](const char* file) { gc_Player.SetDefImgIfEmpty(file); };
  gc_PlayerLink.magicRes = []() -> char(*)[32] { return gc_Player.m_szMagicRes; };
  gc_PlayerLink.weaponAttack = [](int32_t* attack) {
    const int w = gc_Player.m_sWeapon;
    const TGoodsItem* item = w >= 1 && w <= 3 ? gc_Player.m_Goods.Item(90 + w) : nullptr;
    if (!item || item->IsEmpty()) return 0;
    *attack = item->Attack;
    return 1;
  };
  gc_PlayerLink.addPartner = [](int index) { return gc_Player.AddPartner(index); };
  gc_PlayerLink.delPartner = [](int index) { gc_Player.DelPartner(index); };
  gc_PlayerLink.clearPartners = [] { gc_Player.ClearPartners(); };
  gc_PlayerLink.useThew = [](int32_t amount) { return gc_Player.UseThew(amount); };
  gc_PlayerLink.setRunMode = [](int mode) { gc_Player.SetRunMode(static_cast<uint32_t>(mode)); };
  gc_PlayerLink.bagHasFreeSlot = [] { return gc_Player.m_Goods.GetFreeSlot() > 0 ? 1 : 0; };
  gc_PlayerLink.pickUpGoods = [](int slot) { gc_Player.PickUpMapGoods(slot); };
  gc_PlayerLink.useHeldGoods = [] { return gc_Player.UseHeldGoods(); };
  gc_GoodsHooks.GetHoverGoods = [] { return static_cast<int>(gc_Player.m_sGoodsIdx); };

  gc_FlyPlayerLink.index = [] { return gc_Player.Npc() ? static_cast<int>(gc_Player.m_sIndex) : 0; };
  gc_FlyPlayerLink.magicAttack = [] { return gc_Player.GetMagicAttack(); };
  gc_FlyPlayerLink.selectedLifeFrame = [] { return gc_Player.GetSelectedLifeFrame(); };
  gc_FlyPlayerLink.applyWeaponSkillBonus = [](int32_t* damage) { gc_Player.ApplyWeaponSkillBonus(damage); };
  gc_FlyPlayerLink.weaponSpecial = [](uint32_t* flags, int32_t* special, int32_t* life, int32_t* interval) {
    return gc_Player.GetWeaponSpecial(flags, special, life, interval);
  };
  gc_FlyPlayerLink.setInput = [](int on) { gc_Player.m_bCanInput = on ? 1 : 0; };
  gc_PlayerHooks.flyAim = [](int x, int y) { gc_FlySet.SetAimPoint(x, y); };
  gc_PlayerHooks.flyLaunch = [](const char* file, int level, int launcher) {
    return gc_FlySet.Launch(file, level, launcher, 0, 0, 0);
  };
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
