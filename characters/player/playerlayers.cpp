/*
 * Makes the game's end release the player first, then the set of characters.
 */
#include "characters/player/playerlayers.h"

#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/layers.h"

void InstallPlayerLayers(TGameLayers& layers) {
  layers.startup.charactersFree = [] {
    gc_Player.ReleaseAll();
    gc_NpcSet.FreeAll();
  };
}
