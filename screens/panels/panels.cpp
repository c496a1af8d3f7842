#include "screens/panels/panels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/display/blendlog.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/drawingagain.h"
#include "engine/display/snap.h"
#include "engine/effects/weather.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/shell/timers.h"
#include "engine/sound/music.h"
#include "characters/player/player.h"
#include "engine/sound/wavlib.h"
#include "game/play/game.h"
#include "game/play/worldframe.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/boxes/yesno.h"
#include "screens/hud/caption.h"
#include "screens/hud/guisound.h"
#include "screens/panels/panel.h"
#include "screens/panels/panelslots.h"
#include "screens/option/optionscreen.h"
#include "screens/shops/horseequip.h"
#include "screens/shops/smelt.h"
#include "screens/state/statescreen.h"
#include "screens/system/saveload.h"
#include "screens/system/systemscreens.h"

namespace GuiPanels {
namespace {

plat::Rect g_Origin;

// The screen as whole rows of pixels, kept apart from the back buffer.
using TScreen = std::vector<uint16_t>;

// The world under the panels, frozen when they came up: the world of the state they came from,
// drawn at rest (WorldFrame::DrawAtRest).
TScreen g_World;
// The panels drawn once over the world in the last frame that changed them, and their picture
// once their see-through parts have settled over it.
TScreen g_Once, g_Settled;

// The look of the panels is the one they settle on when drawn over their own picture again and
// again, the first draw over the world: at most this many draws, as a picture that never settles
// must stop somewhere.
constexpr int kSettleDraws = 65;

size_t ScreenSize() { return size_t(DirectDraw::GetScreenWidth()) * size_t(DirectDraw::GetScreenHeight()); }

// Copies the locked back buffer into the copy (made to the screen's size).
void TakeScreen(TScreen& to) {
  const uint16_t* pixels = DirectDraw::g_pPixels;
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  const ptrdiff_t stride = DirectDraw::g_lPitch / 2;
  if (!pixels || w <= 0 || h <= 0 || stride < w) return;
  to.resize(ScreenSize());
  for (int y = 0; y < h; ++y) std::copy_n(pixels + y * stride, w, to.data() + ptrdiff_t(y) * w);
}

// Copies a copy of the screen's size into the locked back buffer.
void PutScreen(const TScreen& from) {
  uint16_t* pixels = DirectDraw::g_pPixels;
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  const ptrdiff_t stride = DirectDraw::g_lPitch / 2;
  if (!pixels || from.size() != ScreenSize() || stride < w) return;
  for (int y = 0; y < h; ++y) std::copy_n(from.data() + ptrdiff_t(y) * w, w, pixels + y * stride);
}

void InitPanel(PanelId id) {
  if (GuiPanel* p = Panel(id)) p->Init();
}
int OpenPanel(PanelId id) {
  GuiPanel* p = Panel(id);
  return p ? p->Open() : 0;
}
int ClosePanel(PanelId id) {
  GuiPanel* p = Panel(id);
  return p ? p->Close() : 0;
}
bool IsOpen(PanelId id) {
  GuiPanel* p = Panel(id);
  return p && p->IsOpen();
}

}  // namespace

GuiPanel* Panel(int id) { return id >= 0 && id < kPanelCount ? g_PanelSlots[id] : nullptr; }

void InitAll() {
  for (PanelId id : InOrder(HubOrder::kInit)) {
    if (id == kCaptionInit)
      gc_GuiCaption.Init();
    else if (id == kSoundInit)
      gc_GuiSound.Init();
    else
      InitPanel(id);
  }
}

void MoveAll(const plat::Rect& rect) {
  g_Origin = rect;
  const TPoint corner{rect.left, rect.top};
  for (PanelId id : InOrder(HubOrder::kMove))
    if (GuiPanel* p = Panel(id)) p->Move(corner);
}

plat::Rect Origin() { return g_Origin; }

void DispatchAll(TMessage* msg) {
  for (PanelId id : InOrder(HubOrder::kDispatch))
    if (GuiPanel* p = Panel(id)) p->Dispatch(msg);
  OnCommand(msg);
  OnKey(msg);
}

void OnCommand(TMessage* msg) {
  switch (msg->message) {
    case 1000:
      gc_GuiGoods.RefreshQuickSlots();
      gc_GuiSmelt.RefreshMoney();
      break;
    case 100: OnItemPicked(); break;
    case 105: CancelDrag(); break;
    case 1002: RefreshState(); break;
    default: break;
  }
}

void OnKey(TMessage* msg) {
  constexpr uint32_t kScrollLock = 70;
  if (msg->message == 12 && msg->p1 == kScrollLock) gc_SnapShot.Snap();
}

void OnItemPicked() {
  if (gc_Mouse.m_nDragPic) gc_GuiSound.Play(0);
}

void CancelDrag() {
  const bool picture = gc_Mouse.m_nDragPic != 0;
  // A yes/no box puts the carried picture aside while it asks about the held slot's item.
  if (!picture && gc_Mouse.m_wDragItem != TPlayer::kHeldSlot) return;
  CancelCarried();
  if (picture) gc_GuiSound.Play(1);
}

void RefreshState() {
  gc_Player.GuardSkills();
  gc_GuiState.RefreshValues();
  gc_Equip.RefreshValues();
  gc_GuiOption.Refresh();
}

int CloseAll() {
  DirectDraw::SetClipRect(g_Origin);
  DirectDraw::Clear(0);
  CancelDrag();
  int any = 0;
  for (PanelId id : InOrder(HubOrder::kClose)) any |= ClosePanel(id);
  return any;
}

void PurgeImages() {
  for (PanelId id : InOrder(HubOrder::kPurge))
    if (GuiPanel* p = Panel(id)) p->PurgeImages();
}

void PumpInput() {
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) DispatchAll(&m);
}

