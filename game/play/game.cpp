/*
 * Runs the play state frame by frame. PlayFrame calls Update, which moves the world and runs
 * scripts, then Draw, which composes the scene, lays the effects over it and flips. Tick joins the
 * two: it raises one due flag for each, and each side lowers its own when its work is done. The
 * view rectangles are shared by the letterbox methods, the map picture and the effects' viewport.
 * The enemy bar keeps a snapshot of its character, so that a reused slot is not mistaken for it.
 */
#include "game/play/game.h"

#include <cstring>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/effects/d3d.h"
#include "engine/effects/weather.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/shell/timers.h"
#include "engine/sound/music.h"
#include "engine/text/bmpfonts.h"
#include "engine/text/gdifont.h"
#include "game/play/worldframe.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/hud/dialog.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/objects/objset.h"
#include "world/zbuffer/zbuffer.h"

TGame gc_Game;

namespace {

constexpr uint32_t kKeyPress = 12;
constexpr uint32_t kKeyF11 = 87;
constexpr uint32_t kShift = 1;
constexpr int kWideBar = 100;

plat::Rect ScreenRect() {
  // Filled with the screen size first, so the rectangle is defined whatever GetScreenRect does
  // with it.
  plat::Rect r{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
  GetScreenRect(&r);
  return r;
}

}  // namespace

// ---- Screens and views --------------------------------------------------------------------------

void TGame::PlaceScreens(const plat::Rect& mapView, const plat::Rect& pictureView) {
  Map.SetViewRect(mapView);
  MapRes.SetViewRect(pictureView);
  GuiHud::MoveAll(m_rcFull);
  GuiPanels::MoveAll(m_rcFull);
}

void TGame::Enter() {
  m_rcView = m_rcFull = ScreenRect();
  if (m_bWideScreen) {
    // On an 800 by 600 screen this leaves rows 100 to 500 for the picture.
    m_rcView.top += kWideBar;
    m_rcView.bottom -= kWideBar;
  }
  PlaceScreens(m_rcFull, m_rcView);
}

// Starts the letterbox with no bars yet: the view stays full, and SetWideScreenBars can then
// narrow it step by step. EnableWideScreen goes to the full bar height at once.
void TGame::OpenWideScreen() {
  m_bWideScreen = 1;
  m_rcView = m_rcFull = ScreenRect();
  PlaceScreens(m_rcFull, m_rcView);
  GuiHud::HideBars();
}

void TGame::SetWideScreenBars(int h) {
  // Measured from the full rectangle, not the current view, so repeated calls replace the bar
  // height and do not add up.
  m_rcView.top = m_rcFull.top + h;
  m_rcView.bottom = m_rcFull.bottom - h;
  MapRes.SetViewRect(m_rcView);
  D3D_SetViewport(m_rcView);
}

void TGame::EnableWideScreen() {
  // Enter reads this flag to size the view, so it has to be set first.
  m_bWideScreen = 1;
  Enter();
  GuiHud::HideBars();
}

void TGame::DisableWideScreen() {
  m_rcView = m_rcFull;
  MapRes.SetViewRect(m_rcView);
  // The bars may have grown through SetWideScreenBars, which narrowed the effects with them.
  D3D_SetViewport(m_rcFull);
  GuiHud::ShowBars();
  m_bWideScreen = 0;
  DirectDraw::SetClipRect(m_rcFull);
}

void TGame::EndWideScreen() {
  m_bWideScreen = 0;
  Enter();
  D3D_SetViewport(m_rcFull);
}

// ---- The enemy bar ------------------------------------------------------------------------------

void TGame::LoadEnemyBar() {
  // This layout stays when the file cannot be loaded. The reads below pass their own defaults,
  // which differ for Top (50) and Height (30).
  m_sBarLeft = 300;
  m_sBarTop = 20;
  m_sBarWidth = 200;
  m_sBarHeight = 20;
  m_dwBarColour = MakeColor16(255, 0, 0);
  char dir[80];
  std::snprintf(dir, sizeof dir, "%s\\%s\\Blood", gc_GamePath.Get("Set"), gc_GamePath.Get("Gui"));
  // The file is loaded by its bare name, so its directory must be selected first.
  SetDataDir(dir);
  TIniFile ini;
  if (!ini.Load("Anemy.ini")) {
    DebugLog("Don't Open the file of Anemy blood dialog !");
    return;
  }
  ReadIniIntIn(ini, "Init", "Left", 300, m_sBarLeft);
  ReadIniIntIn(ini, "Init", "Top", 50, m_sBarTop);
  ReadIniIntIn(ini, "Init", "Width", 200, m_sBarWidth);
  ReadIniIntIn(ini, "Init", "Height", 30, m_sBarHeight);
}

void TGame::SetEnemy(int index) {
  m_sEnemy = static_cast<int16_t>(index >= 1 && index < TNpc::kCount ? index : 0);
  m_sLastEnemy = m_sEnemy;
  m_dwEnemyTick = m_dwNow;
  m_szEnemyName[0] = 0;
  // The map's load count and the name together identify the character; EnemyStillThere compares
  // both against the live record.
  m_nEnemyLoad = Map.GetLoadCount();
  if (m_sEnemy) std::memcpy(m_szEnemyName, g_Npc[m_sEnemy].m_szName, sizeof m_szEnemyName);
  // The copy has a fixed length, so the terminator is forced for names that fill the buffer.
  m_szEnemyName[sizeof m_szEnemyName - 1] = 0;
}

void TGame::HoverEnemy(int index) {
  // Forgetting a vanished character first lets a new one in the same slot count as different.
  // Hovering on the same living character does not restart the ten seconds.
  if (m_sLastEnemy && !EnemyStillThere()) m_sLastEnemy = 0;
  if (index != m_sLastEnemy) SetEnemy(index);
}

void TGame::ClearEnemy(int index) {
  if (index && index == m_sEnemy) m_sEnemy = m_sLastEnemy = 0;
}

// Drops a character that is gone, but does not check the bar's age; DrawEnemyBar does that.
int TGame::GetEnemy() {
  if (m_sEnemy && !EnemyStillThere()) m_sEnemy = m_sLastEnemy = 0;
  return m_sEnemy;
}

int TGame::EnemyStillThere() const {
  // After the bar expires, the last enemy stands in, so HoverEnemy can still test it.
  const int index = m_sEnemy ? m_sEnemy : m_sLastEnemy;
  if (index < 1 || index >= TNpc::kCount) return 0;
  const TNpc& npc = g_Npc[index];
  return npc.IsLive() && npc.m_sIndex == index && Map.GetLoadCount() == m_nEnemyLoad &&
         std::strncmp(npc.m_szName, m_szEnemyName, sizeof m_szEnemyName - 1) == 0;
}

void TGame::DrawEnemyBar() {
  if (!m_sEnemy) return;
  if (!EnemyStillThere()) {
    m_sEnemy = m_sLastEnemy = 0;
    return;
  }
  // Unsigned subtraction stays right when the tick counter wraps. Only the shown enemy is cleared;
  // the last one is kept, so continued hovering does not bring the bar back.
  if (m_dwNow - m_dwEnemyTick > kEnemyShownMs) {
    m_sEnemy = 0;
    return;
  }
  const TNpc& npc = g_Npc[m_sEnemy];
  const int x = m_sBarLeft + m_rcFull.left;
  const int y = m_sBarTop + m_rcFull.top;
  int end = x;
  if (npc.m_nLifeMax > 0 && npc.m_nLife > 0) {
    // The product is taken in 64 bits to avoid overflow with large life values. With width 200,
    // life 51 of 160 gives 63 pixels; from X 300 the end is 363, made even as 364.
    const int64_t filled = int64_t(m_sBarWidth) * npc.m_nLife / npc.m_nLifeMax;
    end = static_cast<int>(x + filled);
    if (end & 1) ++end;
    if (end > x && m_sBarHeight > 0)
      DrawFilledRect(plat::Rect{x, y, end - 1, y + m_sBarHeight - 1}, static_cast<uint16_t>(m_dwBarColour));
  }
  // The lost part of the bar darkens the scene already in the buffer. The pitch is halved because
  // it counts bytes and the pixels are 16 bits wide.
  if (end < x + m_sBarWidth && DirectDraw::g_pPixels)
    DimRect(end, y, x + m_sBarWidth, y + m_sBarHeight, DirectDraw::g_pPixels, DirectDraw::g_lPitch / 2, 10);

  const int len = static_cast<int>(std::strlen(npc.m_szName));
  // Each byte of the name counts as 10 pixels. A name of 6 bytes is 60 wide and starts 70 pixels
  // into a 200-pixel bar.
  const int tx = x + (m_sBarWidth - 10 * len) / 2;
  const int ty = y + m_sBarHeight / 2 - 10;
  const bool special = (npc.m_wSpecialKind & 0x80) != 0;
  if (Language == 0) {
    gc_Font20.m_dwColor = special ? 0x007DFFFFu : 0x00FFFFFFu;  // 0x00BBGGRR
    gc_Font20.m_nLineWidth = 20 * len;
    gc_Font20.m_nLineStep = 20;
    gc_Font20.TextOut(tx, ty, npc.m_szName);
  } else {
    if (special)
      gc_BmpFont20.SetColor(255, 255, 125);
    else
      gc_BmpFont20.SetColor(255, 255, 255);
    gc_BmpFont20.SetLine(20 * len, 20);
    gc_BmpFont20.TextOutA(tx, ty, npc.m_szName);
  }
}

// ---- Update -------------------------------------------------------------------------------------

void TGame::Tick() {
  m_dwNow = plat::TickMs();
  if (m_dwNow - m_dwLastTick >= kTickMs) {
    // Restarts from the present time, so a 100 ms delay yields one tick and no burst of catch-up
    // ticks. The flags are only raised here; a skipped frame leaves its draw due.
    m_dwLastTick = m_dwNow;
    m_bUpdateDue = m_bDrawDue = 1;
  }
}

void TGame::Update() {
  Tick();
  if (Map.IsShaking()) Map.UpdateShake();
  gc_Timer.Tick();
  gc_Music.Update();
  if (m_bUpdateDue) gc_GuiMessageEx.Tick();
  gc_Player.Recover();
  // Input is polled and delivered before the world moves, so a key or click acts in the same
  // frame.
  PollInput();
  PumpMessages();
  gc_ObjSet.Update();
  gc_NpcSet.Update();
  gc_Player.GuardSkills();
  gc_FlySet.Update();
  if (m_bUpdateDue) {
    if (TOption::ShowFog != 2) Cloudy_Update(Map.GetScrollX(), Map.GetScrollY());
    gc_Weather.Update();
  }
  gc_ScriptRunner.Run();
  // Cleared last, since the objects, characters, flights and weather above all depend on it.
  m_bUpdateDue = 0;
}

void TGame::PumpMessages() {
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
    // Leaving here keeps the remaining messages queued for the next frame.
    if (TOption::ShowLittleMap && LittleMap.OnMouse(m)) return;
    OnMessage(m);
    gc_Player.OnEvent(m);
    GuiHud::Dispatch(&m);
  }
}

