/*
 * Decides what happens when the carried item is dropped on a box that shows a goods list.
 * DropOnList finds the item's definition for its size, then tries an exchange with the slot under
 * the cursor, a free place, and last an exchange with the one item in the way. Box, list and mouse
 * state change together, and a refused drop returns kNone with the item still carried.
 */
#include "screens/shops/boxdrop.h"

#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "gui/controls/itembox.h"
#include "screens/goods/goodsshared.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;

TGoodsItem* Held() { return gc_Player.m_Goods.Item(kHeld); }

int KindOf(const TGoodsItem* item) {
  const TGoodsKind* d = DefinitionOf(item);
  return d ? d->Kind : 0;
}

void LetGo() {
  gc_Mouse.m_wDragItem = 0;
  gc_Mouse.m_nDragPic = 0;
  if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
}

// The carried record and list slot s change places; s is put down where the carried one went.
TListDrop Exchange(TvItemBox& b, TGoodsList& list, int x, int y, int s) {
  // The box lets go of slot s before the swap puts another record there; the kind and picture
  // below are read after it, from the newly carried record.
  b.RemoveItem(s);
  HoldBy(&b.m_bHeld);
  gc_Mouse.m_nDragSource = static_cast<int32_t>(b.m_dwId);
  gc_Mouse.m_wDragItem = kHeld;
  list.SwapWithRecord(s, Held());
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindOf(Held()));
  SetCarriedPicture(gc_GoodsKindList.GetIcon(Held()->KindSlot));
  if (!b.PlaceItem(x, y, list.Item(s))) b.AddItem(list.Item(s));
  gc_MsgQueue.Post(b.m_dwId, 104);
  return TListDrop{TListDrop::kExchanged, s, 0};
}

}  // namespace

TListDrop DropOnList(TvItemBox& b, TGoodsList& list, int cell, int slot) {
  int x, y;
  b.IndexToCell(cell, &x, &y);
  const int carried = gc_Mouse.m_wDragItem;
  const TGoodsKind* d = DefinitionOf(carried == kHeld ? Held() : list.Item(carried));
  if (!d) {
    LetGo();
    return {};
  }
  if (slot != 0) {
    // The area is tested as if slot were gone, so a second item under the carried one's width and
    // height refuses the exchange.
    if (!b.GetCell(x, y) || b.TestArea(x, y, d->Width, d->Height, slot) != 0 || !DefinitionOf(list.Item(slot)))
      return {};
    return Exchange(b, list, x, y, slot);
  }
  const int in = b.TestArea(x, y, d->Width, d->Height, 0);
  if (in == 0) {
    // A record from the held slot needs a list slot first; one already in the list keeps its
    // number. A result of 0 or less means no room, and nothing has changed yet.
    const int stored = carried == kHeld;
    const int placed = stored ? list.AddItem(Held()) : carried;
    if (placed <= 0) return {};
    if (!b.PlaceItem(x, y, list.Item(placed))) b.AddItem(list.Item(placed));
    b.m_bHeld = 0;
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    ClearCarried();
    gc_MsgQueue.Post(b.m_dwId, 105);
    return TListDrop{TListDrop::kPlaced, placed, stored};
  }
  if (in == -1 || in == 0xFFFF) return {};
  if (b.TestArea(x, y, d->Width, d->Height, in) != 0 || !DefinitionOf(list.Item(in))) return {};
  return Exchange(b, list, x, y, in);
}
