// The screen's 16-bit pixel layout: 5-6-5 or 5-5-5, set by the display when it opens.
#pragma once

#include <cstdint>

struct PixelLayout {
  uint16_t redMask, greenMask, blueMask;
  int redShift, greenShift, blueShift;
  int greenBits;
};

const PixelLayout& ScreenPixelLayout();
void SetScreenPixelLayout(bool is565);
