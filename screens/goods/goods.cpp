/*
 * Runs the grid boxes and link items as a view over the player's goods list: a cell or link stores
 * only a slot number, so a move has to change the list and the cells together. OnCommand routes
 * each message by its code and by the control that sent it. A pick moves goods into the held slot
 * and notes where they lay; a drop, an exchange or TakeBackCarried gives them a slot and cells
 * again. Charm bonuses follow the cells: they are added when a charm is placed in a box and
 * removed when it is lifted or dropped. Purchases and repairs run in two steps, a question and
 * then its answer.
 */
#include "screens/goods/goods.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "characters/player/player.h"
#include "engine/data/file.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "gui/controls/art.h"
#include "platform/bytes.h"
#include "screens/goods/equip.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/bottom.h"
#include "screens/hud/guisound.h"
#include "screens/messages/message.h"
#include "screens/panels/screendir.h"
#include "screens/shops/buysell.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

GuiGoods gc_GuiGoods;

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;
constexpr int kCharm = 16;
constexpr char kBagFull[] =
    "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6\xB6\x71"
    "\xA1\x49";  // 您所攜帶的物品已達到最大數量！

TGoodsItem* Bag(int slot) { return gc_Player.m_Goods.Item(slot); }
// Gives 0 for an absent or empty slot, so callers can compare the result with a Kind without
// testing the record first.
int KindAt(int slot) {
  const TGoodsItem* it = Bag(slot);
  return it && !it->IsEmpty() ? gc_GoodsKindList.GetKind(it->KindSlot) : 0;
}
// Slot 0, the quick slots from 83 up and the held slot 98 all fail this test.
bool BagSlot(int slot) { return slot >= 1 && slot <= TGoodsList::kBagSlots; }
void Post(uint32_t target, uint32_t code, uint32_t p1 = 0) { gc_MsgQueue.Post(target, code, p1); }
void Cursor(int* x, int* y) {
  int32_t mx = 0, my = 0;
  gc_Mouse.GetPos(&mx, &my);
  *x = mx, *y = my;
}
// Nothing records whether a charm's bonuses already count, so this must run exactly once per
// placement, after the goods are in the slot, and be matched by one removal.
void AddCharmBonuses(int slot) {
  if (KindAt(slot) != kCharm) return;
  gc_Player.AddEquipStats(Bag(slot));
  Post(0, 1002);
}
// Reads the charm from the slot it lies in now: after a lift that is the held slot, because the
// bag slot is already empty.
void RemoveCharmBonuses(int slot) {
  if (KindAt(slot) != kCharm) return;
  gc_Player.RemoveEquipStats(Bag(slot));
  Post(0, 1002);
}
// The origin cells of a box, each item once.
template <class F>
void ForEachItem(TvItemBox& box, F f) {
  // f must not change the box while this scan runs, so callers that remove items collect the slots
  // first and act afterwards.
  for (int i = 0; i < box.CellCount(); ++i) {
    int x, y;
    box.IndexToCell(i, &x, &y);
    const TItemCell* c = box.GetCell(x, y);
    // Covered cells are the rest of a larger item's area. Skipping them reports a 2 by 3 item
    // once, not six times.
    if (c && c->slot > 0 && !c->covered) f(c->slot);
  }
}

// The origin cell of the slot's item in a box; (-1, -1) when the box does not show it.
void OriginOf(TvItemBox& box, int slot, int* x, int* y) {
  *x = *y = -1;
  for (int i = 0; i < box.CellCount(); ++i) {
    int cx, cy;
    box.IndexToCell(i, &cx, &cy);
    const TItemCell* c = box.GetCell(cx, cy);
    if (c && c->slot == slot && !c->covered) {
      *x = cx, *y = cy;
      return;
    }
  }
}

}  // namespace

// ---- Building, opening, closing -----------------------------------------------------------------

