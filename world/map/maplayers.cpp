#include "world/map/maplayers.h"

#include "engine/shell/layers.h"
#include "world/map/map.h"

namespace {

int MapInit() { return Map.Init(); }
void MapFree() { Map.Free(); }
int ScrollX() { return Map.GetScrollX(); }
void DrawMap() { Map.Draw(); }
void MapSize(int* width, int* height) {
  if (width) *width = Map.GetPixelWidth();
  if (height) *height = Map.GetPixelHeight();
}
plat::Rect ViewRect() { return Map.GetViewRect(); }
void SetViewRect(const plat::Rect& rect) { Map.SetViewRect(rect); }
void Camera(int* x, int* y) {
  if (x) *x = Map.GetCameraX();
  if (y) *y = Map.GetCameraY();
}
void SetCamera(int x, int y) { Map.SetCamera(x, y); }
void ToViewCenterOffset(int* x, int* y) {
  if (x && y) Map.ToViewCenterOffset(*x, *y);
}

}  // namespace

void InstallMapLayers(TGameLayers& layers) {
  layers.startup.mapInit = MapInit;
  layers.startup.mapFree = MapFree;
  TSceneHooks& s = layers.scene;
  s.scrollX = ScrollX;
  s.drawMap = DrawMap;
  s.mapSize = MapSize;
  s.viewRect = ViewRect;
  s.setViewRect = SetViewRect;
  s.camera = Camera;
  s.setCamera = SetCamera;
  s.toViewCenterOffset = ToViewCenterOffset;
}
