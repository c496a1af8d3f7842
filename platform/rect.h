// A rectangle of pixels or of the screen: left and top inside, right and bottom just outside.
#pragma once

#include <cstdint>

namespace plat {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A rectangle of wide coordinates, each held to +-2^30 (far beyond any surface).
inline Rect HeldRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  constexpr int64_t kFar = int64_t{1} << 30;
  auto held = [](int64_t v) { return static_cast<int>(v < -kFar ? -kFar : v > kFar ? kFar : v); };
  return Rect{held(left), held(top), held(right), held(bottom)};
}

}  // namespace plat
