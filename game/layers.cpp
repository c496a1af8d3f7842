#include "game/layers.h"

#include "characters/fly/flylayers.h"
#include "characters/npc/npclayers.h"
#include "characters/player/player.h"
#include "characters/player/playerhooks.h"
#include "characters/player/playerlayers.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/layers.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/play/gamesave.h"
#include "game/play/playlinks.h"
#include "game/script/cmd_npc.h"
#include "game/script/scriptlayers.h"
#include "game/script/scriptlinks.h"
#include "game/script/scriptrunner.h"
#include "game/title/title.h"
#include "screens/hud/bottom.h"
#include "screens/hud/dialog.h"
#include "screens/hud/guisound.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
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
// runner and the play screen; the script runner's and the play screen's calls into the player.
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
  g_PlayLinks.playerRecover = [] { gc_Player.Recover(); };
  g_PlayLinks.playerOnEvent = [](const TMessage& m) { gc_Player.OnEvent(m); };
  g_PlayLinks.playerGuardSkills = [] { gc_Player.GuardSkills(); };
  g_ScriptLinks.playerClearNpcIdx = [] { gc_Player.m_sNpcIdx = 0; };
  g_ScriptLinks.playerSetCanInput = [](int on) { gc_Player.m_bCanInput = on ? 1 : 0; };
  g_ScriptLinks.playerCountGoods = [](int id) { return gc_Player.CountGoods(id); };
  g_ScriptLinks.playerMoney = [] { return static_cast<int>(gc_Player.m_nMoney); };
  g_ScriptLinks.playerSetLevel = [](int level) { gc_Player.SetLevel(level); };
}

// The play frame's calls into the screens, and the script commands' calls into them.
void LinkScreens() {
  g_PlayLinks.timerTick = [] { gc_Timer.Tick(); };
  g_PlayLinks.timerResume = [] { gc_Timer.Resume(); };
  g_PlayLinks.messageExTick = [] { gc_GuiMessageEx.Tick(); };
  g_PlayLinks.hudDispatch = [](const TMessage& m) {
    TMessage copy = m;
    GuiHud::Dispatch(&copy);
  };
  g_PlayLinks.hudDrawAll = GuiHud::DrawAll;
  g_PlayLinks.hudMoveAll = GuiHud::MoveAll;
  g_PlayLinks.panelsMoveAll = GuiPanels::MoveAll;
  g_PlayLinks.messageDraw = [] { gc_GuiMessage.Draw(); };
  g_PlayLinks.dialogDraw = [] {
    if (!gc_GuiDialog.IsFinished()) gc_GuiDialog.Draw();
  };

  g_ScriptLinks.timerStart = [](int seconds, const char* script) { gc_Timer.Start(seconds, script); };
  g_ScriptLinks.timerStop = [] { gc_Timer.Stop(); };
  g_ScriptLinks.panelsCloseAll = [] { GuiPanels::CloseAll(); };
  g_ScriptLinks.hudHideBars = GuiHud::HideBars;
  g_ScriptLinks.hudShowBars = GuiHud::ShowBars;
  g_ScriptLinks.bottomBarMapButton = [](int on) { gc_GuiBottom.SetMapToggle(on ? 1 : 0); };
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
  g_SaveLinks.enableNpcAI = [] { SetNpcAISwitch(1); };
  InstallPlayLayers(g_GameLayers);
  InstallScreenLayers(g_GameLayers);
  LinkScreens();
  static const TObjHooks objHooks = MakeObjHooks();
  SetObjHooks(&objHooks);
  InstallTitleLayers(g_GameLayers);
  InstallDuelLinks();
  g_ScriptLinks.loadGame = [](int slot) { return gc_Game.Load(slot); };
}
