/*
 * Holds the one screen pixel layout, which readers get by const reference. Masks and channel
 * positions are stored in two separate steps, and the layout is consistent only after both;
 * SetScreenPixelLayout runs them together.
 */
#include "engine/display/pixelformat.h"

namespace {
PixelLayout g_layout;  // 5-6-5 until the display stores its own
}  // namespace

const PixelLayout& ScreenPixelLayout() { return g_layout; }

void SetScreenPixelLayout(bool is565) {
  if (is565) {
    StoreScreenMasks(16, 0xF800, 0x07E0, 0x001F);
    StoreScreenChannels(0xF800, 0x07E0, 0x001F);
  } else {
    StoreScreenMasks(16, 0x7C00, 0x03E0, 0x001F);
    StoreScreenChannels(0x7C00, 0x03E0, 0x001F);
  }
}

void StoreScreenMasks(uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue) {
  g_layout.bitCount = bitCount;
  g_layout.redMask = static_cast<uint16_t>(red);
  g_layout.greenMask = static_cast<uint16_t>(green);
  g_layout.blueMask = static_cast<uint16_t>(blue);
  g_layout.rgb16Mask = static_cast<uint16_t>(red | green | blue);
  // Red reaches bit 15 in 5-6-5 but stops at bit 14 in 5-5-5.
  g_layout.pairMask = (g_layout.rgb16Mask & 0x8000) ? 0x07E0F81Fu : 0x03E07C1Fu;
}

void StoreScreenChannels(uint32_t red, uint32_t green, uint32_t blue) {
  g_layout.redShift = LowestSetBit(red);
  g_layout.redBits = HighestSetBit(red) - g_layout.redShift + 1;
  g_layout.greenShift = LowestSetBit(green);
  // Counts from lowest to highest bit, so the mask must be contiguous: 0x07E0 gives 10 - 5 + 1 =
  // 6.
  g_layout.greenBits = HighestSetBit(green) - g_layout.greenShift + 1;
  g_layout.blueShift = LowestSetBit(blue);
  g_layout.blueBits = HighestSetBit(blue) - g_layout.blueShift + 1;
}

// The builtins are undefined for 0, hence the test.
int HighestSetBit(uint32_t mask) { return mask ? 31 - __builtin_clz(mask) : 0; }
int LowestSetBit(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }
