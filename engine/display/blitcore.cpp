/*
 * Sends sprite drawing to the code built for the processor at hand, and draws sprite outlines.
 * blitcore-inl.h is compiled into up to three namespaces, with GAME_BLIT_BYTES at 16, 32 and 64,
 * and each has a kMembers table of function pointers. A forwarding member asks Chosen() for a
 * table and passes its arguments on unchanged. SpriteOutline goes another way: it decodes the
 * frame with the base code into a shared byte mask, finds the box of covered pixels, then plots
 * the outline straight into the target.
 */
#include "engine/display/blitcore.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu.h"

#if GAME_HAS_LEVELS
#include <immintrin.h>
#endif

namespace blitcore {
namespace {

// The members of one instruction set, in the order of the header (the outline has one for all).
struct Members {
  // The pointer types come from the public declarations, so a signature changed in the header must
  // be matched in blitcore-inl.h.
  decltype(&Sprite) sprite;
  decltype(&SpriteAlpha) spriteAlpha;
  decltype(&SpriteDepth) spriteDepth;
  decltype(&SpriteDepthColor) spriteDepthColor;
  decltype(&Shadow) shadow;
  decltype(&ShadowDepth) shadowDepth;
  decltype(&AlphaRuns565) alphaRuns565;
  decltype(&AlphaRuns555) alphaRuns555;
  decltype(&AlphaRunsDepth565) alphaRunsDepth565;
  decltype(&AlphaRunsDepth555) alphaRunsDepth555;
  decltype(&AlphaRunsDepthColor) alphaRunsDepthColor;
  decltype(&AlphaRunsDepthOutline) alphaRunsDepthOutline;
  decltype(&AlphaRunsDepthAlpha) alphaRunsDepthAlpha;
};

namespace base {
// The include sits inside a namespace, so standard headers it relies on must already be included
// above, at global scope.
#define GAME_BLIT_BYTES 16
#include "engine/display/blitcore-inl.h"
#undef GAME_BLIT_BYTES
}  // namespace base

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#define GAME_BLIT_BYTES 32
#include "engine/display/blitcore-inl.h"
#undef GAME_BLIT_BYTES
}  // namespace avx2
GAME_LEVEL_REGION_END

GAME_LEVEL_REGION_AVX512
namespace avx512 {
#define GAME_BLIT_BYTES 64
#include "engine/display/blitcore-inl.h"
#undef GAME_BLIT_BYTES
}  // namespace avx512
// The regions end here so that Chosen() and the forwarding members, which run before a level is
// picked, stay outside them.
GAME_LEVEL_REGION_END
#endif

// The members of the best instruction set this processor runs.
const Members& Chosen() {
#if GAME_HAS_LEVELS
  switch (plat::cpu::Best()) {
    case plat::cpu::Level::Avx512: return avx512::kMembers;
    case plat::cpu::Level::Avx2: return avx2::kMembers;
    default: break;
  }
#endif
  // Reached for every other level, and in builds without GAME_HAS_LEVELS, where the two avx
  // namespaces do not exist.
  return base::kMembers;
}

}  // namespace

// The table is looked up once per call, so the choice adds no work per row or pixel.
void Sprite(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  Chosen().sprite(c, x, y, frame, palette);
}

void SpriteAlpha(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  Chosen().spriteAlpha(c, x, y, frame, palette);
}

void SpriteDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  Chosen().spriteDepth(c, x, y, frame, depth, palette);
}

void SpriteDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour) {
  Chosen().spriteDepthColor(c, x, y, frame, depth, colour);
}

void Shadow(const Context& c, int x, int y, SpriteFrame frame) { Chosen().shadow(c, x, y, frame); }

void ShadowDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth) {
  Chosen().shadowDepth(c, x, y, frame, depth);
}

// Chosen() settles only the instruction set; the pixel format is settled by whether the caller
// names the 565 or the 555 member.
void AlphaRuns565(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  Chosen().alphaRuns565(c, x, y, frame, palette);
}

void AlphaRuns555(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  Chosen().alphaRuns555(c, x, y, frame, palette);
}

void AlphaRunsDepth565(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden) {
  Chosen().alphaRunsDepth565(c, x, y, frame, depth, palette, hidden);
}

void AlphaRunsDepth555(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden) {
  Chosen().alphaRunsDepth555(c, x, y, frame, depth, palette, hidden);
}

void AlphaRunsDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour,
                         uint16_t hidden) {
  Chosen().alphaRunsDepthColor(c, x, y, frame, depth, colour, hidden);
}

void AlphaRunsDepthOutline(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                           uint16_t outline) {
  Chosen().alphaRunsDepthOutline(c, x, y, frame, depth, palette, outline);
}

void AlphaRunsDepthAlpha(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  Chosen().alphaRunsDepthAlpha(c, x, y, frame, depth, palette);
}

// ---- outline ----

namespace {

// One byte per pixel: a frame of 400 x 400 just fits, while 401 x 400 gets no outline.
constexpr int64_t kOutlineMaskBytes = 160000;
// Shared by all calls, so two outlines must not be drawn at the same time.
uint8_t g_outlineMask[kOutlineMaskBytes];

// Fills the mask row by row: 1 for opaque pixels. A damaged frame leaves the rest uncovered.
struct MaskPainter {
  uint8_t* mask;
  int32_t width;
  uint8_t* row = nullptr;
  void Row(int64_t r) { row = mask + r * width; }
  // The span is not checked here: it stays inside the row because Decode is given the frame's own
  // rectangle to clip to.
  bool Index(int64_t c, const uint8_t*, int n) {
    std::memset(row + c, 1, size_t(n));
    return true;
  }
  // Edge and shade spans leave the mask at 0, so the outline follows the opaque pixels only.
  bool Edge(int64_t, const uint8_t*, int) { return true; }
  bool Shade(int64_t, int) { return true; }
  void Ahead(int64_t, int64_t) {}
  void Columns(int64_t, int64_t) {}
};

}  // namespace

void SpriteOutline(const Context& c, int x, int y, SpriteFrame frame, uint16_t outline) {
  Frame f;
  if (!ParseFrame(frame, f)) return;
  const int64_t w = f.width, h = f.height;
  // Both factors are 64-bit, so the product cannot overflow before it is compared.
  if (w * h > kOutlineMaskBytes) return;
  std::memset(g_outlineMask, 0, size_t(w * h));
  MaskPainter mp{g_outlineMask, f.width};
  // The target needs no pixels, since the painter writes to the mask.
  base::Decode<Runs::Byte>(f, 0, 0, Target{nullptr, 0, 0, 0, f.width, f.height}, mp);

  // Bounding box of the covered pixels: rows [top, bottom], columns [left, right).
  int64_t top = -1, bottom = -1, left = w, right = 0;
  // bottom is inclusive but right is exclusive: opaque columns 3 to 5 give left 3 and right 6.
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* row = g_outlineMask + r * w;
    for (int64_t col = 0; col < w; ++col) {
      if (!row[col]) continue;
      if (top < 0) top = r;
      bottom = r;
      left = std::min(left, col);
      right = std::max(right, col + 1);
    }
  }
  if (top < 0) return;

  // Anything outside the frame counts as uncovered, so a shape touching the frame's edge is still
  // closed there, with plots at column -1 or w. The bounds are tested before the mask is read.
  auto covered = [&](int64_t col, int64_t r) {
    return col >= 0 && col < w && r >= 0 && r < h && g_outlineMask[r * w + col];
  };
  const Target& t = c.target;
  auto plot = [&](int64_t col, int64_t r) {
    const int64_t px = x + col, py = y + r;
    if (px >= t.left && px < t.right && py >= t.top && py < t.bottom)
      *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels) + py * t.pitch + px * 2) = outline;
  };
  // Entering the shape plots the pixel before it, leaving plots the first one after it.
  for (int64_t r = top; r <= bottom; ++r) {
    bool inside = false;
    for (int64_t col = left; col <= right + 1; ++col) {
      if (covered(col, r) != inside) {
        plot(inside ? col : col - 1, r);
        inside = !inside;
      }
    }
  }
  // The same scan down the columns adds the pixels above and below. A lone pixel at (5, 5) gets
  // (4, 5) and (6, 5) from the rows, (5, 4) and (5, 6) from the columns, and nothing on the
  // diagonals.
  for (int64_t col = left; col <= right; ++col) {
    bool inside = false;
    // Runs one row past the inclusive bottom, so a shape that ends there is still left and its
    // lower pixel plotted.
    for (int64_t r = top; r <= bottom + 1; ++r) {
      if (covered(col, r) != inside) {
        plot(col, inside ? r : r - 1);
        inside = !inside;
      }
    }
  }
}

}  // namespace blitcore
