#include "screens/panels/panels.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/display/blendlog.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/snap.h"
#include "engine/effects/weather.h"
#include "engine/input/mouse.h"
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

// The open panels drawn over base (a whole screen) with their blends logged, the picture into to.
std::vector<BlendStep> DrawLogged(const TScreen& base, TScreen& to) {
  PutScreen(base);
  const uint32_t bytes = uint32_t(DirectDraw::g_lPitch) * uint32_t(DirectDraw::GetScreenHeight());
  TBlendLog log(DirectDraw::g_pPixels, bytes);
  DrawOpenPanels();
  ++g_PanelDraws;
  TakeScreen(to);
  // Steps lost leave nothing to settle by: the picture is taken as it was drawn once.
  if (log.Lost()) return {};
  return log.Steps();
}

// The settled picture from two draws: over the world and over its complement. A pixel whose
// last write in both is the end of an unbroken chain of blends from the pixel under the panels
// (each blend saw what the one before it wrote, the first the pixel under them) is what those
// blends make of their own output again and again, up to the cap; every other pixel was last
// written whole, or blended over what the panels wrote themselves, and so is what one draw gave.
void Settle(const std::vector<BlendStep>& once, const TScreen& inverse, const std::vector<BlendStep>& other,
            const TScreen& overInverse) {
  g_Settled = g_Once;
  if (once.size() != other.size() || overInverse.size() != g_World.size()) return;
  const int w = DirectDraw::GetScreenWidth();
  const uint32_t pitch = uint32_t(DirectDraw::g_lPitch);
  std::vector<uint32_t> order(once.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return once[a].at < once[b].at; });
  for (size_t j0 = 0, j1; j0 < order.size(); j0 = j1) {
    const uint32_t at = once[order[j0]].at;
    for (j1 = j0; j1 < order.size() && once[order[j1]].at == at; ++j1) {}
    const size_t px = size_t(at / pitch) * size_t(w) + (at % pitch) / 2;
    if (px >= g_World.size()) continue;
    bool chained = true;
    uint16_t a = g_World[px], b = inverse[px];
    for (size_t j = j0; j < j1 && chained; ++j) {
      const BlendStep& s = once[order[j]];
      const BlendStep& t = other[order[j]];
      chained = t.at == s.at && s.seen == a && t.seen == b;
      a = s.out;
      b = t.out;
    }
    if (!chained || g_Once[px] != a || overInverse[px] != b) continue;
    uint16_t p = g_World[px];
    for (int n = 0; n < kSettleDraws; ++n) {
      uint16_t q = p;
      for (size_t j = j0; j < j1; ++j) q = ApplyBlend(once[order[j]], q);
      if (q == p) break;
      p = q;
    }
    g_Settled[px] = p;
  }
}

// The open panels over the frozen world, into the locked back buffer. A panel's see-through parts
// blend over what lies under them; drawn again over their own picture they settle on a look of
// their own. The frame is that settled picture over the world, found again from the world alone
// whenever the panels draw differently (a panel closed, a knob moved, a tip shown), so that no
// frame keeps anything of the frames before it, and no frame draws the panels more than twice.
void ComposePanels() {
  // These two cover the whole screen: cleared and drawn once, nothing of the world under them.
  if (IsOpen(kSoldierBuySell) || IsOpen(kSaveLoad)) {
    DirectDraw::FillRect(g_Origin, 0);
    DrawOpenPanels();
    ++g_PanelDraws;
    return;
  }
  if (g_World.size() != ScreenSize()) TakeScreen(g_World);
  TScreen drawn;
  const std::vector<BlendStep> once = DrawLogged(g_World, drawn);
  if (drawn == g_Once) {
    PutScreen(g_Settled);
    return;
  }
  g_Once = std::move(drawn);
  // Panels that blend nothing over the world are settled at once.
  if (once.empty()) {
    g_Settled = g_Once;
    return;
  }
  TScreen inverse(g_World.size()), other;
  for (size_t i = 0; i < inverse.size(); ++i) inverse[i] = uint16_t(~g_World[i]);
  const std::vector<BlendStep> steps = DrawLogged(inverse, other);
  Settle(once, inverse, steps, other);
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
  if (leaving == GS_TITLE) {
    // The title leaves for the panels once it has faded out to black.
    g_World.assign(ScreenSize(), 0);
  } else if (!ShowsWorld(leaving) || !WorldFrame::DrawAtRest(leaving, g_World)) {
    // Taken from the back buffer at the next frame.
    g_World.clear();
  }
}

void ForgetWorld() {
  for (TScreen* s : {&g_World, &g_Once, &g_Settled}) s->clear();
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