void GuiGoods::Init() {
  GuiPanel::Init();
  // Set before the first Init call, since the layout names below carry no directory of their own.
  SetScreenDir("GOODS");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_Human, "Human.ini");
  m_Window.InitFrontChild(m_Horse, "Horse.ini");
  m_Window.InitFrontChild(m_EquipBtn, "EquipBtn.ini");
  m_Window.InitFrontChild(m_Box[0], "GoodsBox.ini");
  m_Window.InitFrontChild(m_Box[1], "GoodsBox1.ini");
  m_Window.InitFrontChild(m_LinkImg, "linkImg.ini");
  for (int i = 0; i < kLinks; ++i) {
    char name[24];
    std::snprintf(name, sizeof(name), "LinkItem%d.ini", i);
    m_Window.InitFrontChild(m_Link[i], name);
  }
  // Can only be read once the character box is built; SaveBoxes writes this number as the first
  // two bytes of its block.
  m_wUsableCells = static_cast<uint16_t>(m_Box[0].GetUsableCells());
  m_bBesideShop = 0;
}

int GuiGoods::Open() {
  if (!GuiPanel::Open()) return 0;
  ForgetRightPress();
  m_Horse.m_bChecked = m_EquipBtn.m_bChecked = 0;
  m_Human.m_bChecked = 1;
  m_Box[1].Hide();
  // The flag is read here, so SetBesideShop has to be called before Open for the tab to appear.
  if (m_bBesideShop)
    m_EquipBtn.Show();
  else
    m_EquipBtn.Hide();
  return 1;
}

int GuiGoods::Close() {
  if (!GuiPanel::Close()) return 0;
  ForgetRightPress();
  // Undoes a close made from the Horse or EquipBtn tab. Open makes no Show call of its own on this
  // box, and PutItem reads the two visible flags to choose which box it tries first.
  m_Box[0].Show();
  m_Box[1].Hide();
  return 1;
}

void GuiGoods::PurgeImages() {
  GuiPanel::PurgeImages();
  gc_GoodsKindList.PurgeIcons();
}

int GuiGoods::BoxOf(uint32_t id) const {
  for (int b = 0; b < 2; ++b)
    if (m_Box[b].m_dwId == id) return b;
  return -1;
}

int GuiGoods::LinkOf(uint32_t id) const {
  for (int i = 0; i < kLinks; ++i)
    if (m_Link[i].m_dwId == id) return i;
  return -1;
}

// GetCurrentHorse answers -1 when there is no current horse.
int GuiGoods::HasHorse() const { return gc_Player.GetCurrentHorse() != -1; }

// ---- Commands -----------------------------------------------------------------------------------

void GuiGoods::OnCommand(TMessage* msg) {
  // Both are -1 for any other sender, so a pick, drop or use that comes from elsewhere does
  // nothing.
  const int box = BoxOf(msg->target), link = LinkOf(msg->target);
  switch (msg->message) {
    case 25: LeaveShapeOnRightPress(); break;
    case 100:
      // For a box p1 is the bag slot picked; a link needs no parameter, as its index gives the
      // quick slot.
      if (box >= 0) Pick(box, static_cast<int>(msg->p1));
      if (link >= 0) PickLink(link);
      break;
    case 101:
      // From a box, p1 is the cell and p2 the slot lying in it, 0 when empty. From a link, p2 is
      // the Kind of the carried goods.
      if (box >= 0) DropOnBox(box, static_cast<int>(msg->p1), static_cast<int>(msg->p2));
      if (link >= 0) DropOnLink(link, msg->p2);
      break;
    case 102:
      if (box >= 0) Use(box, static_cast<int>(msg->p2));
      break;
    case 103: Tip(*msg); break;
    case 107:
      if (box >= 0) DropFromBox(box, static_cast<int>(msg->p1 & 0xFFFF));
      break;
    case 701: SwitchTab(msg->target); break;
    case 800: Confirm(msg->p1); break;
    case 801: CancelRepair(msg->p1); break;
    case 1005:
      // Arrivals count only when addressed to target 0; p1 is the bag slot to be placed.
      if (msg->target == 0) PutItem(static_cast<int>(msg->p1));
      break;
    default: break;
  }
}

