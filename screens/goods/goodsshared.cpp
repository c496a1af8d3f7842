/*
 * Prices goods and keeps the cursor state that the goods screens share: the carried picture, the
 * shape a right press found, and one repair waiting for an answer. A repair runs in two steps: the
 * pick checks the money, stores the slot with a request id and opens the question at the cursor;
 * the answer returns with that id and either repairs the item or drops the request. Prices are
 * multiplied in 64 bits and clamped on the way out.
 */
#include "screens/goods/goodsshared.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/input/mouse.h"
#include "gui/controls/art.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/guisound.h"
#include "screens/messages/message.h"
#include "screens/shops/buysell.h"
#include "screens/shops/smelt.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const TGoodsKind* DefinitionAt(int kindSlot) {
  const TGoodsKind* k = gc_GoodsKindList.Get(kindSlot);
  return k && k->IniFile[0] ? k : nullptr;
}

const TGoodsKind* DefinitionOf(const TGoodsItem* item) {
  return item && !item->IsEmpty() ? DefinitionAt(item->KindSlot) : nullptr;
}

int32_t GetRepairPrice(const TGoodsItem* item) {
  if (!item || item->KindSlot == 0 || item->Solidity == 0 || item->SolidityMax == 0) return 0;
  // SolidityMax is widened first, so neither the subtraction nor the product can overflow 32 bits.
  // With Cost 1000 and Solidity 30 of 100 the wear is 70 x 1000 / 100 = 700, and the price 350.
  const int64_t worn = (int64_t{item->SolidityMax} - item->Solidity) * item->Cost / item->SolidityMax;
  // A repair never pays the player.
  return worn < 0 ? 0 : Clamp32(worn / 2);
}

int32_t PurchasePrice(const TGoodsItem* item, int32_t buyPercent) {
  return item ? Clamp32(int64_t{item->Cost} * buyPercent / 100) : 0;
}

namespace {

// The shape the last right press found, until its right click reads it.
struct TRightPress {
  bool waiting = false;
  uint16_t shape = 0;
} g_RightPress;

}  // namespace

void LeaveShapeOnRightPress() {
  g_RightPress = TRightPress{true, gc_Mouse.m_wShape};
  gc_Mouse.m_wShape = 0;
}

int ShapeOfRightClick() {
  const int shape = g_RightPress.waiting ? g_RightPress.shape : gc_Mouse.m_wShape;
  g_RightPress = TRightPress{};
  return shape;
}

void ForgetRightPress() { g_RightPress = TRightPress{}; }

int IsRequest(uint32_t id, uint32_t kind, int* index) {
  // The low byte holds the index and the rest must match exactly: 0x52450205 is kRequestGoodsBuy
  // with index 5.
  if ((id & ~kRequestIndexMask) != kind) return 0;
  if (index) *index = static_cast<int>(id & kRequestIndexMask);
  return 1;
}

void SetCarriedPicture(int picture) {
  gc_Mouse.m_nDragPic = picture;
  gc_Mouse.m_sHotX = static_cast<int16_t>(GuiArt().RleWidth(picture) / 2);
  gc_Mouse.m_sHotY = static_cast<int16_t>(GuiArt().RleHeight(picture) / 2);
}

void ClearCarried() {
  gc_Mouse.CancelDrag();
  gc_Mouse.m_sHotX = gc_Mouse.m_sHotY = 0;
}

int CancelCarried() {
  const TGoodsItem* held = gc_Player.m_Goods.Item(TPlayer::kHeldSlot);
  if (gc_Mouse.m_wDragItem == TPlayer::kHeldSlot && held && !held->IsEmpty()) {
    // Its own screen first; the goods screen takes whatever is left into the bag.
    if (!gc_BuySell.TakeBackCarried() && !gc_GuiSmelt.TakeBackCarried() && !gc_Equip.TakeBackCarried() &&
        !gc_GuiGoods.TakeBackCarried())
      return 0;
  }
  // Reached once a screen has taken the item back, or when the drag is not of a filled held slot.
  ClearCarried();
  return 1;
}

int CarriedFromShop() {
  const uint32_t id = gc_BuySell.m_GoodsBox.m_dwId;
  // Without the test for 0, a box that has no id yet would match a drag source of 0.
  return id != 0 && gc_Mouse.m_nDragPic != 0 && static_cast<uint32_t>(gc_Mouse.m_nDragSource) == id;
}

const char* MessageText(int n) {
  const char* t = gc_MessageList.Get(static_cast<int16_t>(n));
  return t ? t : "";
}

void AskAtCursor(uint32_t request, int32_t price, int text) {
  char s[300];
  std::snprintf(s, sizeof(s), "%d %s", price, MessageText(text));
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  gc_GuiYesNo.Open(request, s);
  gc_GuiYesNo.CenterAt(x, y);
}

void HoldBy(uint32_t* held) {
  if (gc_Mouse.m_pDragHeld && gc_Mouse.m_pDragHeld != held) *gc_Mouse.m_pDragHeld = 0;
  *held = 1;
  gc_Mouse.m_pDragHeld = held;
}

TPendingRepair g_PendingRepair;

// Only one repair can wait: a later question overwrites the earlier one, whose answer is then
// ignored unless it carries the same request id.
void AskRepair(int slot, uint32_t request, int32_t price) {
  g_PendingRepair = TPendingRepair{static_cast<uint16_t>(slot), request};
  AskAtCursor(request, price, 21);
}

void PickToRepair(int slot, RepairPick pick, uint32_t request) {
  if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
  gc_Mouse.m_nDragPic = 0;
  if (pick == RepairPick::kIgnore) return;
  // kLeave goes on with price 0, so it skips the money test and the question and only resets the
  // shape.
  const int32_t price = pick == RepairPick::kAsk ? GetRepairPrice(gc_Player.m_Goods.Item(slot)) : 0;
  if (price != 0 && price > gc_Player.m_nMoney) {
    gc_GuiMessage.ShowLine(MessageText(14));
    return;
  }
  gc_Mouse.m_wShape = 0;
  if (price != 0) AskRepair(slot, request, price);
}

int ConfirmRepair(uint32_t request) {
  if (!g_PendingRepair.slot || g_PendingRepair.request != request) return 0;
  const int slot = g_PendingRepair.slot;
  g_PendingRepair = TPendingRepair{};
  TGoodsItem* item = gc_Player.m_Goods.Item(slot);
  if (!item || item->Slot == 0) return 0;
  // The price is worked out again from the item's present wear, so it must be taken before
  // Solidity is restored; afterwards it would be 0.
  gc_Player.m_nMoney -= GetRepairPrice(item);
  item->Solidity = item->SolidityMax;
  gc_BuySell.ShowMoney();
  gc_GuiSound.Play(GuiSound::kRepairGoods);
  return slot;
}

void CancelRepair(uint32_t request) {
  if (g_PendingRepair.request == request) g_PendingRepair = TPendingRepair{};
}