void TGame::OnMessage(const TMessage& m) {
  if (m.message == kKeyPress) OnKeyDown(m.p1, m.p2);
}

void TGame::OnKeyDown(uint32_t key, uint32_t modifiers) {
  if (key == kKeyF11 && (modifiers & kShift)) WriteDebugLog();
}

// ---- Draw ---------------------------------------------------------------------------------------

void TGame::FrameTiming() {
  m_dwFps = gc_FrameTimer.Tick();
  if (TOption::LockFrame) gc_FrameTimer.Wait();
}

int TGame::SkipFrame() {
  uint32_t rate = 0;
  // Skipped frames are not counted, so the rate that steers skipping is that of the frames let
  // through.
  const int done = m_sSkipCount < m_sSkipTarget ? 0 : gc_FrameTimer.CountFrame(&rate);
  return SkipFrameWith(done, rate);
}

int TGame::SkipFrameWith(int secondDone, uint32_t rate) {
  if (m_sSkipCount < m_sSkipTarget) {
    ++m_sSkipCount;
    return 0;
  }
  // A rate of 0 leaves the target alone. Otherwise 30 a second gives 0, 20 gives 1 and 9 gives 3.
  if (secondDone && TOption::AutoSkipFrm && rate != 0) m_sSkipTarget = static_cast<int16_t>(3 - int(rate) / 10);
  m_sSkipCount = 0;
  return 1;
}