void GuiGoods::Pick(int box, int slot) {
  TGoodsItem* item = Bag(slot);
  if (!item || item->IsEmpty()) {
    // A cell left by goods that went elsewhere: forgotten, and nothing is carried.
    m_Box[box].RemoveItem(slot);
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    ClearCarried();
    return;
  }
  // In this cursor shape a click asks for a repair and returns before the lift, so the item keeps
  // its cells and its slot.
  if (gc_Mouse.m_wShape == 3) {
    // The character box repairs weapons and armour (Kinds 1 to 6); the horse box all but Kind 12.
    const int kind = KindAt(slot);
    const RepairPick pick = box == 0 ? (kind >= 1 && kind <= 6 ? RepairPick::kAsk : RepairPick::kIgnore)
                                     : (kind == 12 ? RepairPick::kLeave : RepairPick::kAsk);
    // The box number is packed into the request id, and Confirm gets it back through IsRequest.
    PickToRepair(slot, pick, RequestId(kRequestGoodsRepair, box));
    return;
  }
  // Lifted: from its cells into the held slot.
  m_Lifted = Lifted{box, slot};
  // Must come before RemoveItem, which clears the cells being searched. PlaceAt uses this origin
  // if the drag is cancelled.
  OriginOf(m_Box[box], slot, &m_Lifted.x, &m_Lifted.y);
  m_Box[box].RemoveItem(slot);
  gc_Player.MoveGoods(slot, kHeld);
  gc_Mouse.m_wDragItem = kHeld;
  // MoveGoods has emptied the old slot, so the Kind here and the charm's bonuses below are read
  // from the held slot.
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindAt(kHeld));
  gc_Mouse.m_nDragSource = static_cast<int32_t>(m_Box[box].m_dwId);
  SetCarriedPicture(gc_Mouse.m_nDragPic);
  RemoveCharmBonuses(kHeld);
}

// Leaves m_Lifted alone: the link's id in m_nDragSource is enough for TakeBackCarried to find the
// way back. Link 2, for example, stands for quick slot 83 + 2 = 85.
void GuiGoods::PickLink(int link) {
  TvDragBox& l = m_Link[link];
  const int quick = TPlayer::kQuickFirst + link;
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(l.m_sTag);
  gc_Player.MoveGoods(quick, kHeld);
  gc_Mouse.m_wDragItem = kHeld;
  gc_Mouse.m_nDragSource = static_cast<int32_t>(l.m_dwId);
  SetCarriedPicture(l.m_nImage);
  l.m_nImage = 0;
  l.m_sItem = 0;
  gc_GuiBottom.RefreshQuickSlots();
}

// Only asks. Money and goods stay as they are until the yes answer arrives as message 800 and
// Confirm calls Purchase.
void GuiGoods::AskPurchase(int box) {
  const int32_t price = PurchasePrice(Bag(kHeld), gc_BuySell.m_sBuyPercent);
  if (price > gc_Player.m_nMoney) {
    gc_GuiMessage.ShowLine(MessageText(14));
    return;
  }
  const TGoodsItem* held = Bag(kHeld);
  // One box with room is enough, and the horse box counts only with a current horse. Without room
  // no question is asked.
  if (!m_Box[0].HasRoomFor(held) && !(HasHorse() && m_Box[1].HasRoomFor(held))) return;
  AskAtCursor(RequestId(kRequestGoodsBuy, box), price, 22);
}

