// The item boxes of the screens, filled with the world's goods: TvItemBox with the goods kinds'
// sizes and icons (gc_GoodsKindList) as its TItemGoods.
#pragma once

#include "gui/controls/itembox.h"

// The goods kinds' answer for an item box.
const TItemGoods& WorldItemGoods();

class TvGoodsBox : public TvItemBox {
 public:
  TvGoodsBox() : TvItemBox(WorldItemGoods()) {}
};
