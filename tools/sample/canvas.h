// A paletted picture drawn by code: index pixels, -1 transparent, with the few shapes the sample's
// sprites are made of.
#pragma once

#include <cstddef>
#include <vector>

namespace sample {

struct Canvas {
  int w, h;
  std::vector<int> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), -1) {}
  void Set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
  }
  int Get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y * w + x)] : -1; }
  void Rect(int x0, int y0, int x1, int y1, int c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Ellipse(double cx, double cy, double rx, double ry, int c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        if (u * u + v * v <= 1.0) Set(x, y, c);
      }
  }
  // A dark rim around every covered pixel that touches an empty one.
  void Outline(int c) {
    std::vector<int> out = px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Get(x, y) < 0 && (Get(x - 1, y) >= 0 || Get(x + 1, y) >= 0 || Get(x, y - 1) >= 0 || Get(x, y + 1) >= 0))
          out[static_cast<size_t>(y * w + x)] = c;
    px = out;
  }
};

}  // namespace sample