// Three outcomes: shop goods lead to a purchase question, a free area takes the item, and an area
// blocked by a single item leads to an exchange. Anything else leaves the item carried.
void GuiGoods::DropOnBox(int box, int cell, int slot) {
  if (gc_Mouse.m_wShape != 0) return;
  if (CarriedFromShop()) {
    AskPurchase(box);
    return;
  }
  TvItemBox& b = m_Box[box];
  int x, y;
  b.IndexToCell(cell, &x, &y);
  const int carried = gc_Mouse.m_wDragItem;
  const TGoodsKind* d = DefinitionOf(Bag(carried));
  // Without a definition there is no width or height to test, so the drag is ended here.
  if (!d) {
    gc_Mouse.m_wDragItem = 0;
    gc_Mouse.m_nDragPic = 0;
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    return;
  }
  if (slot != 0) {
    // On an item: the exchange needs a free bag slot for the one put down.
    if (gc_Player.m_Goods.GetFreeSlot() == 0) {
      GoodsChanged();
      return;
    }
    // The test ignores the item under the cursor, so the carried goods may cover that one item and
    // free cells, but not a second item.
    if (!b.GetCell(x, y) || b.TestArea(x, y, d->Width, d->Height, slot) != 0) return;
    Exchange(box, x, y, slot);
    return;
  }
  // The pointed cell is empty, but a larger item may still overlap a neighbour: 0 means the whole
  // area is free, and a slot number names the item in the way.
  const int in = b.TestArea(x, y, d->Width, d->Height, 0);
  if (in == 0) {
    // Cells may refer only to bag slots, so goods in the held slot first get a free one. Goods
    // carried under another slot number keep it.
    int placed = carried;
    if (carried == kHeld) {
      const int free = gc_Player.ReturnHeldGoods();
      // A full bag: the item stays carried.
      if (free <= 0) {
        gc_GuiMessage.ShowLine(kBagFull);
        return;
      }
      placed = free;
    }
    if (!b.PlaceItem(x, y, Bag(placed))) {
      // The box refused, so the goods go back to the held slot and the drag continues as before.
      if (placed != carried) gc_Player.MoveGoods(placed, kHeld);
      return;
    }
    b.m_bHeld = 0;
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    ClearCarried();
    // 105 is posted when the drop leaves the cursor empty, 104 when the cursor leaves with other
    // goods.
    Post(b.m_dwId, 105);
    AddCharmBonuses(placed);
  } else if (in != -1 && in != 0xFFFF) {
    // Tested again with the blocking item ignored. If slot 12 was in the way, 0 now means it was
    // the only one and can be exchanged; another slot, say 15, means two items are covered and the
    // drop is refused.
    if (b.TestArea(x, y, d->Width, d->Height, in) != 0 || !DefinitionOf(Bag(in))) return;
    if (gc_Player.m_Goods.GetFreeSlot() == 0) {
      gc_GuiMessage.ShowLine(kBagFull);
      return;
    }
    Exchange(box, x, y, in);
  }
}

// Puts the carried goods down and lifts other in one step. With slot 40 free and other in slot 12,
// the held goods move 98 to 40, the cells of 12 are cleared, and 12 is swapped into the now empty
// 98, which leaves 12 free.
void GuiGoods::Exchange(int box, int x, int y, int other) {
  TvItemBox& b = m_Box[box];
  int put = gc_Mouse.m_wDragItem;
  if (put == kHeld) {
    put = gc_Player.ReturnHeldGoods();
    if (put <= 0) return;  // checked by the callers: a free bag slot exists
  }
  b.RemoveItem(other);
  HoldBy(&b.m_bHeld);
  gc_Mouse.m_nDragSource = static_cast<int32_t>(b.m_dwId);
  // Its bag slot is free again; its cells are the put item's now.
  m_Lifted = Lifted{box, other};
  gc_Player.m_Goods.Swap(other, kHeld);
  gc_Mouse.m_wDragItem = kHeld;
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindAt(kHeld));
  SetCarriedPicture(gc_GoodsKindList.GetIcon(Bag(kHeld)->KindSlot));
  // Prefers the cells pointed at; if they are refused, any room in the same box will do.
  if (!b.PlaceItem(x, y, Bag(put))) b.AddItem(Bag(put));
  Post(b.m_dwId, 104);
  // Run after both moves, so each call finds its charm in the slot named. Exchanging two charms
  // adds one set of bonuses and removes the other.
  AddCharmBonuses(put);
  RemoveCharmBonuses(kHeld);
}

