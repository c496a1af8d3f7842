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

// What lay under a box drawn over the other panels (the item tip, the yes/no box) when it first
// drew there: put back once the box has closed or moved, before the panels under it draw again.
struct TCovered {
  plat::Rect rect{};
  std::vector<uint16_t> pixels;  // empty: nothing kept
};
TCovered g_Covered[2];

// The box's screen rectangle, inside the screen and the panel origin.
plat::Rect CoverRect(int box) {
  plat::Rect r = box == 0 ? gc_GuiItemInfo.m_rcScreen : gc_GuiYesNo.m_rcBox;
  r.left = std::max({r.left, g_Origin.left, 0});
  r.top = std::max({r.top, g_Origin.top, 0});
  r.right = std::min({r.right, g_Origin.right, DirectDraw::GetScreenWidth()});
  r.bottom = std::min({r.bottom, g_Origin.bottom, DirectDraw::GetScreenHeight()});
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The tip's slot holds an adapter; the tip itself says whether it is open.
bool CoverOpen(int box) { return box == 0 ? gc_GuiItemInfo.IsOpen() : gc_GuiYesNo.IsOpen(); }

bool SameRect(const plat::Rect& a, const plat::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Copies the rectangle between the locked back buffer and the kept pixels.
void CopyCovered(TCovered& c, bool keep) {
  const ptrdiff_t stride = DirectDraw::g_lPitch / 2, w = c.rect.right - c.rect.left;
  uint16_t* pixels = DirectDraw::g_pPixels;
  if (!pixels || w <= 0) return;
  if (keep) c.pixels.resize(size_t(w) * size_t(c.rect.bottom - c.rect.top));
  for (int y = c.rect.top; y < c.rect.bottom; ++y) {
    uint16_t* row = pixels + y * stride + c.rect.left;
    uint16_t* kept = c.pixels.data() + (y - c.rect.top) * w;
    if (keep)
      std::copy_n(row, w, kept);
    else
      std::copy_n(kept, w, row);
  }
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
  ForgetUnder();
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

void DrawFrame() {
  gc_Game.m_dwFps = gc_FrameTimer.Tick();
  if (TOption::LockFrame) gc_FrameTimer.Wait();
  if (!gc_Game.SkipFrame()) return;
  if (gc_Mouse.m_wShape != 3) gc_Mouse.SetDefaultShape();
  DirectDraw::SetClipRect(g_Origin);
  if (IsOpen(kSoldierBuySell) || IsOpen(kSaveLoad)) DirectDraw::Clear(0);
  if (!DirectDraw::Lock(nullptr)) return;
  const PanelId boxes[2] = {kItemInfo, kYesNo};
  for (int b = 1; b >= 0; --b) {  // the box kept last goes first
    TCovered& c = g_Covered[b];
    if (c.pixels.empty() || (CoverOpen(b) && SameRect(c.rect, CoverRect(b)))) continue;
    CopyCovered(c, false);
    c.pixels.clear();
  }
  for (PanelId id : kDrawOrder) {
    for (int b = 0; b < 2; ++b)
      if (id == boxes[b] && CoverOpen(b) && g_Covered[b].pixels.empty()) {
        g_Covered[b].rect = CoverRect(b);
        CopyCovered(g_Covered[b], true);
      }
    if (GuiPanel* p = Panel(id)) p->Draw();
  }
  gc_Mouse.Draw();
  if (TOption::Dimmed)
    DimPixels(DirectDraw::g_pPixels, DirectDraw::GetScreenWidth() * DirectDraw::GetScreenHeight(), TOption::FadeLum);
  DirectDraw::Unlock();
  DirectDraw::Present();
}

void ForgetUnder() {
  for (TCovered& c : g_Covered) c.pixels.clear();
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
