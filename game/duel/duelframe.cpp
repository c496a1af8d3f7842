// The duel's game state: its entry, its frame, its messages and keys, and its links.
#include <cstdio>

#include "characters/fly/flyset.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/snap.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "engine/shell/startup.h"
#include "engine/sound/music.h"
#include "engine/text/bmpfonts.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/play/worldframe.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/duelword.h"
#include "screens/hud/hud.h"
#include "screens/panels/panels.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/objects/objset.h"
#include "world/zbuffer/zbuffer.h"

namespace {

constexpr uint32_t kKeyPress = 12;
// These are DirectInput scan codes, not Windows virtual keys.
constexpr uint32_t kEnter = 28, kF9 = 67, kF11 = 87, kF12 = 88;
// Bits that combine: Shift with Ctrl arrives as 3, so they are tested by mask.
constexpr uint32_t kShift = 1, kCtrl = 2, kAlt = 4;

}  // namespace

void TsDuel::Enter() {
  m_rcScreen = plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
  m_rcView = m_rcScreen;
  Map.SetViewRect(m_rcView);
  MapRes.SetViewRect(m_rcView);
  GuiHud::MoveAll(m_rcView);
  GuiPanels::MoveAll(m_rcView);
}

// The shown duel word halts everything but the clock and music. Once a result is set, input,
// messages, phases and characters stop, yet scripts keep running so that they can carry on after
// the bout.
void TsDuel::Update() {
  gc_Game.Tick();
  gc_Music.Update();
  if (gc_GuiDuelWord.m_bShown) {
    gc_GuiDuelWord.Update();
  } else {
    if (m_dwResult == 0) {
      PollInput();
      PumpMessages();
      gc_ObjSet.Update();
      RunPhases();
      gc_NpcSet.Update();
      gc_FlySet.Update();
    }
    gc_ScriptRunner.Run();
    // Draw makes the same test later in the frame, so the depth order is not built for a frame
    // that will be skipped.
    if (m_sSkipCount >= m_sSkipTarget) {
      TTileRange tiles;
      Map.GetVisibleTiles(&tiles);
      gc_ZBuffer.Build(tiles.firstX, tiles.firstY, tiles.lastX, tiles.lastY);
    }
  }
  // The movement moves on the 31 ms tick: what this frame was due for is spent.
  gc_Game.m_bUpdateDue = 0;
}

// A skip target of 2 passes over two frames and shows the third. Skipped frames still close the
// depth buffer's frame.
void TsDuel::Draw() {
  if (m_sSkipCount < m_sSkipTarget) {
    ++m_sSkipCount;
    gc_ZBuffer.EndFrame();
    return;
  }
  uint32_t rate = 0;
  if (m_Fps.Count(&rate)) {
    m_dwFps = rate;
    // A slower rate skips more: 25 frames a second gives 1, 12 gives 2, and 40 or more gives a
    // negative target, which skips none.
    if (TOption::AutoSkipFrm) m_sSkipTarget = static_cast<int16_t>(3 - static_cast<int>(rate) / 10);
  }
  m_sSkipCount = 0;
  WorldFrame::Draw(GS_DUEL);
  DirectDraw::BltToTarget(MapRes.LayerCount() > 0);
  if (GetSmoothDisplay() == 5) DirectDraw::WaitVBlank();
  DirectDraw::SetClipRect(m_rcView);
  DirectDraw::Flip();
  gc_ZBuffer.EndFrame();
  Map.ClearScroll();
  gc_Game.m_bDrawDue = 0;
}

void TsDuel::PumpMessages() {
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
    OnMessage(m);
    // The HUD is handed a pointer, so it works on a copy and the player still receives the message
    // as it was popped.
    TMessage copy = m;
    GuiHud::Dispatch(&copy);
    gc_Player.OnEvent(m);
  }
}

void TsDuel::OnMessage(const TMessage& msg) {
  if (msg.message == kKeyPress) OnKey(static_cast<int>(msg.p1), msg.p2);
  // ThinkFighter posts this request when a knight gives up. The test for an empty result lets it
  // finish the duel only once, even if several requests are waiting.
  if (msg.message == 800 && msg.p1 == kRequestId && m_dwResult == 0) {
    m_dwResult = 3;
    Finish();
  }
}

void TsDuel::OnKey(int key, uint32_t mods) {
  // Ctrl defends whatever key came with it. Its bit is then removed, and the shortcuts below still
  // work with the remaining modifiers.
  if (mods & kCtrl) {
    gc_DuelAI.PlayerDefend();
    mods &= ~kCtrl;
  }
  const uint32_t k = static_cast<uint32_t>(key);
  if (k == kEnter && (mods & kAlt)) SetFullScreen(DirectDraw::IsFullScreen() ? 0 : 1);
  if (k == kF11 && (mods & kShift)) WriteDebugLog();
  if (k == kF12 && (mods & kShift)) gc_Game.SetDeveloperSwitch(gc_Game.GetDeveloperSwitch() ? 0 : 1);
  if (k == kF9 && gc_Game.GetDeveloperSwitch()) gc_SnapShot.Snap();
}

void TsDuel::SetFullScreen(int full) {
  // The mode changes first, then display and input are set up again, and the depth buffer is
  // reallocated for the new screen. A failed step is logged and the rest still runs.
  SetScreenMode(full, 800, 600);
  if (!InitDirectDraw()) DebugLog("DirectDraw Init fail !");
  if (!InitDirectInput()) DebugLog("DirectInput Init fail !");
  gc_ZBuffer.Realloc();
}

void TsDuel::DrawFps() {
  char text[32];
  std::snprintf(text, sizeof(text), "FPS=%u", static_cast<unsigned>(m_dwFps));
  gc_BmpFont16.SetColor(255, 255, 255);
  gc_BmpFont16.SetLine(150, 16);
  gc_BmpFont16.TextOutA(m_rcScreen.right - 100, m_rcScreen.top, text);
}

void TsDuel::ShowDuelNotice() {
  gc_GuiDuelWord.SetText("\xA4\x6A\xBD\xBC\xA1\x41\xB3\xD3\xB1\xD1\xA4\x44\xA7\x4C\xAE\x61\xB1\x60\xA8\xC6\xB9\xC0\xA1\x49\xA1\x5E");  // 大蝦，勝敗乃兵家常事嘛！）
  gc_GuiDuelWord.CenterAt(DirectDraw::GetScreenWidth() / 2, DirectDraw::GetScreenHeight() / 2);
}

void InstallDuelLayers(TGameLayers& layers) {
  FillGameLayer(layers, layers.states[GS_DUEL].enter, [] { gc_Duel.Enter(); });
  FillGameLayer(layers, layers.states[GS_DUEL].frame, [] {
    gc_Duel.Update();
    // Update can end the duel or run a script that changes the state, so the state is asked again
    // before drawing.
    if (GetGameState() == GS_DUEL) gc_Duel.Draw();
  });
}