void GuiGoods::DropOnLink(int link, uint32_t kind) {
  if (CarriedFromShop()) return;
  TvDragBox& l = m_Link[link];
  // A link takes goods of the Kind in its tag, and Kind 8 is accepted by every link.
  if (kind != static_cast<uint16_t>(l.m_sTag) && kind != 8) return;
  const int quick = TPlayer::kQuickFirst + link;
  const int carried = gc_Mouse.m_wDragItem;
  if (!Bag(carried) || Bag(carried)->IsEmpty()) return;
  if (Bag(quick)->IsEmpty()) {
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    gc_Player.MoveGoods(carried, quick);
    l.m_sItem = static_cast<int16_t>(quick);
    l.m_nImage = gc_Mouse.m_nDragPic;
    ClearCarried();
    Post(l.m_dwId, 105);
  } else {
    // Saved first, because the link's picture is overwritten with the carried one before the
    // cursor needs the old one.
    const int picture = l.m_nImage;
    HoldBy(&l.m_bHeld);
    // Has to be read before the swap, while the quick slot still holds the goods that the cursor
    // will take.
    gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindAt(quick));
    gc_Player.m_Goods.Swap(carried, quick);
    // After the swap the goods from the link lie in the carried slot; if that is not the held
    // slot, they are moved there, where a drag expects them.
    if (carried != kHeld) gc_Player.MoveGoods(carried, kHeld);
    l.m_sItem = static_cast<int16_t>(quick);
    l.m_nImage = gc_Mouse.m_nDragPic;
    gc_Mouse.m_wDragItem = kHeld;
    gc_Mouse.m_nDragSource = static_cast<int32_t>(l.m_dwId);
    SetCarriedPicture(picture);
    Post(l.m_dwId, 104);
  }
  gc_GuiBottom.RefreshQuickSlots();
}

void GuiGoods::Use(int box, int slot) {
  // The shape before the press: its own 25 has left it already. The horse box makes no such test.
  if (ShapeOfRightClick() == 3 && box == 0) {
    gc_Mouse.m_wShape = 0;
    return;
  }
  const int kind = KindAt(slot);
  // Only these two Kinds can be used from a box; a right click on other goods changes nothing.
  if (kind != 15 && kind != 10) return;
  gc_Player.UseGoods(slot);
  // Used up: the box forgets it (a quick slot's refill goes elsewhere).
  if (!Bag(slot) || Bag(slot)->IsEmpty()) m_Box[box].RemoveItem(slot);
}

void GuiGoods::Tip(const TMessage& msg) {
  int x, y;
  Cursor(&x, &y);
  if (BoxOf(msg.target) >= 0) {
    gc_GuiItemInfo.ShowGoods(static_cast<int>(msg.p1), x, y, 0, gc_BuySell.IsOpen());
  } else if (msg.target == m_Human.m_dwId) {
    gc_GuiItemInfo.ShowText("\xA4\x48\xAA\xAB\xC4\xE2\xB1\x61\xAA\xBA\xB8\xCB\xB3\xC6", x, y);  // 人物攜帶的裝備
  } else if (msg.target == m_Horse.m_dwId) {
    gc_GuiItemInfo.ShowText("\xB0\xA8\xA4\xC7\xC4\xE2\xB1\x61\xAA\xBA\xB8\xCB\xB3\xC6", x, y);  // 馬匹攜帶的裝備
  } else if (msg.target == m_EquipBtn.m_dwId) {
    gc_GuiItemInfo.ShowText("\xA4\x77\xB8\xCB\xB3\xC6\xAA\xBA\xAA\xAB\xAB\x7E", x, y);  // 已裝備的物品
  } else if (const int link = LinkOf(msg.target); link >= 0) {
    // The picture serves as the sign that the link is filled; RefreshQuickSlots sets it to 0 for
    // an empty quick slot.
    if (m_Link[link].m_nImage)
      gc_GuiItemInfo.ShowGoods(TPlayer::kQuickFirst + link, x, y, 0, gc_BuySell.IsOpen());
    else
      gc_GuiItemInfo.ShowText(MessageText(59), x, y);
  }
}

void GuiGoods::SwitchTab(uint32_t id) {
  if (id == m_Human.m_dwId || id == m_Horse.m_dwId) {
    const bool human = id == m_Human.m_dwId;
    if (!human && !HasHorse()) {
      // With no current horse the tab's check is cleared again, and the boxes and the other tabs
      // stay as they were.
      m_Horse.m_bChecked = 0;
      return;
    }
    m_Human.m_bChecked = human ? 1 : 0;
    m_Horse.m_bChecked = human ? 0 : 1;
    m_EquipBtn.m_bChecked = 0;
    if (human) {
      m_Box[0].Show();
      m_Box[1].Hide();
    } else {
      m_Box[0].Hide();
      m_Box[1].Show();
    }
    // Beside a shop the equipment screen stands in for the boxes, so going back to a box tab
    // closes it.
    if (m_bBesideShop) gc_Equip.Close();
  } else if (id == m_EquipBtn.m_dwId) {
    if (!m_bBesideShop) {
      m_EquipBtn.m_bChecked = 0;
      return;
    }
    m_EquipBtn.m_bChecked = 1;
    m_Human.m_bChecked = m_Horse.m_bChecked = 0;
    // Both boxes are now hidden, a state PutItem allows for when goods arrive meanwhile.
    m_Box[0].Hide();
    m_Box[1].Hide();
    gc_Equip.OpenBeside();
  }
}

