// Goods lying on the current map, as the tests put them there.
#pragma once

#include <cstdint>

#include "world/goods/goodslist.h"
#include "world/map/map.h"

// Goods number id lying on tile (x, y): its slot in the map's goods list.
inline int LayGoods(int id, int x, int y) {
  const int slot = Map.GetGoods().Add(id, 0, 0);
  TGoodsItem* item = Map.GetGoods().Item(slot);
  item->MapX = x;
  item->MapY = y;
  Map.GetTile(x, y)->wGoods = static_cast<uint16_t>(slot);
  return slot;
}
