#include "game/layers.h"

#include "characters/fly/flylayers.h"
#include "characters/npc/npclayers.h"
#include "characters/player/playerlayers.h"
#include "engine/shell/layers.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptlayers.h"
#include "game/title/title.h"
#include "screens/panels/screenlayers.h"
#include "screens/progress/progress.h"
#include "world/map/maphooks.h"
#include "world/map/maplayers.h"
#include "world/mapres/backgroundlayers.h"
#include "world/objects/objhooks.h"

namespace {

// The map's calls into the layers above it, each filled by its owner.
TMapHooks MakeMapHooks() {
  TMapHooks hooks = DefaultMapHooks();
  FillNpcMapHooks(hooks);
  FillPlayMapHooks(hooks);
  FillPlayerMapHooks(hooks);
  FillProgressMapHooks(hooks);
  FillFlyMapHooks(hooks);
  return hooks;
}

// The map objects' calls into the layers above them.
TObjHooks MakeObjHooks() {
  TObjHooks hooks = DefaultObjHooks();
  FillScriptObjHooks(hooks);
  FillPlayerObjHooks(hooks);
  return hooks;
}

// The goods' hover slot, and the player cleared before the character set is freed.
void InstallPlayer() {
  InstallPlayerLinks();
  InstallPlayerLayers(g_GameLayers);
}

}  // namespace

void InstallGameLayers() {
  g_GameLayers = TGameLayers{};
  InstallMapLayers(g_GameLayers);
  InstallCharacterLayers(g_GameLayers);
  InstallPlayer();
  static const TMapHooks mapHooks = MakeMapHooks();
  SetMapHooks(&mapHooks);
  InstallBackgroundLayers(g_GameLayers);
  InstallScriptLayers(g_GameLayers);
  InstallPlayLayers(g_GameLayers);
  InstallScreenLayers(g_GameLayers);
  static const TObjHooks objHooks = MakeObjHooks();
  SetObjHooks(&objHooks);
  InstallTitleLayers(g_GameLayers);
  InstallDuelLinks();
}
