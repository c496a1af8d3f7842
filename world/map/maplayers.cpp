/*
 * Connects the engine's table of calls to the one global Map. Plain functions wrap its methods,
 * because the table is filled with functions that take no map object, and InstallMapLayers enters
 * them under start-up, scene and options. Calls made through the table then act on the shared Map.
 */
#include "world/map/maplayers.h"

#include "engine/shell/layers.h"
#include "world/map/map.h"

namespace {

int MapInit() { return Map.Init(); }
void MapFree() { Map.Free(); }
int ScrollX() { return Map.GetScrollX(); }
void DrawMap() { Map.Draw(); }
// Either pointer may be null when the caller wants only one of the sizes.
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
  // The conversion changes both values in place, so with one pointer missing nothing is done.
  if (x && y) Map.ToViewCenterOffset(*x, *y);
}
void SetBrightness(int v) { Map.SetBrightness(v); }
void SetSaturation(int v) { Map.SetSaturation(v); }
// A stored time of 65535 is reported as -1; other values pass unchanged.
int MapTime() { return Map.GetMapTime() == 65535 ? -1 : Map.GetMapTime(); }
void SetMapTime(int t) {
  Map.SetMapTime(t);
  // Read back from the map, so the previous time matches what it now holds and not the raw t.
  Map.SetPrevMapTime(Map.GetMapTime());
}
void SetTimeColor(int r, int g, int b) { Map.SetTimeColor(r, g, b); }

}  // namespace

void InstallMapLayers(TGameLayers& layers) {
  FillGameLayer(layers, layers.startup.mapInit, MapInit);
  FillGameLayer(layers, layers.startup.mapFree, MapFree);
  FillGameLayer(layers, layers.scene.scrollX, ScrollX);
  FillGameLayer(layers, layers.scene.drawMap, DrawMap);
  FillGameLayer(layers, layers.scene.mapSize, MapSize);
  FillGameLayer(layers, layers.scene.viewRect, ViewRect);
  FillGameLayer(layers, layers.scene.setViewRect, SetViewRect);
  FillGameLayer(layers, layers.scene.camera, Camera);
  FillGameLayer(layers, layers.scene.setCamera, SetCamera);
  FillGameLayer(layers, layers.scene.toViewCenterOffset, ToViewCenterOffset);
  FillGameLayer(layers, layers.options.setBrightness, SetBrightness);
  FillGameLayer(layers, layers.options.setSaturation, SetSaturation);
  FillGameLayer(layers, layers.options.mapTime, MapTime);
  FillGameLayer(layers, layers.options.setMapTime, SetMapTime);
  FillGameLayer(layers, layers.options.setTimeColor, SetTimeColor);
}
