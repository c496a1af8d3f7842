// What the effects and the snapshots take from the map scene, which the map and the play screen
// own above the engine: they put their calls in here when they start. Until then there is no
// scroll, no map to draw and nothing to relight, and the play rectangles are the whole screen.
#pragma once

#include "platform/app.h"

struct TSceneHooks {
  int (*scrollX)();                                       // the map's scroll of this frame, x
  void (*playRects)(plat::Rect* full, plat::Rect* view);  // the play screen's two rectangles
  void (*relight)();                                      // the play screen's relight
  void (*drawMap)();                                      // the map scene into the locked back buffer
  void (*mapSize)(int* width, int* height);               // the map's size in pixels
  plat::Rect (*viewRect)();                               // the map's view rectangle
  void (*setViewRect)(const plat::Rect& rect);
  void (*camera)(int* x, int* y);
  void (*setCamera)(int x, int y);
};

// Every member must be set; null puts the defaults back.
void SetSceneHooks(const TSceneHooks* hooks);
const TSceneHooks& SceneHooks();
