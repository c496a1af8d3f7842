/*
 * Holds the pointer to the scene's call table, falling back to defaults so that SceneHooks always
 * has something to return.
 */
#include "engine/effects/scenehooks.h"

#include "engine/display/ddraw.h"

namespace {

plat::Rect Screen() { return plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()}; }

int NoScroll() { return 0; }
void ScreenRects(plat::Rect* full, plat::Rect* view) {
  if (full) *full = Screen();
  if (view) *view = Screen();
}
void Nothing() {}
void NoMap(int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
}
void NoSetView(const plat::Rect&) {}
void NoCamera(int* x, int* y) {
  if (x) *x = 0;
  if (y) *y = 0;
}
void NoSetCamera(int, int) {}

// Filled by position, so the order must match TSceneHooks; the two Nothing entries are relight and
// drawMap.
const TSceneHooks kDefaults = {NoScroll, ScreenRects, Nothing, Nothing, NoMap, Screen, NoSetView, NoCamera, NoSetCamera};
const TSceneHooks* g_hooks = &kDefaults;

}  // namespace

// Keeps the pointer, not a copy: the table must outlive its use.
void SetSceneHooks(const TSceneHooks* hooks) { g_hooks = hooks ? hooks : &kDefaults; }
const TSceneHooks& SceneHooks() { return *g_hooks; }