void Update() {
  gc_Game.m_dwNow = plat::TickMs();
  PollInput();
  PumpInput();
  gc_ScriptRunner.Run();
  gc_Music.Update();
}

namespace {

void DrawOpenPanels() {
  for (PanelId id : InOrder(HubOrder::kDraw))
    if (GuiPanel* p = Panel(id)) p->Draw();
}

// Counts the draws of the open panels, for the tests.
int g_PanelDraws = 0;

// The steps of the last logged draw, and for each of them the one before it on its pixel; for
// each pixel the last step on it, kNoStep where there is none. Kept from frame to frame for
// their room.
constexpr uint32_t kNoStep = UINT32_MAX;
std::vector<BlendStep> g_Steps;
std::vector<uint32_t> g_Before, g_Last, g_Chain;

// GAME_CHECK_BLENDS=1 (read as the panels come up over a world): every frame that settles the
// panels anew settles them both ways, from the log and by drawing them over their own picture
// again and again, and writes to debug.txt, for a frame where the two differ, how many pixels of
// its changed rectangle they differ in: a blend the log never heard, or a draw that left out of
// the rectangle what the first draw put there.
bool g_CheckBlends = false;

// The rows of the screen that box spans, across the whole of clip. A panel's second draw goes no
// narrower than its first: the fonts cut a glyph at the clip's side edges or leave it out whole
// (one that crosses both, or either at a fixed level), so a second draw narrower than the first
// would leave out of box what the first drew there. Cut at its top and bottom, every drawer
// only leaves out rows.
plat::Rect Band(const plat::Rect& box, const plat::Rect& clip) {
  plat::Rect band{clip.left, std::max(box.top, clip.top), clip.right, std::min(box.bottom, clip.bottom)};
  band.bottom = std::max(band.top, band.bottom);
  return band;
}

// The open panels drawn again in the frame, over the back buffer's picture.
void DrawAgain() {
  const TDrawingAgain again;
  DrawOpenPanels();
  ++g_PanelDraws;
}

// The open panels drawn again, clipped to the rows of box (Band), over the back buffer's picture,
// with their blends logged into g_Steps: whether none was lost.
bool DrawLogged(const plat::Rect& box) {
  const uint32_t bytes = uint32_t(DirectDraw::g_lPitch) * uint32_t(DirectDraw::GetScreenHeight());
  TBlendLog log(DirectDraw::g_pPixels, bytes, std::move(g_Steps));
  plat::Rect clip;
  DirectDraw::GetClipRect(&clip);
  DirectDraw::SetClipRect(Band(box, clip));
  DrawAgain();
  DirectDraw::SetClipRect(clip);
  g_Steps = log.TakeSteps();
  return !log.Lost();
}

// The rectangle of the locked back buffer's pixels that differ from the copy (the whole screen
// for a copy of another size); empty when none does.
plat::Rect Changed(const TScreen& was) {
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  if (was.size() != ScreenSize()) return plat::Rect{0, 0, w, h};
  const ptrdiff_t stride = DirectDraw::g_lPitch / 2;
  plat::Rect box{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint16_t* row = DirectDraw::g_pPixels + y * stride;
    const uint16_t* old = was.data() + ptrdiff_t(y) * w;
    if (std::equal(row, row + w, old)) continue;
    int l = 0, r = w;
    while (row[l] == old[l]) ++l;
    while (row[r - 1] == old[r - 1]) --r;
    box = plat::Rect{std::min(box.left, l), std::min(box.top, y), std::max(box.right, r), y + 1};
  }
  return box.left < box.right ? box : plat::Rect{};
}

// Whether the two copies hold the same pixels in box.
bool SameIn(const plat::Rect& box, const TScreen& a, const TScreen& b) {
  const ptrdiff_t w = DirectDraw::GetScreenWidth();
  for (int y = box.top; y < box.bottom; ++y)
    if (!std::equal(a.begin() + y * w + box.left, a.begin() + y * w + box.right, b.begin() + y * w + box.left))
      return false;
  return true;
}

// Copies the pixels of box from one copy into the other.
void CopyIn(const plat::Rect& box, const TScreen& from, TScreen& to) {
  const ptrdiff_t w = DirectDraw::GetScreenWidth();
  for (int y = box.top; y < box.bottom; ++y)
    std::copy(from.begin() + y * w + box.left, from.begin() + y * w + box.right, to.begin() + y * w + box.left);
}

// The settled picture in box, from the panels drawn once over the world (g_Once) and then, logged,
// over that picture again (in the back buffer): how many of its pixels no logged blend explains.
// A pixel the second draw left as the first drew it is settled. Any other was written by blends
// alone, each over the last one's output (a whole write in between would have given it the same
// value in both draws), and is what they make of their own output again and again, up to the
// cap; unless its blends do not follow one another from the first draw's pixel to the second's
// (something blended it unheard), when it is left as the first draw gave it and counted.
int Settle(const plat::Rect& box) {
  const size_t size = g_World.size();
  const int w = DirectDraw::GetScreenWidth();
  const uint32_t pitch = uint32_t(DirectDraw::g_lPitch);
  const uint16_t* shown = DirectDraw::g_pPixels;
  const auto shownAt = [&](int x, int y) { return shown[size_t(y) * (pitch / 2) + size_t(x)]; };
  // The pixel of a step in the box, else size.
  const auto pixelOf = [&](const BlendStep& s) {
    const int x = int((s.at % pitch) / 2), y = int(s.at / pitch);
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom ? size_t(y) * size_t(w) + size_t(x) : size;
  };
  CopyIn(box, g_Once, g_Settled);
  if (g_Last.size() != size) g_Last.assign(size, kNoStep);
  g_Before.resize(g_Steps.size());
  for (uint32_t i = 0; i < g_Steps.size(); ++i) {
    const size_t px = pixelOf(g_Steps[i]);
    if (px >= size) continue;
    g_Before[i] = g_Last[px];
    g_Last[px] = i;
  }
  int explained = 0;
  for (uint32_t i = 0; i < g_Steps.size(); ++i) {
    const size_t px = pixelOf(g_Steps[i]);
    if (px >= size || g_Last[px] != i) continue;
    g_Last[px] = kNoStep;
    const uint16_t again = shownAt(int(px % size_t(w)), int(px / size_t(w)));
    if (again == g_Once[px]) continue;
    g_Chain.clear();
    for (uint32_t j = i; j != kNoStep; j = g_Before[j]) g_Chain.push_back(j);
    // The chain from its first step, over the first draw's pixel.
    uint16_t b = g_Once[px];
    bool chained = true;
    for (size_t k = g_Chain.size(); k-- > 0 && chained;) {
      const BlendStep& s = g_Steps[g_Chain[k]];
      chained = s.seen == b;
      b = s.out;
    }
    if (!chained || b != again) continue;
    ++explained;
    // Two draws made again; the rest up to the cap.
    uint16_t p = again;
    for (int n = 2; n < kSettleDraws; ++n) {
      uint16_t q = p;
      for (size_t k = g_Chain.size(); k-- > 0;) q = ApplyBlend(g_Steps[g_Chain[k]], q);
      if (q == p) break;
      p = q;
    }
    g_Settled[px] = p;
  }
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) changed += shownAt(x, y) != g_Once[size_t(y) * size_t(w) + size_t(x)];
  return changed - explained;
}