// ---- Purchases and repairs ----------------------------------------------------------------------

void GuiGoods::Confirm(uint32_t request) {
  int box;
  if (IsRequest(request, kRequestGoodsRepair, &box)) {
    ConfirmRepair(request);
  } else if (IsRequest(request, kRequestGoodsBuy, &box) && box < 2) {
    // The box number becomes an index into m_Box, hence the bound in the condition above.
    Purchase(box);
  }
}

void GuiGoods::Purchase(int box) {
  TGoodsItem* held = Bag(kHeld);
  const int free = gc_Player.m_Goods.GetFreeSlot();
  if (!held || held->IsEmpty() || free <= 0) {
    gc_GuiMessage.ShowLine(kBagFull);
    GoodsChanged();
    return;
  }
  TGoodsItem* copy = Bag(free);
  *copy = *held;
  // The copied record brought the held record's slot number with it; it must name its own slot
  // before AddItem is given it.
  copy->Slot = static_cast<uint16_t>(free);
  int placed = m_Box[box].AddItem(copy);
  // Falls back to the other box: from the horse box always to the character's, the other way only
  // with a current horse.
  if (!placed && (box == 1 || HasHorse())) placed = m_Box[1 - box].AddItem(copy);
  if (!placed) {
    // No box took the goods, so the bag slot is emptied again; neither money nor the held record
    // has changed by then.
    copy->Zero();
    return;
  }
  // A copy of a kept stock record is a new reference of its goods; a record the shop gave
  // away brings its own.
  if (gc_BuySell.HeldIsCopy()) gc_GoodsKindList.AddRef(copy->KindSlot);
  // Paid only after a box has accepted the goods.
  gc_Player.m_nMoney -= PurchasePrice(copy, gc_BuySell.m_sBuyPercent);
  gc_Mouse.CancelDrag();
  held->Zero();
  gc_GuiSound.Play(GuiSound::kBuySellGoods);
  AddCharmBonuses(free);
  GoodsChanged();
}

// ---- A cancelled drag ---------------------------------------------------------------------------

int GuiGoods::PlaceAt(const Lifted& at, int slot) {
  // x is -1 when the origin was not found or the item was lifted by an exchange; there are no
  // cells to return to then.
  if (at.box < 0 || at.box > 1 || at.x < 0) return 0;
  TvItemBox& b = m_Box[at.box];
  const TGoodsKind* d = DefinitionOf(Bag(slot));
  if (!d || b.TestArea(at.x, at.y, d->Width, d->Height, 0) != 0 || !b.PlaceItem(at.x, at.y, Bag(slot))) return 0;
  AddCharmBonuses(slot);
  return 1;
}

int GuiGoods::TakeBackCarried() {
  const TGoodsItem* held = Bag(kHeld);
  if (!held || held->IsEmpty()) return 0;
  const uint32_t source = static_cast<uint32_t>(gc_Mouse.m_nDragSource);
  const int link = source ? LinkOf(source) : -1;
  // A link whose quick slot has been filled meanwhile is passed over, and the goods go to a free
  // bag slot below.
  if (link >= 0 && Bag(TPlayer::kQuickFirst + link)->IsEmpty()) {
    gc_Player.MoveGoods(kHeld, TPlayer::kQuickFirst + link);
    RefreshQuickSlots();
    gc_GuiBottom.RefreshQuickSlots();
    return 1;
  }
  // m_Lifted may be left from an earlier lift, so it counts only if the drag came from that same
  // box. The test for 0 or more matters because an unknown source gives -1, which equals the box
  // of an empty Lifted.
  const bool fromBox = source && BoxOf(source) == m_Lifted.box && m_Lifted.box >= 0;
  const bool ownSlot = fromBox && BagSlot(m_Lifted.slot) && Bag(m_Lifted.slot)->IsEmpty();
  const int slot = ownSlot ? m_Lifted.slot : gc_Player.m_Goods.GetFreeSlot();
  if (slot <= 0) return 0;
  gc_Player.MoveGoods(kHeld, slot);
  // The old cells are tried first, then any room. Whichever succeeds adds the charm's bonuses, so
  // they are added once; if both fail, the goods return to the held slot.
  if (!(fromBox && PlaceAt(m_Lifted, slot)) && !PutItem(slot)) {
    gc_Player.MoveGoods(slot, kHeld);
    return 0;
  }
  m_Lifted = Lifted{};
  Post(0, 1000);
  return 1;
}

