#include "engine/shell/layers.h"

#include <cstdio>

#include "engine/shell/debuglog.h"

TGameLayers g_GameLayers{};

namespace {

template <class F>
void Need(bool& ok, F* entry, const char* name) {
  if (entry) return;
  DebugLog("Game layer %s missing !", name);
  ok = false;
}

}  // namespace

// Every entry is one function pointer: one more in the table needs its line here.
static_assert(sizeof(TGameLayers) == (33 + 2 * GS_COUNT) * sizeof(void (*)()));

int CheckGameLayers() {
  const TGameLayers& l = g_GameLayers;
  bool ok = true;
#define NEED(entry) Need(ok, l.entry, #entry)
  NEED(startup.mapInit);
  NEED(startup.startScript);
  NEED(startup.mapFree);
  NEED(startup.charactersFree);
  NEED(startup.hudInitAll);
  NEED(startup.littleMapInit);
  NEED(startup.panelsInitAll);
  NEED(startup.zBufferAllocScreen);
  NEED(startup.purgeScreenImages);
  NEED(options.setBrightness);
  NEED(options.setSaturation);
  NEED(options.mapTime);
  NEED(options.setMapTime);
  NEED(options.setTimeColor);
  NEED(options.skipTarget);
  NEED(options.setSkipTarget);
  NEED(options.refreshScreen);
  NEED(game.enter);
  NEED(game.loadEnemyBar);
  NEED(game.setDeveloperSwitch);
  NEED(redraw.mapRegion);
  NEED(redraw.titleRegion);
  NEED(redraw.mapLayer);
  NEED(scene.scrollX);
  NEED(scene.playRects);
  NEED(scene.relight);
  NEED(scene.drawMap);
  NEED(scene.mapSize);
  NEED(scene.viewRect);
  NEED(scene.setViewRect);
  NEED(scene.camera);
  NEED(scene.setCamera);
  NEED(scene.toViewCenterOffset);
#undef NEED
  for (int s = 0; s < GS_COUNT; ++s) {
    char name[32];
    if (s != GS_NEWGAME) {
      std::snprintf(name, sizeof name, "states[%d].enter", s);
      Need(ok, l.states[s].enter, name);
    }
    if (s != GS_MOVIE) {
      std::snprintf(name, sizeof name, "states[%d].frame", s);
      Need(ok, l.states[s].frame, name);
    }
  }
  return ok ? 1 : 0;
}
