/*
 * Answers an item box's questions about goods, the shape of a record and the icon at a slot, from
 * the loaded goods kinds, through one shared stateless object.
 */
#include "screens/goods/goodsbox.h"

#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

class TKindGoods final : public TItemGoods {
 public:
  bool ShapeOf(const TGoodsItem* item, Shape& out) const override {
    const TGoodsKind* k = item ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
    if (!k || !k->IniFile[0]) return false;
    out = {item->Slot, k->Kind, k->Width, k->Height, k->Icon};
    return true;
  }
  // Icon 0 stands for slot 0, a slot past the count and an empty record.
  int IconIn(const TGoodsList& list, int slot) const override {
    const TGoodsItem* item = slot > 0 && slot < list.Count() ? list.Item(slot) : nullptr;
    return item && !item->IsEmpty() ? gc_GoodsKindList.GetIcon(item->KindSlot) : 0;
  }
};

}  // namespace

const TItemGoods& WorldItemGoods() {
  static const TKindGoods goods;
  return goods;
}