void GuiGoods::GoodsChanged() {
  Post(0, 1000);
  gc_BuySell.RefreshPlayerSide();
  Post(0, 1000);
}

// ---- Operations for the player and the other screens --------------------------------------------

int GuiGoods::PutItem(int slot) {
  TGoodsItem* item = Bag(slot);
  if (!item || item->IsEmpty()) return 0;
  // Both boxes are searched before anything is added, which makes a repeated call for the same
  // slot harmless: it returns before the charm bonuses could be added twice.
  for (TvItemBox& b : m_Box)
    for (int i = 0; i < b.CellCount(); ++i) {
      int x, y;
      b.IndexToCell(i, &x, &y);
      if (b.GetCell(x, y)->slot == slot) return 1;  // placed already (the pick-up's own 1005)
    }
  // Both boxes hidden (the equipment beside the shop): the character box still takes it.
  const int first = m_Box[0].m_bVisible || !m_Box[1].m_bVisible ? 0 : 1;
  int placed = 0;
  // With only the horse box visible the order is 1, 0; otherwise it is 0, 1.
  for (int b : {first, 1 - first}) {
    if (b == 1 && !HasHorse()) continue;
    if (m_Box[b].AddItem(item)) {
      placed = 1;
      break;
    }
  }
  if (placed) AddCharmBonuses(slot);
  return placed;
}

void GuiGoods::RemoveItem(int slot) {
  // Clears cells only: the goods record and a charm's bonuses are left for the caller to deal
  // with.
  m_Box[0].RemoveItem(slot);
  if (HasHorse()) m_Box[1].RemoveItem(slot);
}

void GuiGoods::DropAllItems(int box) {
  if (box != 0 && box != 1) return;
  TvItemBox& b = m_Box[box];
  std::vector<int> slots;
  // Collected first, because DropFromBox removes cells from the box being scanned.
  ForEachItem(b, [&](int slot) { slots.push_back(slot); });
  for (int slot : slots) DropFromBox(box, slot);
}

int GuiGoods::DropFromBox(int box, int slot) {
  TGoodsItem* item = Bag(slot);
  if (!item) return 0;
  // Copied because the slot no longer holds the goods after the drop, while the charm's bonuses
  // must still be taken off by its record.
  const TGoodsItem dropped = *item;
  // An item that finds no place on the ground stays where it lay.
  if (!gc_Player.DropGoods(slot)) return 0;
  m_Box[box].RemoveItem(slot);
  // A charm on the ground no longer counts.
  if (DefinitionOf(&dropped) && DefinitionOf(&dropped)->Kind == kCharm) {
    gc_Player.RemoveEquipStats(&dropped);
    Post(0, 1002);
  }
  return 1;
}

int GuiGoods::DropItem(int slot) {
  for (int b = 0; b < 2; ++b) {
    int x, y;
    OriginOf(m_Box[b], slot, &x, &y);
    // An origin was found, so this box shows the item and the drop goes through it.
    if (x >= 0) return DropFromBox(b, slot);
  }
  // No box shows it, so no charm bonus of it counts.
  return gc_Player.DropGoods(slot);
}