// The pixels of box in which two copies differ.
int DifferingIn(const plat::Rect& box, const TScreen& a, const TScreen& b) {
  const ptrdiff_t w = DirectDraw::GetScreenWidth();
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += a[y * w + x] != b[y * w + x];
  return n;
}

// The settled picture as it is defined, into g_Drawn: the open panels drawn again, as the first
// draw drew them, over the back buffer's picture, the frame's once-drawn picture first, until box
// no longer changes, at most kSettleDraws draws in all.
TScreen g_Drawn, g_Next;
void SettleByDrawing(const plat::Rect& box) {
  TakeScreen(g_Drawn);
  for (int n = 1; n < kSettleDraws; ++n) {
    DrawAgain();
    TakeScreen(g_Next);
    const bool settled = SameIn(box, g_Next, g_Drawn);
    std::swap(g_Next, g_Drawn);
    if (settled) break;
  }
}

// Whether the settled picture in box is found by drawing rather than from the log: a logged blend
// costs some twenty times what drawing it does, and a few draws settle the panels, so the log
// pays only for a box of less than a quarter of the screen (a hover, a knob, a tip); a panel
// opening, a tab switched or an item dropped changes more.
bool SettledByDrawing(const plat::Rect& box) {
  const int64_t area = int64_t(box.right - box.left) * (box.bottom - box.top);
  return area * 4 >= int64_t(DirectDraw::GetScreenWidth()) * DirectDraw::GetScreenHeight();
}

