// A rectangle of pixels or of the screen: left and top inside, right and bottom just outside.
#pragma once

#include <cstdint>

namespace plat {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace plat
