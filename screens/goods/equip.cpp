/*
 * Shows what the player wears and lets it be changed by dragging, buying or repairing. The records
 * in the player's goods hold the real state and the boxes only mirror it, so a change goes to the
 * slot first and then to the box, and some methods undo the slot when the box refuses. Pick takes
 * an item off into the held slot, from which Drop and EquipInto put it on, while gc_Mouse
 * describes the drag. Purchases and repairs are asked first under a request id that encodes the
 * box, and Confirm carries them out when the answer arrives.
 */
#include "screens/goods/equip.h"

#include <cstdio>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "screens/goods/goods.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/guisound.h"
#include "screens/hud/warnicon.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/shops/buysell.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

Equip gc_Equip;

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;

TGoodsItem* Bag(int slot) { return gc_Player.m_Goods.Item(slot); }
// A slot without a record and a slot with an empty one both count as free.
bool Holds(int slot) { return Bag(slot) && !Bag(slot)->IsEmpty(); }
void Cursor(int* x, int* y) {
  int32_t mx = 0, my = 0;
  gc_Mouse.GetPos(&mx, &my);
  *x = mx, *y = my;
}
// The equipment slot of a goods Kind: 91 to 96 for 1 to 6, 97 for the arrows; else 0.
int EquipSlot(int kind) { return kind >= 1 && kind <= 7 ? 90 + kind : 0; }
void ClearHeldFlag() {
  // The pointer may be null: EquipInto resets it when a drag ends.
  if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
}
GuiPanel* HorseScreen() { return GuiPanels::Panel(GuiPanels::kHorseEquip); }

}  // namespace

// ---- The tabs -----------------------------------------------------------------------------------

void TEquipTabs::Init(TvWindow& root) {
  root.InitFrontChild(m_Human, "Human.ini");
  root.InitFrontChild(m_Horse, "Horse.ini");
}

void TEquipTabs::Show() {
  m_Human.Show();
  m_Horse.Show();
}

void TEquipTabs::Hide() {
  m_Human.Hide();
  m_Horse.Hide();
}

// Passing kNone would uncheck both tabs.
void TEquipTabs::Check(Which side) {
  m_Human.m_bChecked = side == kHuman ? 1 : 0;
  m_Horse.m_bChecked = side == kHorse ? 1 : 0;
}

TEquipTabs::Which TEquipTabs::Of(uint32_t id) const {
  if (id == m_Human.m_dwId) return kHuman;
  if (id == m_Horse.m_dwId) return kHorse;
  return kNone;
}

int TEquipTabs::Tip(uint32_t id) const {
  const Which side = Of(id);
  if (side == kNone) return 0;
  int x, y;
  Cursor(&x, &y);
  gc_GuiItemInfo.ShowText(side == kHuman ? "\xA4\x48\xAA\xAB\xB8\xCB\xB3\xC6\xC4\xE6"   // 人物裝備欄
                                         : "\xB0\xA8\xA4\xC7\xB8\xCB\xB3\xC6\xC4\xE6",  // 馬匹裝備欄
                          x, y);
  return 1;
}

// ---- Building and opening -----------------------------------------------------------------------

void Equip::Init() {
  GuiPanel::Init();
  TScreenWindow layout;
  // A failed layout ends here, before any tab or box is attached.
  if (!OpenScreenWindow("Equip", "Equip::Init Open Window.ini Error", m_Window, layout)) return;
  m_Beside = layout.beside;
  // Kept because OpenAt overwrites the window's own left and top with whichever place is used.
  m_Normal = TPoint{m_Window.m_nLeft, m_Window.m_nTop};
  m_Tabs.Init(m_Window);
  m_Window.InitFrontChild(m_ThrowBox, "ThrowBox.ini");
  char name[16];
  for (int i = 0; i < kLabels; ++i) {
    std::snprintf(name, sizeof(name), "Item%d.ini", i);
    m_Window.InitFrontChild(m_Box[i], name);
    std::snprintf(name, sizeof(name), "Info%d.ini", i);
    m_Window.InitFrontChild(m_Info[i], name);
  }
  // This box has no number label beside it, so it stays outside the loop.
  m_Window.InitFrontChild(m_Box[6], "Item6.ini");
}

