/*
 * Runs the smelting panel: items dropped on its box go into a list of its own, and the button
 * turns them into an upgraded piece of equipment or a recipe's result for 100 per item. Lift,
 * MoveItem and TakeBackCarried pass items between that list and the player's held slot, then work
 * out the preview again on a copy of the list. Smelt makes the same two attempts in the same order
 * on the real list and takes the money only when one succeeds. The list holds the items and the
 * box only shows them, so a change to the list must be carried over to the box.
 */
#include "screens/shops/smelt.h"

#include <utility>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "screens/goods/goods.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/shops/boxdrop.h"
#include "screens/shops/horseshop.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

GuiSmelt gc_GuiSmelt;

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;
constexpr int kStone = 14;

TGoodsItem* Held() { return gc_Player.m_Goods.Item(kHeld); }

// An item without a definition gives 0, which is neither a stone nor equipment, so SortUpgrade
// refuses it.
int KindOf(const TGoodsItem* item) {
  const TGoodsKind* d = DefinitionOf(item);
  return d ? d->Kind : 0;
}

}  // namespace

void GuiSmelt::Init() {
  SetScreenDir("Smelt");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_SmeltBtn, "SmeltBtn.ini");
  m_Window.InitFrontChild(m_GoldImg, "GoldImg.ini");
  m_Window.InitFrontChild(m_MixTip, "MixTip.ini");
  m_Window.InitFrontChild(m_MixGold, "MixGold.ini");
  m_Window.InitFrontChild(m_Gold, "Gold.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
  m_Window.InitFrontChild(m_GoodsBox, "GoodsBox.ini");
  m_wUsableCells = static_cast<uint16_t>(m_GoodsBox.GetUsableCells());
  m_List.Clear();
  // Slot 0 stays unused, so 24 usable cells ask for 25 slots, and the loops over the list start at
  // 1.
  m_List.Alloc(m_wUsableCells + 1);
  ClearPreview();
}

int GuiSmelt::Open() {
  if (m_bOpen) return 0;
  m_bOpen = 1;
  m_MixTip.m_nImage = 0;
  ClearPreview();
  return 1;
}

int GuiSmelt::Close() {
  if (!m_bOpen) return 0;
  const TNpc* me = gc_Player.Npc();
  // Every item, whether the box shows it or not, leaves the list whole.
  for (int s = 1; s < m_List.Count(); ++s) {
    TGoodsItem* item = m_List.Item(s);
    if (item->IsEmpty()) continue;
    // The ground is tried first; the bag is used only when the player has no NPC or the item could
    // not be dropped nearby.
    if (me && Map.DropGoodsNear(me->m_MapX, me->m_MapY, item, me->m_byDir)) continue;
    // Into the bag and straight into the goods screen's box: the panels may be closing, and a
    // message would find the goods screen closed already.
    const int free = gc_Player.m_Goods.GetFreeSlot();
    // Without a free bag slot the item stays in the list, and the loop goes on to try the others.
    if (free <= 0) continue;
    TGoodsItem* bag = gc_Player.m_Goods.Item(free);
    *bag = *item;
    // After the copy Slot still names a place in this list; it has to be the bag's slot before
    // PutItem is called.
    bag->Slot = static_cast<uint16_t>(free);
    if (gc_GuiGoods.PutItem(free)) {
      item->Zero();
    } else {
      bag->Zero();  // no box has room: it stays in the list
    }
  }
  // Items that found no place are put into the box again, so they are there at the next opening.
  RebuildBox();
  m_MixTip.m_nImage = 0;
  ClearPreview();
  m_bOpen = 0;
  return 1;
}

void GuiSmelt::RefreshMoney() { m_Gold.SetNumber(gc_Player.m_nMoney); }

// An item the box has no room for stays in the list unseen, and as Contents reads the box, it
// takes no part in a smelting.
void GuiSmelt::RebuildBox() {
  m_GoodsBox.Clear();
  for (int s = 1; s < m_List.Count(); ++s)
    if (!m_List.Item(s)->IsEmpty()) m_GoodsBox.AddItem(m_List.Item(s));
}

// The slots come out in the order of the box's cells, not of the list. Covered cells are skipped
// so that an item lying over several cells is counted, and priced, once.
std::vector<int> GuiSmelt::Contents() {
  std::vector<int> out;
  for (int i = 0; i < m_GoodsBox.CellCount(); ++i) {
    int x, y;
    m_GoodsBox.IndexToCell(i, &x, &y);
    const TItemCell* c = m_GoodsBox.GetCell(x, y);
    if (c && c->slot && !c->covered) out.push_back(c->slot);
  }
  return out;
}

