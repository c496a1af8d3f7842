#include "engine/shell/layers.h"

#include "engine/display/ddraw.h"

TGameLayers g_GameLayers{};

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
void SameOffset(int*, int*) {}

template <class F>
void Fill(F*& entry, F* fallback) {
  if (!entry) entry = fallback;
}

}  // namespace

TSceneHooks SceneHooks() {
  TSceneHooks s = g_GameLayers.scene;
  Fill(s.scrollX, NoScroll);
  Fill(s.playRects, ScreenRects);
  Fill(s.relight, Nothing);
  Fill(s.drawMap, Nothing);
  Fill(s.mapSize, NoMap);
  Fill(s.viewRect, Screen);
  Fill(s.setViewRect, NoSetView);
  Fill(s.camera, NoCamera);
  Fill(s.setCamera, NoSetCamera);
  Fill(s.toViewCenterOffset, SameOffset);
  return s;
}
