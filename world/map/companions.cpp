/*
 * Routes the drawing of lying goods and trap markers through one replaceable table of function
 * pointers, by default forwarding to the global map and special images.
 */
#include "world/map/companions.h"

#include "engine/effects/effectimage.h"
#include "world/map/map.h"

namespace {

void DrawTrapMarker(int x, int y, int frame) {
  gc_SpecialImage.Draw(Map::kTrapMarkerImage, x, y, 0, frame, 65535);
}
int NextTrapMarkerFrame(int frame, uint32_t* last) {
  return gc_SpecialImage.NextFrame(Map::kTrapMarkerImage, frame, last);
}
void DrawLyingGoods(int slot, int x, int y, int shade, int depth) { Map.GetGoods().DrawItem(slot, x, y, shade, depth); }

const TMapTileArt kTileArt = {DrawLyingGoods, DrawTrapMarker, NextTrapMarkerFrame};
const TMapTileArt* g_art = &kTileArt;

}  // namespace

// Only the pointer is kept, so the caller's table must outlive its use; null selects kTileArt,
// which keeps g_art dereferenceable.
void SetMapTileArtForTest(const TMapTileArt* art) { g_art = art ? art : &kTileArt; }
const TMapTileArt& MapTileArt() { return *g_art; }