// The open panels over the frozen world, into the locked back buffer. A panel's see-through parts
// blend over what lies under them; drawn again over their own picture they settle on a look of
// their own. The frame is that settled picture over the world, found again from the world alone
// whenever the panels draw differently (a panel closed, a knob moved, a tip shown), so that no
// frame keeps anything of the frames before it. A frame draws the panels once over the world;
// one whose picture changed settles it anew in the rectangle that changed, outside which the
// settled picture stays as it was: a small rectangle from the panels drawn again, logged, over
// their own picture; a large one (or one whose log lost steps or left a pixel unexplained) by
// drawing them over their own picture until it stays.
void ComposePanels() {
  // These two cover the whole screen: cleared and drawn once, nothing of the world under them.
  if (IsOpen(kSoldierBuySell) || IsOpen(kSaveLoad)) {
    DirectDraw::FillRect(g_Origin, 0);
    DrawOpenPanels();
    ++g_PanelDraws;
    return;
  }
  if (g_World.size() != ScreenSize()) {
    TakeScreen(g_World);
    g_Once.clear();
  }
  // Before the panels' first frame their picture is the world's, settled as it is.
  if (g_Once.size() != g_World.size()) g_Once = g_Settled = g_World;
  PutScreen(g_World);
  DrawOpenPanels();
  ++g_PanelDraws;
  const plat::Rect box = Changed(g_Once);
  if (box.left >= box.right) {
    PutScreen(g_Settled);
    return;
  }
  TakeScreen(g_Once);
  // Where the panels leave the world as it was, that is its settled look too (blends that gave
  // back what they saw give it back again).
  if (SameIn(box, g_Once, g_World)) {
    CopyIn(box, g_Once, g_Settled);
    PutScreen(g_Settled);
    return;
  }
  bool drawn = SettledByDrawing(box);
  int unheard = 0;
  if (!drawn || g_CheckBlends) {
    // Steps lost, or a pixel no logged blend explains, leave the log nothing sound to settle by.
    unheard = DrawLogged(box) ? Settle(box) : -1;
    drawn = drawn || unheard != 0;
  }
  if (drawn || g_CheckBlends) {
    PutScreen(g_Once);
    SettleByDrawing(box);
    if (g_CheckBlends && unheard >= 0)
      if ((unheard = std::max(unheard, DifferingIn(box, g_Drawn, g_Settled))))
        DebugLog("Blends unheard: %d pixels", unheard);
    if (drawn) CopyIn(box, g_Drawn, g_Settled);
  }
  PutScreen(g_Settled);
}

}  // namespace

