/*
 * Builds the engine's table of game callbacks by passing one shared table through each module's
 * installer in turn.
 */
#include "game/layers.h"

#include "characters/npc/npclayers.h"
#include "engine/shell/layers.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptlayers.h"
#include "game/title/title.h"
#include "screens/panels/screenlayers.h"
#include "world/map/maplayers.h"
#include "world/mapres/backgroundlayers.h"

void InstallGameLayers() {
  // Start from an empty table, so no entry survives from an earlier call.
  g_GameLayers = TGameLayers{};
  InstallMapLayers(g_GameLayers);
  InstallCharacterLayers(g_GameLayers);
  InstallBackgroundLayers(g_GameLayers);
  InstallScriptLayers(g_GameLayers);
  InstallPlayLayers(g_GameLayers);
  InstallScreenLayers(g_GameLayers);
  InstallTitleLayers(g_GameLayers);
  InstallDuelLayers(g_GameLayers);
}
