/*
 * Wraps calls on the little map, the depth buffer and the map background in plain functions and
 * enters them in the layer table, so that code holding just the table can reach them at start-up
 * and redraw.
 */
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
  FillGameLayer(layers, layers.startup.littleMapInit, LittleMapInit);
  FillGameLayer(layers, layers.startup.zBufferAllocScreen, ZBufferAllocScreen);
  FillGameLayer(layers, layers.redraw.mapRegion, MapRegion);
  FillGameLayer(layers, layers.redraw.mapLayer, RedrawMapResLayer);
}