void DrawFrame() {
  gc_Game.m_dwFps = gc_FrameTimer.Tick();
  if (TOption::LockFrame) gc_FrameTimer.Wait();
  if (!gc_Game.SkipFrame()) return;
  if (gc_Mouse.m_wShape != 3) gc_Mouse.SetDefaultShape();
  // The game menu's quit fades the whole frame out; at its end the title comes, nothing drawn.
  if (gc_GuiSys.StepQuit()) return;
  DirectDraw::SetClipRect(g_Origin);
  if (!DirectDraw::Lock(nullptr)) return;
  ComposePanels();
  gc_Mouse.Draw();
  if (TOption::Dimmed)
    DimPixels(DirectDraw::g_pPixels, DirectDraw::GetScreenWidth() * DirectDraw::GetScreenHeight(), TOption::FadeLum);
  DirectDraw::Unlock();
  DirectDraw::Present();
}

void FreezeWorld(int32_t leaving) {
  g_Once.clear();
  g_Settled.clear();
  g_CheckBlends = plat::GetEnv("GAME_CHECK_BLENDS") == "1";
  if (leaving == GS_TITLE) {
    // The title leaves for the panels once it has faded out to black.
    g_World.assign(ScreenSize(), 0);
  } else if (!ShowsWorld(leaving) || !WorldFrame::DrawAtRest(leaving, g_World)) {
    // Taken from the back buffer at the next frame.
    g_World.clear();
  }
}

void ForgetWorld() {
  for (TScreen* s : {&g_World, &g_Once, &g_Settled, &g_Drawn, &g_Next}) s->clear();
}

int PanelDraws() { return g_PanelDraws; }

void FadeOff() {
  TOption::Dimmed = 0;
  TOption::FadeLum = 31;
  gc_Weather.SetBrightness(31);
}

void OpenGoodsScreen() {
  FadeOff();
  gc_GuiGoods.SetBesideShop(0);
  OpenPanel(kGoods);
  OpenPanel(kEquip);
  gc_GuiSystem.SetFull(1);
  OpenPanel(kSystem);
  RefreshState();
  gc_GuiGoods.RefreshQuickSlots();
  gc_GuiState.RefreshValues();
  gc_GuiHorseEquip.Refresh();
  gc_Mouse.SetDefaultShape();
  gc_WavLib.StopAll();
}

void OpenStateScreen() {
  FadeOff();
  gc_GuiSystem.SetFull(1);
  OpenPanel(kSystem);
  gc_GuiSystem.MarkStatePage();
  OpenPanel(kState);
  gc_GuiGoods.RefreshQuickSlots();
  gc_GuiHorseEquip.Refresh();
  gc_Mouse.SetDefaultShape();
  gc_WavLib.StopAll();
}

void CloseStateScreen() {
  ClosePanel(kSystem);
  ClosePanel(kState);
  gc_GuiSound.Play(2);
}

void ToggleLoadScreen() {
  if (IsOpen(kSaveLoad)) {
    gc_GuiSaveLoad.PurgeImages();
    ClosePanel(kSaveLoad);
    return;
  }
  FadeOff();
  ClosePanel(kSystem);
  ClosePanel(kState);
  gc_GuiSaveLoad.SetMode(0);
  gc_GuiSaveLoad.ReloadPreview();
  OpenPanel(kSaveLoad);
}

void OpenOption() {
  FadeOff();
  ClosePanel(kSystem);
  ClosePanel(kState);
  OpenPanel(kOption);
}

void OpenShop() {
  gc_GuiSystem.SetFull(0);
  OpenPanel(kSystem);
  ClosePanel(kState);
  gc_GuiGoods.SetBesideShop(1);
  OpenPanel(kGoods);
  OpenPanel(kBuySell);
  gc_GuiGoods.RefreshQuickSlots();
}

void OpenSmelt() {
  gc_GuiSystem.SetFull(0);
  OpenPanel(kSystem);
  ClosePanel(kState);
  gc_GuiGoods.SetBesideShop(1);
  OpenPanel(kGoods);
  OpenPanel(kSmelt);
  gc_GuiSmelt.RefreshMoney();
  gc_GuiGoods.RefreshQuickSlots();
}

void OpenHorseShop() {
  gc_GuiSystem.SetFull(0);
  OpenPanel(kSystem);
  ClosePanel(kState);
  ClosePanel(kGoods);
  gc_GuiHorseEquip.OpenBeside();
  OpenPanel(kHorseBuySell);
}

void OpenSoldierShop() {
  ClosePanel(kSystem);
  ClosePanel(kState);
  ClosePanel(kGoods);
  OpenPanel(kSoldierBuySell);
}

}  // namespace GuiPanels
