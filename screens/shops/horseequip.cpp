/*
 * Shows the player's horse slots as face buttons and prints one horse's values in the labels. The
 * two ways of opening share one routine and differ in the place and in whether the Human tab is
 * enabled. What a click, a right click or the pointer does is decided at each message by whether
 * the horse shop is open at that moment. No horse data is kept here: faces and labels are filled
 * from the player's records, so code that changes those has to set the face pictures itself or
 * call Refresh.
 */
#include "screens/shops/horseequip.h"

#include <cstdio>

#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "gui/controls/art.h"
#include "screens/goods/iteminfo.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/shops/horseshop.h"

GuiHorseEquip gc_GuiHorseEquip;

namespace {

constexpr const char* kNoHorse = "\xA8\x53\xA6\xB3\xB8\xCB\xB3\xC6";  // 沒有裝備

int HorseShopOpen() { return gc_GuiHorseBuySell.IsOpen(); }

// A slot holds a horse only while its wId is not 0. An index outside the slots, such as the -1 of
// no selection, gives null as well, so callers can pass m_sSelected unchecked.
const THorse* HorseAt(int slot) {
  return slot >= 0 && slot < TPlayer::kHorses && gc_Player.m_Horse[slot].wId ? &gc_Player.m_Horse[slot] : nullptr;
}

}  // namespace

void GuiHorseEquip::Init() {
  TScreenWindow layout;
  if (!OpenScreenWindow("HorseEquip", "GuiHorseEquip::Init Error", m_Window, layout)) return;
  const char* frame = layout.selectBox;
  m_Beside = layout.beside;
  m_Normal = TPoint{m_Window.m_nLeft, m_Window.m_nTop};
  m_Tabs.Init(m_Window);
  char name[32];
  for (int i = 0; i < kFaces; ++i) {
    std::snprintf(name, sizeof(name), "HorseFace%d.ini", i);
    m_Window.InitBackChild(m_Face[i], name);
  }
  for (int i = 0; i < kLabels; ++i) {
    std::snprintf(name, sizeof(name), "Info%d.ini", i);
    m_Window.InitFrontChild(m_Info[i], name);
  }
  // The frame is optional: an empty name, or one that PlainDataName refuses, leaves 0, and Draw
  // then paints the window without a frame.
  m_nSelectBox = frame[0] && PlainDataName(frame) ? GuiArt().RleLoad(frame, 2) : 0;
  m_sSelected = -1;
}

int GuiHorseEquip::OpenAt(const TPoint& place, int humanEnabled) {
  if (m_bOpen) return 0;
  // The place has to be in the window before Move is called, which is given only the panels'
  // origin.
  m_Window.m_nLeft = place.x;
  m_Window.m_nTop = place.y;
  const plat::Rect o = GuiPanels::Origin();
  m_Window.Move(TPoint{o.left, o.top});
  m_Tabs.m_Human.m_bEnabled = humanEnabled ? 1 : 0;
  m_Tabs.Check(TEquipTabs::kHorse);
  m_sSelected = -1;
  Refresh();
  m_bOpen = 1;
  return 1;
}

int GuiHorseEquip::Open() { return OpenAt(m_Normal, 1); }
int GuiHorseEquip::OpenBeside() { return OpenAt(m_Beside, 0); }

void GuiHorseEquip::ShowHorse(const THorse* h, const char* none) {
  m_Info[0].SetText(h ? h->szName : none);
  m_Info[1].SetNumber(h ? h->sLevel : 0);
  m_Info[2].SetNumber(h ? h->nExp : 0);
  m_Info[3].SetNumber(h ? h->nLife : 0);
  m_Info[4].SetNumber(h ? h->sDefend : 0);
  m_Info[5].SetNumber(h ? h->nCost : 0);
}

void GuiHorseEquip::Refresh() {
  ShowHorse(HorseAt(gc_Player.GetCurrentHorse()), kNoHorse);
  for (int i = 0; i < kFaces; ++i) {
    const THorse* h = HorseAt(i);
    m_Face[i].m_nImage = h ? h->wImage : 0;
  }
}

void GuiHorseEquip::Draw() {
  if (!m_bOpen) return;
  m_Window.Paint();
  // Only a selection of a face that exists is framed.
  const int framed = HorseShopOpen() ? m_sSelected : gc_Player.GetCurrentHorse();
  if (framed < 0 || framed >= kFaces || !m_nSelectBox) return;
  const plat::Rect& r = m_Face[framed].m_rcScreen;
  // The frame starts 3 pixels left of and above the face: a face at 100, 50 gets its frame at 97,
  // 47.
  GuiArt().RleDraw(m_nSelectBox, r.left - 3, r.top - 3, 0);
}

int GuiHorseEquip::FaceOf(uint32_t target) const {
  for (int i = 0; i < kFaces; ++i)
    if (m_Face[i].m_dwId == target) return i;
  return -1;
}

void GuiHorseEquip::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const int face = FaceOf(msg->target);
  const int x = static_cast<int>(msg->p1), y = static_cast<int>(msg->p2);
  switch (msg->message) {
    // The labels are first set to the resting horse, then overwritten by the face under the
    // pointer, so leaving a face restores them without a message of its own. An empty slot under
    // the pointer shows zeros, not the resting horse.
    case 27: {
      if (HorseShopOpen())
        ShowHorse(HorseAt(m_sSelected), "");
      else
        ShowHorse(HorseAt(gc_Player.GetCurrentHorse()), kNoHorse);
      for (int i = 0; i < kFaces; ++i)
        if (m_Face[i].HitTest(x, y)) ShowHorse(HorseAt(i), HorseShopOpen() ? "" : kNoHorse);
      break;
    }
    case 102:
      if (face < 0) break;
      if (HorseShopOpen()) {
        m_sSelected = -1;
      } else {
        gc_Player.UnselectHorse();
        Refresh();
      }
      break;
    case 103:
      // The tabs are asked first; only a target they do not handle is looked up as a face.
      if (m_Tabs.Tip(msg->target)) break;
      // At the mouse: a button's tip carries no position.
      if (const THorse* h = face >= 0 ? HorseAt(face) : nullptr) {
        int32_t mx = 0, my = 0;
        gc_Mouse.GetPos(&mx, &my);
        gc_GuiItemInfo.ShowText(h->szInfo, mx, my);
      }
      break;
    case 203:
      if (face < 0) break;
      if (HorseShopOpen()) {
        // A click on an empty slot clears the selection, so the shop's Sell finds nothing to take.
        m_sSelected = static_cast<int16_t>(HorseAt(face) ? face : -1);
      } else if (gc_Player.SelectHorse(face)) {
        Refresh();
      }
      break;
    case 701:
      SwitchTab(msg->target);
      break;
    default:
      break;
  }
}

void GuiHorseEquip::SwitchTab(uint32_t id) {
  const TEquipTabs::Which side = m_Tabs.Of(id);
  if (side == TEquipTabs::kNone) return;
  // The lookup may give null; then only this screen's half of the switch is carried out.
  GuiPanel* equip = GuiPanels::Panel(GuiPanels::kEquip);
  if (side == TEquipTabs::kHuman) {
    if (equip) equip->Open();
    Close();
  } else {
    // A click on the checked tab leaves it checked: this screen stays as it is.
    m_Tabs.Check(TEquipTabs::kHorse);
    Open();
    if (equip) equip->Close();
  }
}

void GuiHorseEquip::PurgeImages() {
  GuiPanel::PurgeImages();
  // The handle is kept, so the next Draw passes the same one to RleDraw.
  if (m_nSelectBox) GuiArt().RlePurge(m_nSelectBox);
}
