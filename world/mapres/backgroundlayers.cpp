#include "world/mapres/backgroundlayers.h"

#include "engine/shell/layers.h"
#include "world/littlemap/littlemap.h"
#include "world/mapres/mapres.h"
#include "world/zbuffer/zbuffer.h"

namespace {

void LittleMapInit() { LittleMap.Init(); }
void ZBufferAllocScreen() { gc_ZBuffer.AllocScreen(); }
int MapRegion(int x, int y, int width, int height) { return MapRes.DrawRegion(x, y, width, height); }

}  // namespace

void InstallBackgroundLayers(TGameLayers& layers) {
  layers.startup.littleMapInit = LittleMapInit;
  layers.startup.zBufferAllocScreen = ZBufferAllocScreen;
  layers.redraw.mapRegion = MapRegion;
  layers.redraw.mapLayer = RedrawMapResLayer;
}
