#include "world/map/companions.h"

#include "engine/effects/effectimage.h"
#include "world/map/map.h"

namespace mapcompanion {

void ObjClear() {}
int ObjLoadFromMap(TDataFile*, int) { return 1; }
int ObjFindAt(int, int) { return 0; }
int ObjBarrier(int) { return 0; }
void ObjDrawBottom(int) {}
void ObjDrawTop(int) {}
void ObjDrawBottomAt(int, int) {}
void ObjDrawTopAt(int, int) {}

}  // namespace mapcompanion

namespace {

void DrawTrapMarker(int x, int y, int frame) {
  gc_SpecialImage.Draw(Map::kTrapMarkerImage, x, y, 0, frame, 65535);
}
int NextTrapMarkerFrame(int frame, uint32_t* last) {
  return gc_SpecialImage.NextFrame(Map::kTrapMarkerImage, frame, last);
}
void DrawLyingGoods(int slot, int x, int y, int shade, int depth) { Map.GetGoods().DrawItem(slot, x, y, shade, depth); }

const TMapTileArt kTileArt = {
    mapcompanion::ObjDrawBottom, mapcompanion::ObjDrawTop, mapcompanion::ObjDrawBottomAt,
    mapcompanion::ObjDrawTopAt,  DrawLyingGoods,           DrawTrapMarker,
    NextTrapMarkerFrame,
};
const TMapTileArt* g_art = &kTileArt;

}  // namespace

void SetMapTileArtForTest(const TMapTileArt* art) { g_art = art ? art : &kTileArt; }
const TMapTileArt& MapTileArt() { return *g_art; }
