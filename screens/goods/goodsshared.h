// What the goods, equipment and shop screens share: the prices of repairs and purchases, the
// loaded definition of an item, the carried item's picture and hot spot, and the request ids of
// their yes/no questions.
#pragma once

#include <cstdint>

struct TGoodsItem;
struct TGoodsKind;

// The item's loaded goods definition, or null (no item, an empty item, a slot never loaded).
const TGoodsKind* DefinitionOf(const TGoodsItem* item);
const TGoodsKind* DefinitionAt(int kindSlot);

// The repair price: ((SolidityMax - Solidity) x Cost) / SolidityMax, halved, each division
// truncating toward zero; 0 without an item or a definition slot, or with Solidity or SolidityMax
// 0. Worked out wide: a result that does not fit 32 bits is held at its limit.
int32_t GetRepairPrice(const TGoodsItem* item);
// A shop's price of an item: Cost x buyPercent / 100, truncating, held within 32 bits.
int32_t PurchasePrice(const TGoodsItem* item, int32_t buyPercent);

// The yes/no questions of the goods screens carry request ids of their own range, so that no
// screen takes another's answer (nor a control id): kind, then the screen's own index.
enum : uint32_t {
  kRequestBase = 0x52450000u,  // "RE"
  kRequestGoodsRepair = kRequestBase | 0x0100u,
  kRequestGoodsBuy = kRequestBase | 0x0200u,
  kRequestEquipRepair = kRequestBase | 0x0300u,
  kRequestEquipBuy = kRequestBase | 0x0400u,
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
// The carried fields cleared (picture, slot, Kind, source, hot spot); the held link stays.
void ClearCarried();