int Equip::OpenAt(const TPoint& place) {
  // An open screen keeps its place, and the 0 makes Open and OpenBeside skip their tab changes.
  if (m_bOpen) return 0;
  m_Window.m_nLeft = place.x;
  m_Window.m_nTop = place.y;
  const plat::Rect origin = GuiPanels::Origin();
  // The new left and top take effect on the screen through Move, so it has to follow them.
  Move(TPoint{origin.left, origin.top});
  m_bOpen = 1;
  return 1;
}

int Equip::Open() {
  if (!OpenAt(m_Normal)) return 0;
  m_Tabs.Show();
  m_Tabs.Check(TEquipTabs::kHuman);
  RefreshValues();
  return 1;
}

int Equip::OpenBeside() {
  if (!OpenAt(m_Beside)) return 0;
  m_Tabs.Hide();
  return 1;
}

void Equip::RefreshValues() {
  const TNpc* n = gc_Player.m_sIndex > 0 ? gc_Player.Npc() : nullptr;
  // With no character the labels keep their last numbers.
  if (!n) return;
  // The order must match Info0.ini to Info5.ini, since the index alone ties a value to its label.
  const int values[kLabels] = {
      n->m_nLifeMax, n->m_nThewMax, n->m_nManaMax, n->m_nAttack, n->m_nDefend + gc_Player.m_sDefendBonus, n->m_sEvade};
  for (int i = 0; i < kLabels; ++i) m_Info[i].SetNumber(values[i]);
}

// The -1 for other controls, such as the tabs and ThrowBox, is what OnCommand tests before it acts
// on a box.
int Equip::BoxOf(uint32_t id) const {
  for (int b = 0; b < kBoxes; ++b)
    if (m_Box[b].m_dwId == id) return b;
  return -1;
}

// The slot follows from the box's style, not from its index: style 3 gives slot 93, the same as
// EquipSlot gives for kind 3.
int Equip::SlotOf(int b) const { return 90 + m_Box[b].m_sItemStyle; }

// Rebuilds the boxes from the player's slots; each is cleared first so that no old item stays
// behind.
void Equip::LoadEquipment() {
  for (int b = 0; b < kBoxes; ++b) {
    m_Box[b].Clear();
    if (Holds(SlotOf(b))) m_Box[b].AddItem(Bag(SlotOf(b)));
  }
}

void Equip::DropVanishedItems() {
  for (TvItemBox& box : m_Box)
    for (int i = 0; i < box.CellCount(); ++i) {
      int x, y;
      box.IndexToCell(i, &x, &y);
      const int slot = box.GetCell(x, y)->slot;
      // A cell with slot 0 is empty. Only the box changes here, as the player's record is already
      // gone.
      if (slot && !Holds(slot)) box.RemoveItem(slot);
    }
}

void Equip::ClearArrowSlot() {
  // Takes the arrows out of the boxes only; the player's record isn't touched.
  for (TvItemBox& box : m_Box) box.RemoveItem(TPlayer::kArrowSlot);
}

// Puts on a copy of a record without a drag, using the held slot as the way in. The result is 1
// only if both the player's slot and the box took it; each later failure empties the held slot
// again.
int Equip::EquipRecord(const TGoodsItem* record, int kind) {
  const TGoodsKind* d = DefinitionOf(record);
  if (!d) return 0;
  TvItemBox* box = nullptr;
  for (TvItemBox& b : m_Box)
    if (b.m_sItemStyle == kind) box = &b;
  // The record's own box, empty, and its slot free: nothing worn is pushed into the held slot.
  const int e = EquipSlot(d->Kind);
  if (!box || !e || d->Kind != kind || box->TestArea(0, 0, d->Width, d->Height, 0) != 0 || Holds(e) || Holds(kHeld))
    return 0;
  TGoodsItem* held = Bag(kHeld);
  *held = *record;
  // The copy brought along the slot number of its source, which would be wrong here.
  held->Slot = kHeld;
  if (!gc_Player.EquipGoods(kHeld, e)) {
    held->Zero();
    return 0;
  }
  if (!box->AddItem(Bag(e))) {
    // The box refused, so the slot is emptied again to keep the two in step.
    gc_Player.UnequipGoods(e, kHeld);
    held->Zero();
    return 0;
  }
  // Left filled, the held slot would make the next call fail at the Holds(kHeld) test.
  held->Zero();
  return 1;
}

