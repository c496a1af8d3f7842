// What the goods, equipment and shop screens share: the prices of repairs and purchases, the
// loaded definition of an item, the carried item's picture and hot spot, and the request ids of
// their yes/no questions.
#pragma once

#include <cstdint>

struct TGoodsItem;
struct TGoodsKind;

// A value worked out wide, held within 32 bits (at the limit it passes).
int32_t Clamp32(int64_t v);

// The item's loaded goods definition, or null (no item, an empty item, a slot never loaded).
const TGoodsKind* DefinitionOf(const TGoodsItem* item);
const TGoodsKind* DefinitionAt(int kindSlot);

// The repair price: ((SolidityMax - Solidity) x Cost) / SolidityMax, halved, each division
// truncating toward zero; 0 without an item or a definition slot, or with Solidity or SolidityMax
// 0, and never below 0 (more Solidity than its maximum needs no repair). Worked out wide: a
// result that does not fit 32 bits is held at its limit.
int32_t GetRepairPrice(const TGoodsItem* item);
// A shop's price of an item: Cost x buyPercent / 100, truncating, held within 32 bits.
int32_t PurchasePrice(const TGoodsItem* item, int32_t buyPercent);

// A right press (25) leaves the repair shape at once (the goods screen's reset), but the right
// click (102) that the same press sends an item box is read after it: that click sees the shape
// the press found. LeaveShapeOnRightPress keeps the shape and sets shape 0; ShapeOfRightClick,
// asked by a box's right click, gives the kept shape once, and the cursor's own shape when no
// press waits for its click (ForgetRightPress: none waits).
void LeaveShapeOnRightPress();
int ShapeOfRightClick();
void ForgetRightPress();

// The yes/no questions of the goods screens carry request ids of their own range, so that no
// screen takes another's answer (nor a control id): kind, then the screen's own index.
enum : uint32_t {
  kRequestBase = 0x52450000u,  // "RE"
  kRequestGoodsRepair = kRequestBase | 0x0100u,
  kRequestGoodsBuy = kRequestBase | 0x0200u,
  kRequestEquipRepair = kRequestBase | 0x0300u,
  kRequestEquipBuy = kRequestBase | 0x0400u,
  kRequestShopSell = kRequestBase | 0x0500u,
  kRequestIndexMask = 0x00FFu,
};
// The request id of a kind and an index (0 to 255).
constexpr uint32_t RequestId(uint32_t kind, int index) {
  return kind | (static_cast<uint32_t>(index) & kRequestIndexMask);
}
// 1 when id is of that kind; its index into *index.
int IsRequest(uint32_t id, uint32_t kind, int* index);

// The cursor carries the picture: hot spot at half its width and height (signed halving).
void SetCarriedPicture(int picture);
// The cursor lets go of what it carries, once the item is placed, used or gone: the engine's
// TMouse::CancelDrag (the picture, source, words and the held flags it links to, a drag put aside
// by a box) and the hot spot.
void ClearCarried();
// A drag that ends without a place for the item: what the held slot (98) carries goes back where
// it came from first, to the screen whose control it left (the shop's stock, the smelt box, its
// equipment slot, its bag slot and cells, its quick slot), else into a free bag slot that a goods
// box shows; then the cursor lets go. When no place takes it the item stays carried (0); else 1.
int CancelCarried();

// The cursor carries an item from the shop's goods box (BuySell), which a drop buys.
int CarriedFromShop();

// Message text n, "" when there is none.
const char* MessageText(int n);
// The yes/no box asks with a request id and "<price> <message text>", centred at the cursor.
void AskAtCursor(uint32_t request, int32_t price, int text);
// The cursor's carried-item link moves to held (set); the flag it pointed at before is cleared.
void HoldBy(uint32_t* held);

// The one repair that waits for its yes/no answer: the bag slot (0 none) and the request that
// asked for it; only that request's answer repairs or cancels it.
struct TPendingRepair {
  uint16_t slot = 0;
  uint32_t request = 0;
};
extern TPendingRepair g_PendingRepair;
// The repair of slot for price asked with the request id, at the cursor (message text 21).
void AskRepair(int slot, uint32_t request, int32_t price);
// What a screen's pick in the repair shape makes of the item it picked.
enum class RepairPick {
  kAsk,     // a piece the screen repairs
  kIgnore,  // nothing more happens; the shape stays
  kLeave,   // refused: the shape becomes 0
};
// A pick in the repair shape (cursor shape 3) of the item in slot: the source's held flag and the
// carried picture cleared, then by `pick`. kAsk: a repair price of 0 sets shape 0; a price above
// the player's money shows message text 14 and keeps the shape; else shape 0 and the repair asked
// with the request id (AskRepair).
void PickToRepair(int slot, RepairPick pick, uint32_t request);
// Yes to request: when it asked for the pending repair and the slot still holds its item, the
// money pays the price, the item is whole again, the shop shows the money and the repair sound
// plays; the slot repaired, else 0 (nothing changes). Either way a matching repair ends.
int ConfirmRepair(uint32_t request);
// No to request: the pending repair it asked for ends.
void CancelRepair(uint32_t request);