// At most one item of kind 1 to 7 may be present, and the others must be stones. Slots 3 and 6
// with stones and slot 5 with kind 2 give equipment 5 and stones 3, 6; a second piece of equipment
// gives 0. Stones alone, or no contents, also give 1, so callers must test both results
// themselves.
int GuiSmelt::SortUpgrade(const std::vector<int>& contents, int* equipment, std::vector<int>* stones) const {
  *equipment = 0;
  stones->clear();
  for (int s : contents) {
    const int kind = KindOf(m_List.Item(s));
    if (kind == kStone) {
      stones->push_back(s);
    } else if (kind >= 1 && kind <= 7 && !*equipment) {
      *equipment = s;
    } else {
      return 0;
    }
  }
  return 1;
}

void GuiSmelt::ClearPreview() {
  // Only a recipe's result holds a reference of its own. An upgrade's preview is a plain copy of a
  // list item, and a release for it would take the reference the list item still needs.
  if (m_bPreviewRef && m_Preview.KindSlot) gc_GoodsKindList.Release(m_Preview.KindSlot);
  m_bPreviewRef = 0;
  m_Preview.Zero();
}

void GuiSmelt::ShowPrice(int32_t price) { m_MixGold.SetNumber(price); }

void GuiSmelt::Preview() {
  ClearPreview();
  // Mix and FindPrescription write their result into the items they are given, so the trial runs
  // on a copy. Their last argument is 0 here and 1 in Smelt.
  std::vector<TGoodsItem> copy(m_List.Items(), m_List.Items() + m_List.Count());
  const std::vector<int> contents = Contents();
  int equipment = 0;
  std::vector<int> stones;
  if (SortUpgrade(contents, &equipment, &stones) && equipment && !stones.empty() &&
      TGoodsList::Mix(copy.data(), static_cast<int>(copy.size()), stones.data(), static_cast<int>(stones.size()),
                      equipment, 0)) {
    m_Preview = copy[static_cast<size_t>(equipment)];
    m_MixTip.m_nImage = gc_GoodsKindList.GetIcon(m_Preview.KindSlot);
    // Three stones and one piece of equipment show 400.
    ShowPrice(static_cast<int32_t>((stones.size() + 1) * 100));
    return;
  }
  // This price stands unless a recipe matches below; its result is then read from the place of the
  // first item in the box.
  ShowPrice(0);
  if (!contents.empty() && TGoodsList::FindPrescription(copy.data(), static_cast<int>(copy.size()), contents.data(),
                                                        static_cast<int>(contents.size()), 0)) {
    // The result in the copy holds a reference of its own: the preview keeps it while shown.
    m_Preview = copy[static_cast<size_t>(contents.front())];
    m_bPreviewRef = 1;
    ShowPrice(static_cast<int32_t>(contents.size() * 100));
  }
  m_MixTip.m_nImage = m_Preview.KindSlot ? gc_GoodsKindList.GetIcon(m_Preview.KindSlot) : 0;
}

int GuiSmelt::Smelt() {
  const std::vector<int> contents = Contents();
  int equipment = 0;
  std::vector<int> stones;
  // Both ways of smelting end here: they change the list alone, so the box is rebuilt from it
  // before the price is taken.
  const auto done = [&](int32_t price) {
    RebuildBox();
    ShowPrice(0);
    gc_Player.m_nMoney -= price;
    RefreshMoney();
    ClearPreview();
    m_MixTip.m_nImage = 0;
    gc_MsgQueue.Post(0, 1000);
    return 1;
  };
  // Stones alone have the upgrade's shape too: its price is asked before a recipe is tried.
  if (!contents.empty() && SortUpgrade(contents, &equipment, &stones)) {
    // Two stones alone need 300 here, although a recipe made of them takes only 200. When Mix does
    // not succeed, control falls through to the recipes.
    const int32_t price = static_cast<int32_t>((stones.size() + 1) * 100);
    if (gc_Player.m_nMoney < price) {
      gc_GuiMessage.ShowLine(MessageText(14));
      return 0;
    }
    if (equipment && !stones.empty() &&
        TGoodsList::Mix(m_List.Items(), m_List.Count(), stones.data(), static_cast<int>(stones.size()), equipment, 1))
      return done(price);
  }
  if (contents.empty()) return 0;
  const int32_t price = static_cast<int32_t>(contents.size() * 100);
  if (gc_Player.m_nMoney < price) {
    gc_GuiMessage.ShowLine(MessageText(14));
    return 0;
  }
  if (TGoodsList::FindPrescription(m_List.Items(), m_List.Count(), contents.data(), static_cast<int>(contents.size()),
                                   1))
    return done(price);
  return 0;
}

