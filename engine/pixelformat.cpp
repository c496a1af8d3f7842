/*
 * Switches between two constant mask-and-shift tables by pointer, so a reference taken before a
 * switch goes on describing the old layout.
 */
#include "engine/pixelformat.h"

namespace {
constexpr PixelLayout k565{0xF800, 0x07E0, 0x001F, 11, 5, 0, 6};
constexpr PixelLayout k555{0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5};
const PixelLayout* g_layout = &k565;
}  // namespace

const PixelLayout& ScreenPixelLayout() { return *g_layout; }
void SetScreenPixelLayout(bool is565) { g_layout = is565 ? &k565 : &k555; }
