// The map's calls into its companions of the world layer that are not in the program yet: the map
// objects. Each does the least its owner would (a loader loads nothing, a finder finds nothing, a
// draw draws nothing) until the owner's class takes the call over.
#pragma once

#include <cstdint>

class TDataFile;

namespace mapcompanion {

// The map objects.
void ObjClear();                                // TObjSet::Clear
int ObjLoadFromMap(TDataFile* file, int count); // TObjSet::LoadFromMap
int ObjFindAt(int x, int y);                    // TObjSet::FindAt
int ObjBarrier(int slot);                       // TObj::GetBarrier of a slot (0 when not live)
void ObjDrawBottom(int slot);                   // TObjSet::DrawBottom
void ObjDrawTop(int slot);                      // TObjSet::DrawTop
void ObjDrawBottomAt(int x, int y);             // TObjSet::DrawBottomAt
void ObjDrawTopAt(int x, int y);                // TObjSet::DrawTopAt

}  // namespace mapcompanion

// What Map::DrawTiles draws on a tile besides the characters and flying objects. Tests may put
// recording calls in (nullptr restores the real ones).
struct TMapTileArt {
  void (*objDrawBottom)(int slot);
  void (*objDrawTop)(int slot);
  void (*objDrawBottomAt)(int x, int y);
  void (*objDrawTopAt)(int x, int y);
  void (*goodsDraw)(int slot, int x, int y, int shade, int depth);      // TGoodsList::DrawItem
  void (*trapMarkerDraw)(int x, int y, int frame);                       // special image 6
  int (*trapMarkerNextFrame)(int frame, uint32_t* last);                 // TSpecialImage::NextFrame
};
void SetMapTileArtForTest(const TMapTileArt* art);
const TMapTileArt& MapTileArt();
