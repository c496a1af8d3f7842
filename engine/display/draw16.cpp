/*
 * Draws straight into the 16-bit pixels at g_pPixels and limits its drawing to g_rcClip. Frames
 * and filled rectangles are built from the line routines, while both block copies share one helper
 * that clips the block and hands over its visible rows. Colour packing, the choice of blitters and
 * the scaled copy read ScreenPixelLayout when called, so the layout has to be stored before they
 * can match the screen. The blitter table and the two levels are shared globals that are set here
 * but not used by these drawing routines.
 */
#include "engine/display/draw16.h"

#include <algorithm>
#include <cstring>

#include "engine/display/blit.h"
#include "engine/display/ddraw.h"
#include "engine/display/pixelformat.h"

using DirectDraw::g_lPitch;
using DirectDraw::g_pPixels;
using DirectDraw::g_rcClip;

namespace {

constexpr BlitterTable k565Blitters{BltAlphaRuns565, BltAlphaRunsDepth565};
constexpr BlitterTable k555Blitters{BltAlphaRuns555, BltAlphaRunsDepth555};

// g_lPitch counts bytes, so the row step is made on a byte pointer and only x counts pixels. With
// a pitch of 1600, pixel (3, 2) lies 2 * 1600 + 3 * 2 = 3206 bytes past base.
inline uint16_t* PixelAt(uint16_t* base, int x, int y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + ptrdiff_t{y} * g_lPitch) + x;
}

// The part of [a, a + n) that lies in [lo, hi): the first index and the count (count <= 0: none).
struct Span {
  long long skip, first, count;
};
// Works in long long so that a + n cannot overflow for int arguments. For a = -5, n = 20 and the
// range 0 to 10, it gives skip 5, first 0 and count 10.
Span ClipSpan(long long a, long long n, long long lo, long long hi) {
  long long first = std::max(a, lo), last = std::min(a + n, hi);
  return Span{first - a, first, last - first};
}

}  // namespace

BlitterTable g_Blitters = k565Blitters;
uint32_t g_dwAlphaLevel = 16;
int32_t g_nShadowLevel = 16;

uint16_t MakeColor16(int r, int g, int b) {
  r &= 0xFF;
  g &= 0xFF;
  b &= 0xFF;
  // The masks drop the low bits a channel has no room for. (255, 128, 0) becomes 0xF800 | 0x0400 =
  // 0xFC00 here, and 0x7C00 | 0x0200 = 0x7E00 in the 5-5-5 line below.
  if (ScreenPixelLayout().rgb16Mask == 0xFFFF) return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
  return static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}

void SelectBlitters(int is565) {
  if (is565 == 1) g_Blitters = k565Blitters;
  else if (is565 == 0) g_Blitters = k555Blitters;
}

void SelectBlitMode() {
  const int bits = ScreenPixelLayout().greenBits;
  if (bits == 5) SelectBlitters(0);
  else if (bits == 6) SelectBlitters(1);
}

void SetAlphaLevel(int n) {
  // The unsigned cast turns a negative n into a huge number, so one comparison rejects both ends
  // of the range.
  if (static_cast<uint32_t>(n) <= 32u) g_dwAlphaLevel = static_cast<uint32_t>(n);
}

void SetShadowLevel(int k) { g_nShadowLevel = k; }

void PutPixel16(int x, int y, uint16_t colour) {
  if (g_pPixels && x >= g_rcClip.left && x < g_rcClip.right && y >= g_rcClip.top && y < g_rcClip.bottom)
    *PixelAt(g_pPixels, x, y) = colour;
}

void GetPixel16(int x, int y, uint16_t* out) {
  if (g_pPixels && x >= g_rcClip.left && x < g_rcClip.right && y >= g_rcClip.top && y < g_rcClip.bottom)
    *out = *PixelAt(g_pPixels, x, y);
}

void DrawHLine(int x0, int x1, int y, uint16_t colour) {
  if (!g_pPixels || y < g_rcClip.top || y >= g_rcClip.bottom) return;
  // The pixels PutPixel16 would write, as one span.
  const int lo = std::max(std::min(x0, x1), g_rcClip.left), hi = std::min(std::max(x0, x1), g_rcClip.right - 1);
  // A line wholly beside the clip rectangle gives lo > hi, and std::fill must not be handed a
  // reversed range.
  if (lo > hi) return;
  uint16_t* row = PixelAt(g_pPixels, 0, y);
  std::fill(row + lo, row + hi + 1, colour);
}

