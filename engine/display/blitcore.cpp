#include "engine/display/blitcore.h"

#include <algorithm>
#include <cstring>

namespace blitcore {
namespace {

// The frame's header, drawn at (x, y) or, for the members that add them, at (x + dx, y + dy).
template <Runs K, class P>
void Draw(const Context& c, int x, int y, SpriteFrame frame, bool offset, P& painter) {
  Frame f;
  if (!ParseFrame(frame, f)) return;
  const int64_t ox = int64_t{x} + (offset ? f.dx : 0), oy = int64_t{y} + (offset ? f.dy : 0);
  Decode<K>(f, ox, oy, c.target, painter);
}

struct SpritePainter : RowPainter {
  SpritePainter(const Target& t, Palette16 p) : RowPainter(t), pal(Checked(p)) {}
  bool Index(int64_t sx, const uint8_t* idx, int n) { return CopyIndices(At(sx), idx, n, pal); }
  Palette16 pal;
};

// Opaque pixels blended with the global alpha level; with a depth row, only where it passes.
template <bool Tested>
struct AlphaPainter : RowPainter {
  AlphaPainter(const Context& c, const Depth* d, Palette16 p)
      : RowPainter(c.target), depth(d ? *d : Depth{}, c.screenWidth), pal(Checked(p)), alpha(c.alpha),
        mask(c.pairMask) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    if constexpr (Tested) depth.Row(sy);
  }
  bool Index(int64_t sx, const uint8_t* idx, int n) {
    if (!IndicesInRange(idx, n, pal.count)) return false;
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i)
      if (!Tested || depth.Passes(sx + i)) d[i] = AlphaBlend(pal.colours[idx[i]], d[i], alpha, mask);
    return true;
  }
  DepthRow depth;
  Palette16 pal;
  uint32_t alpha, mask;
};

// Opaque pixels through the palette where the depth test passes; alpha-run edge pixels in the
// outline colour, untested, when it is not 0.
struct SpriteDepthPainter : DepthIndexPainter {
  SpriteDepthPainter(const Context& c, const Depth& d, Palette16 p, uint16_t outline = 0)
      : DepthIndexPainter(c, d, p), outline(outline) {}
  bool Edge(int64_t sx, const uint8_t*, int n) {
    if (outline) std::fill_n(At(sx), n, outline);
    return true;
  }
  uint16_t outline;
};

// Every covered pixel in one colour where the depth test passes; hidden edge pixels in the
// hidden colour when it is not 0. Index bytes are not read.
struct ColorPainter : RowPainter {
  ColorPainter(const Context& c, const Depth& d, uint16_t colour, uint16_t hidden)
      : RowPainter(c.target), depth(d, c.screenWidth), colour(colour), hidden(hidden) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  bool Index(int64_t sx, const uint8_t*, int n) {
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i)
      if (depth.Passes(sx + i)) d[i] = colour;
    return true;
  }
  bool Edge(int64_t sx, const uint8_t*, int n) {
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i) {
      if (depth.Passes(sx + i))
        d[i] = colour;
      else if (hidden)
        d[i] = hidden;
    }
    return true;
  }
  DepthRow depth;
  uint16_t colour, hidden;
};

struct ShadowPainter : RowPainter {
  using RowPainter::RowPainter;
  bool Shade(int64_t sx, int n) {
    std::memset(At(sx), 0, size_t(n) * 2);
    return true;
  }
};

struct ShadowDepthPainter : RowPainter {
  ShadowDepthPainter(const Context& c, const Depth& d)
      : RowPainter(c.target), depth(d, c.screenWidth), level(c.shadow), mask(c.pairMask) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  bool Shade(int64_t sx, int n) {
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i)
      if (depth.Passes(sx + i)) d[i] = ShadeBlend(d[i], level, mask);
    return true;
  }
  DepthRow depth;
  uint32_t level, mask;
};

}  // namespace

