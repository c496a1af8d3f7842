// What Map::DrawTiles draws on a tile besides the objects, characters and flying objects. Tests
// may put recording calls in (nullptr restores the real ones).
#pragma once

#include <cstdint>

struct TMapTileArt {
  void (*goodsDraw)(int slot, int x, int y, int shade, int depth);      // TGoodsList::DrawItem
  void (*trapMarkerDraw)(int x, int y, int frame);                       // special image 6
  int (*trapMarkerNextFrame)(int frame, uint32_t* last);                 // TSpecialImage::NextFrame
};
void SetMapTileArtForTest(const TMapTileArt* art);
const TMapTileArt& MapTileArt();
