// A locked back buffer and a depth buffer of the screen's size for the sprite fuzz targets, with
// the blitters of the chosen pixel format.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"

inline void FuzzScreen(bool is565) {
  static std::vector<uint16_t> pixels(800 * 600), depth(800 * 600, 100), columns(800), rows(600);
  static const bool tables = [] {
    for (int i = 0; i < 800; ++i) columns[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < 600; ++i) rows[i] = static_cast<uint16_t>(i);
    return true;
  }();
  (void)tables;
  DirectDraw::g_pPixels = pixels.data();
  DirectDraw::g_lPitch = 800 * 2;
  DirectDraw::g_rcClip = plat::Rect{0, 0, 800, 600};
  g_DepthView = {depth.data(), columns.data(), rows.data()};
  SetScreenPixelLayout(is565);
  SelectBlitters(is565 ? 1 : 0);
  // The flickering variants draw from rand(): the same input gives the same colours.
  std::srand(1);
}

// Positions that draw wholly inside, across the top-left corner and across the bottom-right one.
constexpr int kFuzzPos[3][2] = {{400, 300}, {-12, -7}, {790, 596}};