int Equip::TakeBackCarried() {
  // Pick stored the id of the box the item left; 0 or the id of another control means there is
  // nothing to take back here.
  const uint32_t source = static_cast<uint32_t>(gc_Mouse.m_nDragSource);
  const int b = source ? BoxOf(source) : -1;
  if (b < 0 || !Holds(kHeld)) return 0;
  const int e = SlotOf(b);
  // If something has been put into the slot meanwhile, the item stays carried.
  if (Holds(e) || !gc_Player.EquipGoods(kHeld, e)) return 0;
  if (!m_Box[b].AddItem(Bag(e))) {
    gc_Player.UnequipGoods(e, kHeld);
    return 0;
  }
  // Emptied only after both slot and box have the item, so a failure above doesn't lose it.
  Bag(kHeld)->Zero();
  RefreshValues();
  return 1;
}

// ---- Commands -----------------------------------------------------------------------------------

void Equip::OnCommand(TMessage* msg) {
  const int b = BoxOf(msg->target);
  switch (msg->message) {
    case 100:
      if (b >= 0) Pick(b, static_cast<int>(msg->p1));
      break;
    case 101:
      // A drop counts only with cursor shape 0; shape 3, for one, makes Pick ask for a repair.
      if (gc_Mouse.m_wShape != 0) break;
      // BoxOf gives -1 for ThrowBox, so a single message never both equips and throws.
      if (b >= 0) Drop(b, static_cast<int>(msg->p2));
      if (msg->target == m_ThrowBox.m_dwId) Throw();
      break;
    case 103: Tip(*msg); break;
    case 701: SwitchTab(msg->target); break;
    case 800: Confirm(msg->p1); break;
    case 801: CancelRepair(msg->p1); break;
    default: break;
  }
}

void Equip::Pick(int b, int slot) {
  // The arrow box always stands for the arrow slot, whatever slot the message carries.
  if (m_Box[b].m_sItemStyle == 7) slot = TPlayer::kArrowSlot;
  if (gc_Mouse.m_wShape == 3) {
    // An empty slot gives kind 0 and arrows give 7; both lie outside 1 to 6 and are ignored for
    // repair.
    const int kind = Holds(slot) ? gc_GoodsKindList.GetKind(Bag(slot)->KindSlot) : 0;
    PickToRepair(slot, kind >= 1 && kind <= 6 ? RepairPick::kAsk : RepairPick::kIgnore,
                 RequestId(kRequestEquipRepair, b));
    return;
  }
  // Remembered so that TakeBackCarried can find the box again.
  gc_Mouse.m_nDragSource = static_cast<int32_t>(m_Box[b].m_dwId);
  // Nothing may be carried already; the held slot must be free for what is taken off.
  if (!gc_Player.m_bCanChangeWeapon || (Holds(kHeld) && gc_Player.ReturnHeldGoods() <= 0)) {
    // The drag has already begun on the mouse side, so a refusal has to clear its flag and the
    // carried item. The line of text appears only when changing is forbidden.
    ClearHeldFlag();
    ClearCarried();
    if (!gc_Player.m_bCanChangeWeapon) gc_GuiMessage.ShowLine(MessageText(11));
    return;
  }
  Bag(kHeld)->Zero();
  gc_Mouse.m_wDragItem = kHeld;
  if (!gc_Player.UnequipGoods(slot, kHeld)) {
    ClearHeldFlag();
    ClearCarried();
    return;
  }
  // Emptied so that Holds reports the slot free and LoadEquipment doesn't show the item again.
  Bag(slot)->Zero();
  const TGoodsKind* d = DefinitionOf(Bag(kHeld));
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(d ? d->Kind : 0);
  SetCarriedPicture(d ? d->Icon : 0);
  // The box lets go only after the player's slot did; a refused unequip returns above with the
  // item still shown.
  m_Box[b].RemoveItem(slot);
  RefreshValues();
}

