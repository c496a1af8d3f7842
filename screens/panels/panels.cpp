#include "screens/panels/panels.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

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

// The panels are drawn over their own last frame again and again until it no longer changes;
// a see-through part blended once more then looks as it did. A cap keeps a picture that never
// settles from holding up the frame.
constexpr int kSettleDraws = 64;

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

// Whether the locked back buffer holds the copy.
bool SameScreen(const TScreen& as) {
  const uint16_t* pixels = DirectDraw::g_pPixels;
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  const ptrdiff_t stride = DirectDraw::g_lPitch / 2;
  if (!pixels || as.size() != ScreenSize() || stride < w) return false;
  for (int y = 0; y < h; ++y)
    if (!std::equal(as.data() + ptrdiff_t(y) * w, as.data() + ptrdiff_t(y + 1) * w, pixels + y * stride))
      return false;
  return true;
}

using Order = std::initializer_list<PanelId>;

// clang-format off
constexpr Order kDispatchOrder = {kState, kSystem, kSys, kGoods, kEquip, kHorseEquip, kOption, kSaveLoad, kBuySell,
                                  kItemInfo, kMessage, kHorseBuySell, kSoldierBuySell, kSmelt};
constexpr Order kDrawOrder = {kSystem, kSys, kState, kEquip, kHorseEquip, kGoods, kOption, kSaveLoad, kBuySell,
                              kHorseBuySell, kSoldierBuySell, kSmelt, kItemInfo, kMessage, kYesNo};
constexpr Order kCloseOrder = {kOption, kEquip, kBuySell, kHorseEquip, kGoods, kHorseBuySell, kSoldierBuySell, kSmelt,
                               kItemInfo, kSaveLoad, kState, kSys, kSystem, kYesNo, kMessage};
constexpr Order kPurgeOrder = {kSystem, kSys, kState, kGoods, kOption, kSaveLoad, kEquip, kHorseEquip, kBuySell,
                               kHorseBuySell, kSoldierBuySell, kSmelt};
// clang-format on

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
  gc_GuiCaption.Init();
  for (PanelId id :
       {kState, kSystem, kSys, kGoods, kEquip, kHorseEquip, kOption, kSaveLoad, kItemInfo, kBuySell, kYesNo})
    InitPanel(id);
  gc_GuiSound.Init();
  for (PanelId id : {kHorseBuySell, kSoldierBuySell, kSmelt}) InitPanel(id);
}

void MoveAll(const plat::Rect& rect) {
  g_Origin = rect;
  const TPoint corner{rect.left, rect.top};
  for (int id = 0; id < kPanelCount; ++id)
    if (GuiPanel* p = Panel(id)) p->Move(corner);
}

plat::Rect Origin() { return g_Origin; }

void DispatchAll(TMessage* msg) {
  for (PanelId id : kDispatchOrder)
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
  for (PanelId id : kCloseOrder) any |= ClosePanel(id);
  return any;
}

void PurgeImages() {
  for (PanelId id : kPurgeOrder)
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
  for (PanelId id : kDrawOrder)
    if (GuiPanel* p = Panel(id)) p->Draw();
}

// The open panels over the frozen world, into the locked back buffer. A panel's see-through parts
// blend over what lies under them; drawn again over their own picture they settle on a look of
// their own. The frame is that settled picture over the world, found again from the world alone
// whenever the panels draw differently (a panel closed, a knob moved, a tip shown), so that no
// frame keeps anything of the frames before it.
void ComposePanels() {
  // These two cover the whole screen: cleared and drawn once, nothing of the world under them.
  if (IsOpen(kSoldierBuySell) || IsOpen(kSaveLoad)) {
    DirectDraw::FillRect(g_Origin, 0);
    DrawOpenPanels();
    return;
  }
  if (g_World.size() != ScreenSize()) TakeScreen(g_World);
  PutScreen(g_World);
  DrawOpenPanels();
  if (SameScreen(g_Once)) {
    PutScreen(g_Settled);
    return;
  }
  TakeScreen(g_Once);
  // Panels that leave the world as it was are settled at once.
  if (!SameScreen(g_World))
    for (int n = 0; n < kSettleDraws; ++n) {
      TakeScreen(g_Settled);
      DrawOpenPanels();
      if (SameScreen(g_Settled)) break;
    }
  TakeScreen(g_Settled);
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
