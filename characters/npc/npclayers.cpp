/*
 * Puts one release step into the startup table; it empties the global character objects in a fixed
 * order, the player first.
 */
#include "characters/npc/npclayers.h"

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/layers.h"

void InstallCharacterLayers(TGameLayers& layers) {
  FillGameLayer(layers, layers.startup.charactersFree, [] {
    gc_Player.ReleaseAll();
    gc_NpcSet.FreeAll();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
  });
}