void GuiSmelt::Lift(int slot) {
  TGoodsItem* item = m_List.Item(slot);
  if (!item || slot < 1 || item->IsEmpty()) return;
  m_GoodsBox.RemoveItem(slot);
  TGoodsItem* held = Held();
  *held = *item;
  held->Slot = kHeld;
  item->Zero();  // its goods go with the cursor
  // Remembered so that a cancelled drag can return the item to the same slot.
  m_wPicked = static_cast<uint16_t>(slot);
  gc_Mouse.m_wDragItem = kHeld;
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindOf(held));
  // The box's id as the source is how TakeBackCarried recognises a drag that began here.
  gc_Mouse.m_nDragSource = static_cast<int32_t>(m_GoodsBox.m_dwId);
  SetCarriedPicture(gc_Mouse.m_nDragPic);
  Preview();
}

int GuiSmelt::TakeBackCarried() {
  // The id is tested first, since a drag source of 0 would otherwise match a box whose id is still
  // 0.
  if (!m_GoodsBox.m_dwId || static_cast<uint32_t>(gc_Mouse.m_nDragSource) != m_GoodsBox.m_dwId ||
      gc_Mouse.m_wDragItem != kHeld || Held()->IsEmpty())
    return 0;
  int slot = 0;
  if (TGoodsItem* own = m_List.Item(m_wPicked); own && m_wPicked >= 1 && own->IsEmpty()) {
    *own = *Held();
    own->Slot = m_wPicked;
    Held()->Zero();
    slot = m_wPicked;
  } else {
    // The old slot is filled again or none is remembered, so the list chooses a place; a result of
    // 0 or less ends the call with 0.
    slot = m_List.AddItem(Held());
  }
  if (slot <= 0) return 0;
  // When the box cannot take the item as it is laid out now, everything is placed afresh from the
  // list.
  if (!m_GoodsBox.AddItem(m_List.Item(slot))) RebuildBox();
  m_wPicked = 0;
  Preview();
  return 1;
}

void GuiSmelt::MoveItem(int cell, int slot) {
  // What is carried into the box is always the held slot's (the goods screen lifts into it).
  if (gc_Mouse.m_wDragItem != kHeld) return;
  if (DropOnList(m_GoodsBox, m_List, cell, slot).kind == TListDrop::kNone) return;
  // After a drop the remembered slot no longer belongs to what is carried, so a later
  // TakeBackCarried must let the list choose the place.
  m_wPicked = 0;
  Preview();
}

void GuiSmelt::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const bool box = msg->target == m_GoodsBox.m_dwId;
  switch (msg->message) {
    case 12:
      if (msg->p1 == 1 && !ItemCarried()) {
        // Closed before the purge, which empties the list: what lies in the box goes to the
        // ground first.
        Close();
        LeaveShopToPlay();
      }
      break;
    case 27:
      gc_GuiItemInfo.Close();
      break;
    case 28:
      if (m_MixTip.HitTest(static_cast<int>(msg->p1), static_cast<int>(msg->p2)) && !m_Preview.IsEmpty())
        gc_GuiItemInfo.ShowItem(&m_Preview, static_cast<int>(msg->p1), static_cast<int>(msg->p2), 0, 0, 0);
      break;
    case 100:
      if (box) Lift(static_cast<int>(msg->p1));
      break;
    case 101:
      if (box) MoveItem(static_cast<int>(msg->p1), static_cast<int>(msg->p2));
      break;
    case 103:
      if (box)
        if (const TGoodsItem* s = m_List.Item(static_cast<int>(msg->p1))) {
          int32_t x = 0, y = 0;
          gc_Mouse.GetPos(&x, &y);
          gc_GuiItemInfo.ShowItem(s, x, y, 0, 0, 0);
        }
      break;
    case 203:
      if (msg->target == m_SmeltBtn.m_dwId) Smelt();
      break;
    default:
      break;
  }
}

void GuiSmelt::PurgeImages() {
  // A closed panel keeps its list, and with it the items for which Close found no place.
  if (!m_bOpen) return;
  GuiPanel::PurgeImages();
  m_List.Clear();
  m_GoodsBox.Clear();
  m_MixTip.m_nImage = 0;
  ClearPreview();
}