void DrawVLine(int x, int y0, int y1, uint16_t colour) {
  if (!g_pPixels || x < g_rcClip.left || x >= g_rcClip.right) return;
  const int lo = std::max(std::min(y0, y1), g_rcClip.top), hi = std::min(std::max(y0, y1), g_rcClip.bottom - 1);
  for (int y = lo; y <= hi; ++y) *PixelAt(g_pPixels, x, y) = colour;
}

void DrawRectFrame(const plat::Rect& r, uint16_t colour) {
  DrawHLine(r.left, r.right, r.top, colour);
  DrawHLine(r.left, r.right, r.bottom, colour);
  DrawVLine(r.left, r.top, r.bottom, colour);
  DrawVLine(r.right, r.top, r.bottom, colour);
}

void DrawFilledRect(const plat::Rect& r, uint16_t colour) {
  // Reversed rows draw nothing, but a reversed left and right still fill, because DrawHLine puts
  // its ends in order.
  if (r.top > r.bottom) return;
  // Rows outside the clip rectangle draw nothing, so only the visible ones are walked.
  const int top = std::max(r.top, g_rcClip.top), bottom = std::min(r.bottom, g_rcClip.bottom - 1);
  for (int y = top; y <= bottom; ++y) DrawHLine(r.left, r.right, y, colour);
}

void Convert555To565(int width, int height, uint16_t* pixels) {
  if (!pixels || width <= 0 || height <= 0) return;
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i) {
    uint16_t p = pixels[i];
    // Red and green move up together while blue stays; the cast drops a set bit 15. 0x7FFF becomes
    // 0xFFC0 | 0x1F = 0xFFDF.
    pixels[i] = static_cast<uint16_t>(((p >> 5) << 6) | (p & 0x1F));
  }
}

void Convert565To555(int width, int height, uint16_t* pixels) {
  if (!pixels || width <= 0 || height <= 0) return;
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i) {
    uint16_t p = pixels[i];
    // Shifting right by 6 discards the low green bit along with blue, which is then put back from
    // p. 0xFFDF becomes 0x7FFF again.
    pixels[i] = static_cast<uint16_t>(((p >> 6) << 5) | (p & 0x1F));
  }
}

namespace {

// The visible part of a block at (x, y): per row, copy (source row, destination row, count).
template <typename RowFn>
void ForClippedBlock(int x, int y, int width, int height, const uint16_t* source, uint16_t* dest, RowFn row) {
  if (!source || !dest || width < 1 || height < 1) return;
  Span cols = ClipSpan(x, width, g_rcClip.left, g_rcClip.right);
  Span rows = ClipSpan(y, height, g_rcClip.top, g_rcClip.bottom);
  if (cols.count <= 0 || rows.count <= 0) return;
  for (long long r = 0; r < rows.count; ++r) {
    // Source rows stay width pixels apart however much is clipped. With x = -2, width 8 and the
    // clip starting at 0, the second row is read from source[8 + 2].
    const uint16_t* s = source + (rows.skip + r) * width + cols.skip;
    uint16_t* d = PixelAt(dest, static_cast<int>(cols.first), static_cast<int>(rows.first + r));
    row(d, s, static_cast<int>(cols.count));
  }
}

}  // namespace

void CopyBlock16(int x, int y, int width, int height, const uint16_t* source) {
  ForClippedBlock(x, y, width, height, source, g_pPixels,
                  [](uint16_t* d, const uint16_t* s, int n) { std::memcpy(d, s, size_t(n) * 2); });
}

void CopyBlock16Scaled(int x, int y, int width, int height, const uint16_t* source, int k, uint16_t* destination) {
  const uint32_t m = ScreenPixelLayout().pairMask;
  const uint32_t kk = static_cast<uint32_t>(k);
  ForClippedBlock(x, y, width, height, source, destination ? destination : g_pPixels,
                  [m, kk](uint16_t* d, const uint16_t* s, int n) {
                    for (int i = 0; i < n; ++i) {
                      uint32_t p = s[i];
                      // Under the pair mask green sits in the upper half and red and blue in the
                      // lower, with gaps that take the carry of the multiplication, so one product
                      // scales all three. kk must not exceed 32, or the top channel overflows 32
                      // bits. For 5-6-5 white and kk = 16, 0x07E0F81F becomes 0x03E0780F after the
                      // shift and mask.
                      uint32_t t = ((((p << 16) | p) & m) * kk >> 5) & m;
                      // Folds green back between red and blue; 0x03E0780F gives 0x7BEF, and the
                      // cast drops the upper half.
                      d[i] = static_cast<uint16_t>((t >> 16) | t);
                    }
                  });
}
