// The map's calls into its companions of the world layer that are not in the program yet: the map
// picture and its layers, the depth buffer, the little map and the map objects. Each does the
// least its owner would (a loader loads nothing and reports failure, a finder finds nothing, a
// draw draws nothing) until the owner's class takes the call over.
#pragma once

#include <cstdint>

class TDataFile;

namespace mapcompanion {

// The map picture and its layers.
int PictureLoad(const char* name);              // MapRes::LoadPicture
int LayerLoad(const char* name);                // MapRes::LoadLayer
void LayersScroll(int cameraX, int cameraY);    // MapRes::ScrollLayerObjects
void PictureFree();                             // MapRes::Free
void PictureSetTint(int r, int g, int b);       // MapRes::SetTint (0 to 31 each)
void PictureSetSaturation(int level);           // MapRes::SetSaturation
void PictureSetLight(int level);                // the picture's main light level
int PictureGetLight();
void PictureDraw(int cameraX, int cameraY);     // MapRes::DrawPicture
void LayersDraw();                              // MapRes::DrawLayerObjects

// The depth buffer.
int DepthLoad(const char* name);                // TZBuffer::Load
void DepthReset();                              // TZBuffer::Reset
void DepthFree();                               // TZBuffer::Free

// The little map.
int LittleMapLoadPicture(const char* name);     // LittleMap::LoadPicture
void LittleMapLoadSeen(const char* name);       // LittleMap::LoadSeen
void LittleMapSaveSeen();                       // LittleMap::SaveSeen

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
