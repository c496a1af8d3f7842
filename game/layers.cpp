#include "game/layers.h"

#include "characters/npc/npclayers.h"
#include "characters/player/player.h"
#include "characters/player/playerhooks.h"
#include "characters/player/playerlayers.h"
#include "engine/display/ddraw.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "game/play/playlinks.h"
#include "game/script/scriptlayers.h"
#include "game/script/scriptlinks.h"
#include "game/script/scriptrunner.h"
#include "screens/progress/progress.h"
#include "world/map/maphooks.h"
#include "world/map/maplayers.h"
#include "world/mapres/backgroundlayers.h"
#include "world/objects/objhooks.h"

namespace {

// State 6 until the title-text screen is built: of its update only the input (the messages are
// read and dropped), and the frame is shown as it stands.
void TitleTextFrame() {
  PollInput();
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
  }
  DirectDraw::Present();
}

// The map's calls into the layers above it, each filled by its owner.
TMapHooks MakeMapHooks() {
  TMapHooks hooks = DefaultMapHooks();
  FillNpcMapHooks(hooks);
  FillPlayMapHooks(hooks);
  FillPlayerMapHooks(hooks);
  FillProgressMapHooks(hooks);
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
// runner and the play screen; the script runner's and the play screen's calls into the player.
void InstallPlayer() {
  InstallPlayerLinks();
  InstallPlayerLayers(g_GameLayers);
  gc_PlayerHooks.scriptBusy = [] { return gc_ScriptRunner.IsBusy(); };
  gc_PlayerHooks.developerKeys = [] { return gc_Game.GetDeveloperSwitch() != 0 ? 1 : 0; };
  gc_PlayerHooks.frameTime = [] { return gc_Game.m_dwNow; };
  gc_PlayerHooks.enemyBarHover = [](int index) { gc_Game.HoverEnemy(index); };
  g_PlayLinks.playerRecover = [] { gc_Player.Recover(); };
  g_PlayLinks.playerOnEvent = [](const TMessage& m) { gc_Player.OnEvent(m); };
  g_PlayLinks.playerGuardSkills = [] { gc_Player.GuardSkills(); };
  g_ScriptLinks.playerClearNpcIdx = [] { gc_Player.m_sNpcIdx = 0; };
  g_ScriptLinks.playerSetCanInput = [](int on) { gc_Player.m_bCanInput = on ? 1 : 0; };
  g_ScriptLinks.playerCountGoods = [](int id) { return gc_Player.CountGoods(id); };
  g_ScriptLinks.playerMoney = [] { return static_cast<int>(gc_Player.m_nMoney); };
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
  static const TObjHooks objHooks = MakeObjHooks();
  SetObjHooks(&objHooks);
  g_GameLayers.states[GS_TITLETEXT].frame = TitleTextFrame;
}
