// The screen's 16-bit pixel layout: 5-6-5 or 5-5-5, stored by the display when it opens (its
// masks from the back buffer, the shifts and bit counts from the screen). Every 16-bit pixel
// routine, loader and the font library go by it. Until a display opens it is 5-6-5.
#pragma once

#include <cstdint>

struct PixelLayout {
  uint16_t redMask = 0xF800, greenMask = 0x07E0, blueMask = 0x001F;
  int redShift = 11, greenShift = 5, blueShift = 0;
  // The green bit count is the format code of the program: 6 is 5-6-5, 5 is 5-5-5.
  int greenBits = 6;
  int redBits = 5, blueBits = 5;
  uint32_t bitCount = 16;
  // red | green | blue: 0xFFFF means 5-6-5, anything else 5-5-5.
  uint16_t rgb16Mask = 0xFFFF;
  // One pixel spread over 32 bits ((p << 16) | p) keeps its channels under this mask.
  uint32_t pairMask = 0x07E0F81F;
};

const PixelLayout& ScreenPixelLayout();

// Sets the whole layout to 5-6-5 or 5-5-5 (tests, and a display of a known format).
void SetScreenPixelLayout(bool is565);

// The display's two steps: the bit count and masks of the back buffer (the 16-bit and pair masks
// follow from them), then the shift and bit count of each channel of the screen's masks.
void StoreScreenMasks(uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue);
void StoreScreenChannels(uint32_t red, uint32_t green, uint32_t blue);

// Bit index 0 to 31 of the highest and lowest set bit; 0 when the mask is 0.
int HighestSetBit(uint32_t mask);
int LowestSetBit(uint32_t mask);