void Equip::Drop(int b, int slot) {
  // A shop item isn't put on at the drop: this only asks, and Purchase does the rest after the
  // answer. A price equal to the player's money is accepted.
  if (CarriedFromShop()) {
    const int32_t price = PurchasePrice(Bag(kHeld), gc_BuySell.m_sBuyPercent);
    if (price > gc_Player.m_nMoney) {
      gc_GuiMessage.ShowLine(MessageText(14));
    } else if (m_Box[b].HasRoomFor(Bag(kHeld))) {
      AskAtCursor(RequestId(kRequestEquipBuy, b), price, 22);
    }
    return;
  }
  if (!gc_Player.m_bCanChangeWeapon) {
    gc_GuiMessage.ShowLine(MessageText(11));
    return;
  }
  EquipInto(b, slot);
  RefreshValues();
}

void Equip::Throw() {
  // Goods carried from a shop can't be thrown away.
  if (CarriedFromShop() || !gc_Mouse.m_nDragPic) return;
  // Thrown only where a tile takes it: else it stays carried, never lost.
  if (!gc_Player.DropGoods(gc_Mouse.m_wDragItem)) return;
  gc_MsgQueue.Post(0, 105);
  gc_GuiSound.Play(GuiSound::kDropGoods);
}

// Puts the carried item into a box, swapping when something is worn. cellSlot is 0 for a drop on a
// free cell, else the slot of the item dropped on. What the carried slot holds after EquipGoods
// decides the end: a record left there becomes the new carried item, an empty one finishes the
// drag.
void Equip::EquipInto(int b, int cellSlot) {
  TvItemBox& box = m_Box[b];
  const int carried = gc_Mouse.m_wDragItem;
  const TGoodsKind* d = DefinitionOf(Bag(carried));
  // Without a definition there is no size or slot to test, so the drag is ended.
  if (!d) {
    gc_Mouse.m_wDragItem = 0;
    gc_Mouse.m_nDragPic = 0;
    ClearHeldFlag();
    return;
  }
  const int e = EquipSlot(d->Kind);
  if (!e) return;
  int in;  // the item the box holds now, 0 none
  if (cellSlot == 0) {
    in = box.TestArea(0, 0, d->Width, d->Height, 0);
    if (in == -1 || in == 0xFFFF) return;
    // An item in the way is swapped only if the area is free once that item is left out of the
    // test.
    if (in != 0 && (box.TestArea(0, 0, d->Width, d->Height, in) != 0 || !DefinitionOf(Bag(in)))) return;
  } else {
    const TItemCell* cell = box.GetCell(0, 0);
    if (!cell || box.TestArea(0, 0, d->Width, d->Height, cell->slot) != 0 || !Holds(e)) return;
    in = cell->slot;
  }
  // Read before EquipGoods, because the exchange changes which record lies in that slot.
  const int picture = in ? gc_GoodsKindList.GetIcon(Bag(in) ? Bag(in)->KindSlot : 0) : 0;
  if (!gc_Player.EquipGoods(carried, e)) return;
  TGoodsItem* r = Bag(carried);
  if (r && !r->IsEmpty()) {
    // The former equipment (or the arrows that did not fit) is carried now, from the held slot.
    if (carried != kHeld) gc_Player.MoveGoods(carried, kHeld);
    // The old item must leave the box before PlaceItem below puts the new one at the same cell.
    if (in) box.RemoveItem(in);
    HoldBy(&box.m_bHeld);
    const TGoodsKind* now = DefinitionOf(Bag(kHeld));
    gc_Mouse.m_wDragKind = static_cast<uint16_t>(cellSlot ? box.m_sItemStyle : (now ? now->Kind : 0));
    gc_Mouse.m_wDragItem = kHeld;
    SetCarriedPicture(cellSlot && picture ? picture : (now ? now->Icon : 0));
    box.PlaceItem(0, 0, Bag(e));
    gc_MsgQueue.Post(box.m_dwId, 104);
    return;
  }
  if (r) r->Zero();
  box.m_bHeld = 0;
  // Has to come before m_pDragHeld is set to null, as it clears the flag through that pointer.
  ClearHeldFlag();
  ClearCarried();
  gc_Mouse.m_pDragHeld = nullptr;
  box.PlaceItem(0, 0, Bag(e));
  // The box hears 104 when an item was replaced and 105 when it was empty.
  gc_MsgQueue.Post(box.m_dwId, in ? 104 : 105);
}

