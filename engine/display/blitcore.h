// Inside the sprite blitters: the members on an explicit drawing context, and what their run
// decoder and painters (blitcore-inl.h, built once per instruction set) share. The decoder
// settles clipping once per frame and per row and hands each painter whole visible spans; the
// painters do the pixel work. Nothing here reads the display's globals, so the same code serves
// the public blitters, the outline's mask and the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/display/blit.h"
#include "platform/bytes.h"
#include "platform/pixelblend.h"

namespace blitcore {

using plat::Le32;

// The drawing target: pixel (x, y) is the 16-bit word at pixels + y * pitch bytes + 2x; only
// [left, right) x [top, bottom) is written.
struct Target {
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What the blends and the depth test read besides the frame.
struct Context {
  Target target;
  uint32_t pairMask = 0x07E0F81F;  // the screen's: 0x07E0F81F or 0x03E07C1F
  uint32_t alpha = 16;             // global alpha level
  uint32_t shadow = 16;            // shadow level
  int32_t screenWidth = 800;       // the depth buffer's row length
};

struct Depth {
  const uint16_t* values;
  const uint16_t* columns;
  const uint16_t* rows;
  int32_t depth;
};

// A depth buffer without its values or either index table draws nothing.
inline bool HasDepth(const Depth& d) { return d.values && d.columns && d.rows; }

constexpr uint32_t kFrameHeaderBytes = 20;

// A frame's header fields and the bounds of its run data.
struct Frame {
  int32_t width = 0, height = 0, dx = 0, dy = 0;
  const uint8_t* runs = nullptr;
  const uint8_t* end = nullptr;
};

// False for no data, a short header or a width or height below 1.
inline bool ParseFrame(SpriteFrame f, Frame& out) {
  if (!f.data || f.size < kFrameHeaderBytes) return false;
  out.width = static_cast<int32_t>(Le32(f.data + 4));
  out.height = static_cast<int32_t>(Le32(f.data + 8));
  out.dx = static_cast<int32_t>(Le32(f.data + 12));
  out.dy = static_cast<int32_t>(Le32(f.data + 16));
  out.runs = f.data + kFrameHeaderBytes;
  out.end = f.data + f.size;
  return out.width >= 1 && out.height >= 1;
}

enum class Runs { Byte, Shadow, Alpha };

// Whether any byte of w is at least c (1 to 255), all eight at once: below 129 a byte qualifies
// by its top bit or by its low seven bits reaching c; above, by both.
inline bool AnyByteAtLeast(uint64_t w, uint32_t c) {
  constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
  if (c <= 128) return ((((w | kHigh) - kOnes * c) | w) & kHigh) != 0;
  return (((w | kHigh) - kOnes * (c - 128)) & w & kHigh) != 0;
}

// Every index of a span below the palette's count, so the palette is never read past its end.
inline bool IndicesInRange(const uint8_t* idx, int n, uint32_t count) {
  if (count >= 256) return true;
  if (count == 0) return n <= 0;
  if (n < 8) {
    for (int i = 0; i < n; ++i)
      if (idx[i] >= count) return false;
    return true;
  }
  uint64_t w;
  for (int i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&w, idx + i, 8);
    if (AnyByteAtLeast(w, count)) return false;
  }
  std::memcpy(&w, idx + n - 8, 8);  // the last eight, overlapping
  return !AnyByteAtLeast(w, count);
}
// The same for the index bytes of edge pairs {alpha, index}.
inline bool EdgeIndicesInRange(const uint8_t* pairs, int n, uint32_t count) {
  if (count >= 256) return true;
  uint8_t top = 0;
  for (int i = 0; i < n; ++i) top = std::max(top, pairs[2 * i + 1]);
  return top < count;
}

inline Palette16 Checked(Palette16 p) {
  if (!p.colours) p.count = 0;
  return p;
}

// The masks of the two formats' alpha-run members.
using plat::pixel::kGreen555;
using plat::pixel::kGreen565;
using plat::pixel::kRedBlue555;
using plat::pixel::kRedBlue565;

// The edge blend of a format's masks.
template <uint32_t G>
constexpr plat::pixel::Blend EdgeOf(uint16_t colour, uint32_t alpha) {
  return G == kGreen565 ? plat::pixel::Edge565(colour, alpha) : plat::pixel::Edge555(colour, alpha);
}

// The members, on an explicit context (the public blitters pass the display's).
void Sprite(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette);
void SpriteAlpha(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette);
void SpriteDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette);
void SpriteDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour);
void Shadow(const Context& c, int x, int y, SpriteFrame frame);
void ShadowDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth);
void AlphaRuns565(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette);
void AlphaRuns555(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette);
void AlphaRunsDepth565(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden);
void AlphaRunsDepth555(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden);
void AlphaRunsDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour,
                         uint16_t hidden);
void AlphaRunsDepthOutline(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                           uint16_t outline);
void AlphaRunsDepthAlpha(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette);
void SpriteOutline(const Context& c, int x, int y, SpriteFrame frame, uint16_t outline);

}  // namespace blitcore
