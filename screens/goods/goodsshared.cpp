#include "screens/goods/goodsshared.h"

#include <algorithm>
#include <limits>

#include "engine/input/mouse.h"
#include "gui/controls/art.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

const TGoodsKind* DefinitionAt(int kindSlot) {
  const TGoodsKind* k = gc_GoodsKindList.Get(kindSlot);
  return k && k->IniFile[0] ? k : nullptr;
}

const TGoodsKind* DefinitionOf(const TGoodsItem* item) {
  return item && !item->IsEmpty() ? DefinitionAt(item->KindSlot) : nullptr;
}

int32_t GetRepairPrice(const TGoodsItem* item) {
  if (!item || item->KindSlot == 0 || item->Solidity == 0 || item->SolidityMax == 0) return 0;
  const int64_t worn = (int64_t{item->SolidityMax} - item->Solidity) * item->Cost / item->SolidityMax;
  return Clamp32(worn / 2);
}

int32_t PurchasePrice(const TGoodsItem* item, int32_t buyPercent) {
  return item ? Clamp32(int64_t{item->Cost} * buyPercent / 100) : 0;
}

int IsRequest(uint32_t id, uint32_t kind, int* index) {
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
  gc_Mouse.m_nDragPic = 0;
  gc_Mouse.m_nDragSource = 0;
  gc_Mouse.m_wDragItem = 0;
  gc_Mouse.m_wDragKind = 0;
  gc_Mouse.m_sHotX = gc_Mouse.m_sHotY = 0;
}