void Equip::Tip(const TMessage& msg) {
  if (m_Tabs.Tip(msg.target)) return;
  const int b = BoxOf(msg.target);
  if (b < 0) return;
  int x, y;
  Cursor(&x, &y);
  const TGoodsItem* item = Bag(SlotOf(b));
  // An empty slot shows the box's own line, so box 3 shows message 64.
  if (!item || item->Slot == 0)
    gc_GuiItemInfo.ShowText(MessageText(61 + b), x, y);
  else
    gc_GuiItemInfo.ShowGoods(SlotOf(b), x, y, 0, gc_BuySell.IsOpen());
}

void Equip::SwitchTab(uint32_t id) {
  const TEquipTabs::Which side = m_Tabs.Of(id);
  if (side == TEquipTabs::kNone) return;
  m_Tabs.Check(side);
  GuiPanel* horse = HorseScreen();
  if (side == TEquipTabs::kHuman) {
    // For the tab already shown, Open returns 0 and changes nothing.
    Open();
    if (horse) horse->Close();
  } else {
    if (horse) horse->Open();
    Close();
  }
}

// ---- Repairs and purchases ----------------------------------------------------------------------

void Equip::Confirm(uint32_t request) {
  int b = -1;
  if (IsRequest(request, kRequestEquipRepair, &b)) {
    const int slot = ConfirmRepair(request);
    // The icons count from 0 at the first equipment slot. A result outside the equipment range
    // clears none.
    if (slot >= TPlayer::kEquipFirst && slot <= TPlayer::kEquipLast) gc_GuiWarnIcon.Clear(slot - TPlayer::kEquipFirst);
  } else if (IsRequest(request, kRequestEquipBuy, &b) && b < kBoxes) {
    Purchase(b);
  }
}

void Equip::Purchase(int b) {
  TGoodsItem* held = Bag(kHeld);
  if (held && !held->IsEmpty()) {
    const TGoodsKind* d = DefinitionOf(held);
    // The answer comes later than the drop, so the kind is compared with the box again.
    if (!d || d->Kind != m_Box[b].m_sItemStyle) return;
    const int e = EquipSlot(d->Kind);
    if (!e || !gc_Player.EquipGoods(kHeld, e)) return;
    if (!m_Box[b].AddItem(Bag(e))) {
      // The box refused: the item goes back to the held slot and the method returns before any
      // money is taken.
      gc_Player.UnequipGoods(e, kHeld);
      Bag(e)->Zero();
      return;
    }
    // When the held record is a copy, the bought item adds one reference to its kind.
    if (gc_BuySell.HeldIsCopy()) gc_GoodsKindList.AddRef(Bag(e)->KindSlot);
    // Paid only after both the slot and the box have taken the item.
    gc_Player.m_nMoney -= PurchasePrice(Bag(e), gc_BuySell.m_sBuyPercent);
    gc_BuySell.RefreshPlayerSide();
  }
  gc_Mouse.CancelDrag();
  if (held) held->Zero();
  gc_MsgQueue.Post(0, 1000);
  gc_GuiSound.Play(GuiSound::kBuySellGoods);
}
