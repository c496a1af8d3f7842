#include "game/layers.h"

#include "characters/fly/flylayers.h"
#include "characters/npc/npclayers.h"
#include "characters/player/playerhooks.h"
#include "characters/player/playerlayers.h"
#include "engine/shell/layers.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptlayers.h"
#include "game/script/scriptrunner.h"
#include "game/title/title.h"
#include "screens/hud/guisound.h"
#include "screens/messages/message.h"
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

// The player's links into the records, the goods and the map, and its calls into the script
// runner and the play screen.
void InstallPlayer() {
  InstallPlayerLinks();
  InstallPlayerLayers(g_GameLayers);
  gc_PlayerHooks.scriptBusy = [] { return gc_ScriptRunner.IsBusy(); };
  gc_PlayerHooks.developerKeys = [] { return gc_Game.GetDeveloperSwitch() != 0 ? 1 : 0; };
  gc_PlayerHooks.frameTime = [] { return gc_Game.m_dwNow; };
  gc_PlayerHooks.enemyBarHover = [](int index) { gc_Game.HoverEnemy(index); };
  gc_PlayerHooks.showMessage = [](const char* text) { gc_GuiMessage.ShowLine(text); };
  gc_PlayerHooks.screenSound = [](int n) { gc_GuiSound.Play(n); };
  gc_PlayerHooks.runGoodsScript = [](int slot, const char* file) {
    gc_ScriptRunner.SetGoods(slot);
    gc_ScriptRunner.Push(file);
  };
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