void TGame::Draw() {
  FrameTiming();
  if (!SkipFrame()) {
    gc_ZBuffer.EndFrame();
    return;
  }
  TTileRange tiles;
  Map.GetVisibleTiles(&tiles);
  gc_ZBuffer.Build(tiles.firstX, tiles.firstY, tiles.lastX, tiles.lastY);
  if (!m_bDrawDue) return;

  if (m_bFadeIn) {
    // From 0 the level climbs 2, 4 and so on to 30, then is capped at 31, so the fade takes 16
    // drawn frames.
    TOption::FadeLum += 2;
    if (TOption::FadeLum >= 31) {
      TOption::FadeLum = 31;
      TOption::Dimmed = 0;
      m_bFadeIn = 0;
    }
    gc_Weather.SetBrightness(TOption::FadeLum);
  }
  DrawScene();
  // The effects come after DrawScene, because its copy to the render target would cover them. At a
  // fade level of 0 no effects scene is begun.
  if (TOption::FadeLum > 0 && D3D_BeginScene(&m_rcFull)) {
    if (TOption::ShowEffect) gc_Weather.Render();
    if (TOption::ShowFog != 2) Cloudy_Render();
    D3D_EndScene();
  }
  if (GetSmoothDisplay() == 5) DirectDraw::WaitVBlank();
  DirectDraw::SetClipRect(m_rcFull);
  DirectDraw::Flip();
  gc_ZBuffer.EndFrame();
  Map.ClearScroll();
  m_bDrawDue = 0;
}

void TGame::DrawScene() {
  WorldFrame::Draw(GS_PLAY);
  DirectDraw::BltToTarget(MapRes.LayerCount() > 0);
}

void TGame::PlayFrame() {
  Update();
  if (GetGameState() == GS_PLAY) Draw();
}

void TGame::Relight() {
  // The main light is set first, then everything standing on the map is relit, and the fade is
  // applied last.
  Map.SetMainLum(TOption::MainLum);
  gc_NpcSet.Relight();
  gc_ObjSet.Relight();
  gc_FlySet.Relight();
  Map.ApplyFadeLum(TOption::FadeLum);
}
