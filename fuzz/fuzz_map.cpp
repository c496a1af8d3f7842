// Map files: the header checks, the tile data and object count as Map::Load reads them, then the
// grid helpers and the tile pass over whatever tiles the file gave.

#include <cstdint>

#include "fuzz/fuzz_root.h"
#include "platform/system.h"
#include "world/map/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    FuzzRoot();
    plat::SetTestTick(0);  // the load's closing pause only moves the test clock
    return Map.Init() == 1;
  }();
  if (!ready) return 0;
  FuzzFile("in.map", data, size);
  if (!Map.Load("in.map", 0)) return 0;
  const int w = Map.GetWidth(), h = Map.GetHeight();
  int blocked = 0;
  for (int y = -1; y <= h; y += 3)
    for (int x = -1; x <= w; x += 3) blocked += Map.GetBlock(x, y) + Map.TestPass(x, y, (x + y) & 7);
  blocked += Map.LineOfSight(0, 0, w - 1, h - 1) + Map.LineOfSight(w - 1, 0, 0, h - 1);
  for (int cy : {0, Map.GetPixelHeight() / 2, Map.GetPixelHeight()})
    for (int cx : {0, Map.GetPixelWidth() / 2, Map.GetPixelWidth()}) {
      Map.SetCamera(cx, cy);
      Map.DrawTiles();
    }
  TGoodsItem item{};
  item.KindSlot = 1;
  Map.DropGoodsNear(w / 2, h / 2, &item, blocked & 7);
  Map.GetGoods().ZeroAll();
  return 0;
}