void Sprite(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  SpritePainter p(c.target, palette);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void SpriteAlpha(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  AlphaPainter<false> p(c, nullptr, palette);
  Draw<Runs::Byte>(c, x, y, frame, true, p);
}

void SpriteDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  if (!HasDepth(depth)) return;
  SpriteDepthPainter p(c, depth, palette);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void SpriteDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour) {
  if (!HasDepth(depth)) return;
  ColorPainter p(c, depth, colour, 0);
  Draw<Runs::Byte>(c, x, y, frame, false, p);
}

void Shadow(const Context& c, int x, int y, SpriteFrame frame) {
  ShadowPainter p(c.target);
  Draw<Runs::Shadow>(c, x, y, frame, true, p);
}

void ShadowDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth) {
  if (!HasDepth(depth)) return;
  ShadowDepthPainter p(c, depth);
  Draw<Runs::Shadow>(c, x, y, frame, true, p);
}

void AlphaRuns565(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  AlphaRuns<kGreen565, kRedBlue565>(c, x, y, frame, palette);
}

void AlphaRuns555(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  AlphaRuns<kGreen555, kRedBlue555>(c, x, y, frame, palette);
}

void AlphaRunsDepth565(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden) {
  AlphaRunsDepth<kGreen565, kRedBlue565>(c, x, y, frame, depth, palette, hidden);
}

void AlphaRunsDepth555(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                       uint16_t hidden) {
  AlphaRunsDepth<kGreen555, kRedBlue555>(c, x, y, frame, depth, palette, hidden);
}

void AlphaRunsDepthColor(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, uint16_t colour,
                         uint16_t hidden) {
  if (!HasDepth(depth)) return;
  ColorPainter p(c, depth, colour, hidden);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

void AlphaRunsDepthOutline(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                           uint16_t outline) {
  if (!HasDepth(depth)) return;
  SpriteDepthPainter p(c, depth, palette, outline);
  Draw<Runs::Alpha>(c, x, y, frame, false, p);
}

void AlphaRunsDepthAlpha(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette) {
  if (!HasDepth(depth)) return;
  AlphaPainter<true> p(c, &depth, palette);
  Draw<Runs::Alpha>(c, x, y, frame, true, p);
}

// ---- outline ----

namespace {

constexpr int64_t kOutlineMaskBytes = 160000;
uint8_t g_outlineMask[kOutlineMaskBytes];

// Fills the mask row by row: 1 for opaque pixels. A damaged frame leaves the rest uncovered.
struct MaskPainter {
  uint8_t* mask;
  int32_t width;
  uint8_t* row = nullptr;
  void Row(int64_t r) { row = mask + r * width; }
  bool Index(int64_t c, const uint8_t*, int n) {
    std::memset(row + c, 1, size_t(n));
    return true;
  }
  bool Edge(int64_t, const uint8_t*, int) { return true; }
  bool Shade(int64_t, int) { return true; }
};

}  // namespace

void SpriteOutline(const Context& c, int x, int y, SpriteFrame frame, uint16_t outline) {
  Frame f;
  if (!ParseFrame(frame, f)) return;
  const int64_t w = f.width, h = f.height;
  if (w * h > kOutlineMaskBytes) return;
  std::memset(g_outlineMask, 0, size_t(w * h));
  MaskPainter mp{g_outlineMask, f.width};
  Decode<Runs::Byte>(f, 0, 0, Target{nullptr, 0, 0, 0, f.width, f.height}, mp);

  // Bounding box of the covered pixels: rows [top, bottom], columns [left, right).
  int64_t top = -1, bottom = -1, left = w, right = 0;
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
  for (int64_t col = left; col <= right; ++col) {
    bool inside = false;
    for (int64_t r = top; r <= bottom + 1; ++r) {
      if (covered(col, r) != inside) {
        plot(col, inside ? r : r - 1);
        inside = !inside;
      }
    }
  }
}

}  // namespace blitcore