void GuiGoods::DropVanishedItems() {
  for (TvItemBox& b : m_Box) {
    std::vector<int> gone;
    ForEachItem(b, [&](int slot) {
      if (!Bag(slot) || Bag(slot)->IsEmpty()) gone.push_back(slot);
    });
    for (int slot : gone) b.RemoveItem(slot);
  }
}

void GuiGoods::RemoveCarriedBonuses() {
  // Cells and goods stay as they are and nothing marks the bonuses as gone, so a second call would
  // subtract them again.
  for (TvItemBox& b : m_Box) ForEachItem(b, [](int slot) { RemoveCharmBonuses(slot); });
}

void GuiGoods::RefreshQuickSlots() {
  for (int i = 0; i < kLinks; ++i) {
    const TGoodsItem* q = Bag(TPlayer::kQuickFirst + i);
    if (q && !q->IsEmpty()) {
      m_Link[i].m_nImage = gc_GoodsKindList.GetIcon(q->KindSlot);
      m_Link[i].m_sItem = static_cast<int16_t>(TPlayer::kQuickFirst + i);
    } else {
      m_Link[i].m_nImage = 0;
      m_Link[i].m_sItem = 0;
    }
  }
}

void GuiGoods::SetBoxRows(int box, int rows) {
  if (box == 0 || box == 1) m_Box[box].SetRows(rows);
}

void GuiGoods::GetCellPitch(int* w, int* h) {
  if (m_Box[0].CellCount() > 0) {
    m_Box[0].GetCellPitch(w, h);
    return;
  }
  // Before the screen is built (definitions may load first): from the layout itself.
  const std::string dir = GetDataDir();
  SetScreenDir("GOODS");
  TIniFile ini;
  int32_t bw = 0, bh = 0, border = 0;
  if (ini.Load("GoodsBox.ini")) {
    ReadIniPlace(ini, "Init", "BoxWidth", 0, bw);
    ReadIniPlace(ini, "Init", "BoxHeight", 0, bh);
    ReadIniPlace(ini, "Init", "BorderWidth", 0, border);
  }
  SetDataDir(dir);
  *w = bw + border;
  *h = bh + border;
}

void GuiGoods::SaveBoxes(std::vector<uint8_t>& block) const {
  // Kept as an offset, not a pointer, since resize may move the buffer. The block is appended to
  // what is already there.
  const size_t at = block.size();
  block.resize(at + 2);
  plat::PutLe16(block.data() + at, m_wUsableCells);
  for (const TvItemBox& b : m_Box) b.SaveCellBytes(block);
}

bool GuiGoods::ReadBoxes(TFile& file, std::vector<uint8_t>& block) {
  block.assign(2, 0);
  if (file.Read(block.data(), 2) != 2) return false;
  for (int box = 0; box < kBoxes; ++box)
    if (!TvItemBox::ReadCellBlock(file, block)) return false;
  return true;
}

void GuiGoods::ClearBoxes() {
  m_Box[0].Clear();
  m_Box[1].Clear();
}

int GuiGoods::LoadBoxes(const uint8_t* block, uint32_t size) {
  // Cleared before the checks, so that a missing or short block also leaves both boxes empty.
  ClearBoxes();
  if (!block || size < 2) return 0;
  uint32_t at = 2;  // the usable cells, recorded again at Init
  for (TvItemBox& b : m_Box) {
    // Returns the bytes it consumed, which is where the second box begins; 0 means failure. The
    // goods list must be loaded beforehand, because cells are checked against it.
    const uint32_t used = b.LoadCellBytes(block + at, size - at, gc_Player.m_Goods);
    if (!used) {
      // The first box may already be filled when the second fails, so both are cleared.
      ClearBoxes();
      return 0;
    }
    at += used;
  }
  // Only the bag proper lies in the boxes: a cell naming another slot is dropped with its item's
  // other cells, so that no slot is shown twice or outside the bag.
  for (TvItemBox& b : m_Box)
    for (int i = 0; i < b.CellCount(); ++i) {
      int x, y;
      b.IndexToCell(i, &x, &y);
      const int slot = b.GetCell(x, y)->slot;
      // Clears every cell of that slot at once, so the item's later cells read as 0 when the loop
      // reaches them.
      if (slot != 0 && !BagSlot(slot)) b.RemoveItem(slot);
    }
  return 1;
}
