// The engine's upward table filled whole, for the tests that run the engine (or a part of the
// game) without the game's own table: an engine test seam. Every start-up step succeeds and does
// nothing, the redraws draw nothing and report 1, the scene is the whole screen with no map, no
// scroll and the camera at 0, 0, the options change nothing (no map time, a skip target of 0),
// and every state's entry and frame does nothing, but for the two the game leaves empty (state
// 0's entry; state 4's frame, where the engine plays the movie).
//
// A test program that includes this header starts with this table; fixtures that fill entries
// of their own put it back with ResetGameLayers.
#pragma once

#include "engine/display/ddraw.h"
#include "engine/shell/layers.h"

namespace neutral_layers {

inline plat::Rect Screen() { return plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()}; }
inline void Nothing() {}
inline int Succeeds() { return 1; }
inline int NoScroll() { return 0; }
inline int DrawsNothing(int, int, int, int) { return 1; }
inline void NoLayer(int) {}
inline void ScreenRects(plat::Rect* full, plat::Rect* view) {
  if (full) *full = Screen();
  if (view) *view = Screen();
}
inline void NoMap(int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
}
inline void NoSetView(const plat::Rect&) {}
inline void NoCamera(int* x, int* y) {
  if (x) *x = 0;
  if (y) *y = 0;
}
inline void NoSetCamera(int, int) {}
inline void SameOffset(int*, int*) {}
inline void NoLevel(int) {}
inline int NoMapTime() { return -1; }
inline void NoTimeColor(int, int, int) {}
inline int NoSkip() { return 0; }
inline void NoSwitch(uint32_t) {}

}  // namespace neutral_layers

inline TGameLayers NeutralGameLayers() {
  using namespace neutral_layers;
  TGameLayers l{};
  l.startup = {Succeeds, Succeeds, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing};
  l.options = {NoLevel, NoLevel, NoMapTime, NoLevel, NoTimeColor, NoSkip, NoLevel, Nothing};
  l.game = {Nothing, Nothing, NoSwitch};
  for (int s = 0; s < GS_COUNT; ++s) l.states[s] = {s == GS_NEWGAME ? nullptr : Nothing, s == GS_MOVIE ? nullptr : Nothing};
  l.redraw = {DrawsNothing, DrawsNothing, NoLayer};
  l.scene = {NoScroll, ScreenRects, Nothing, Nothing, NoMap, Screen, NoSetView, NoCamera, NoSetCamera, SameOffset};
  return l;
}

inline void ResetGameLayers() { g_GameLayers = NeutralGameLayers(); }

inline const bool g_neutralLayersAtStart = (ResetGameLayers(), true);
