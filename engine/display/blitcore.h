// Inside the sprite blitters: the bounded run decoder and the painters it drives. The decoder
// settles clipping once per frame and per row and hands each painter whole visible spans; the
// painters do the pixel work. Nothing here reads the display's globals, so the same code serves
// the public blitters, the outline's mask and the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/display/blit.h"
#include "platform/bytes.h"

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

// One row's runs from q (advanced past them). Spans that fall inside frame columns [c0, c1) go
// to the painter with their screen column (ox + frame column); with Draw false the row is only
// walked. False when the row is damaged or a painter refuses its span: drawing stops.
//
// Painters: Index(sx, indexBytes, n) for opaque pixels, Edge(sx, pairBytes, n) for edge pixels,
// Shade(sx, n) for shadow pixels; each returns false to stop.
template <Runs K, bool Draw, class P>
inline bool DecodeRow(const uint8_t*& q, const uint8_t* end, int32_t w, int32_t c0, int32_t c1, int64_t ox,
                      P& painter) {
  int32_t c = 0;
  // The visible part of the run [c, c + n) as (screen column, pixels before it, count); false
  // when none of it is visible.
  auto visible = [&](uint32_t n, int64_t& sx, int32_t& skip, int& len) {
    const int32_t a = std::max(c, c0), b = std::min(c + static_cast<int32_t>(n), c1);
    sx = ox + a, skip = a - c, len = b - a;
    return a < b;
  };
  int64_t sx;
  int32_t skip;
  int len;
  while (c < w) {
    const uint32_t room = static_cast<uint32_t>(w - c);
    if constexpr (K == Runs::Alpha) {
      if (end - q < 2) return false;
      const uint32_t h = plat::Le16(q);
      q += 2;
      const uint32_t n = h & 0x3FFF;
      if (h & 0x8000) {
        if (n > room) return false;
      } else if (h & 0x4000) {
        if (n > room || 2 * size_t{n} > static_cast<size_t>(end - q)) return false;
        if (Draw && visible(n, sx, skip, len) && !painter.Edge(sx, q + 2 * skip, len)) return false;
        q += 2 * n;
      } else {
        if (n > room || n > static_cast<size_t>(end - q)) return false;
        if (Draw && visible(n, sx, skip, len) && !painter.Index(sx, q + skip, len)) return false;
        q += n;
      }
      c += static_cast<int32_t>(n);
    } else {
      if (q >= end) return false;
      const uint32_t ctl = *q++;
      const uint32_t n = ctl & 0x7F;
      if (n > room) return false;
      if (ctl < 128) {
        if constexpr (K == Runs::Byte) {
          if (n > static_cast<size_t>(end - q)) return false;
          if (Draw && visible(n, sx, skip, len) && !painter.Index(sx, q + skip, len)) return false;
          q += n;
        } else {
          if (Draw && visible(n, sx, skip, len) && !painter.Shade(sx, len)) return false;
        }
      }
      c += static_cast<int32_t>(n);
    }
  }
  return true;
}

// Draws the frame with its top-left at screen (ox, oy), clipped to the target. The painter's
// Row(sy) is called before the spans of each visible row.
template <Runs K, class P>
inline void Decode(const Frame& f, int64_t ox, int64_t oy, const Target& t, P& painter) {
  const int64_t c0 = std::max<int64_t>(0, t.left - ox), c1 = std::min<int64_t>(f.width, t.right - ox);
  const int64_t r0 = std::max<int64_t>(0, t.top - oy), r1 = std::min<int64_t>(f.height, t.bottom - oy);
  if (c0 >= c1 || r0 >= r1) return;
  const uint8_t* q = f.runs;
  // Rows above the clip: each takes at least one control, so the data bounds this walk.
  for (int64_t r = 0; r < r0; ++r)
    if (!DecodeRow<K, false>(q, f.end, f.width, 0, 0, 0, painter)) return;
  for (int64_t r = r0; r < r1; ++r) {
    painter.Row(oy + r);
    if (!DecodeRow<K, true>(q, f.end, f.width, static_cast<int32_t>(c0), static_cast<int32_t>(c1), ox, painter))
      return;
  }
}

// Blends on pixels spread over 32 bits under a pair mask M: green in the upper half, red and
// blue in the lower, each with room above it.
inline uint32_t Spread(uint32_t p, uint32_t m) { return ((p << 16) | p) & m; }
inline uint16_t Fold(uint32_t t) { return static_cast<uint16_t>((t >> 16) | t); }

// Edge pixel: D + (S - D) * a / 32 with the masks of one format.
template <uint32_t G, uint32_t RB>
inline uint16_t EdgeBlend(uint16_t s, uint16_t d, uint32_t a) {
  constexpr uint32_t m = (G << 16) | RB;
  const uint32_t ss = ((s & G) << 16) | (s & RB), dd = ((d & G) << 16) | (d & RB);
  return Fold((dd + (((ss - dd) * a) >> 5)) & m);
}
// Global alpha: (S * a + D * (32 - a)) / 32.
inline uint16_t AlphaBlend(uint16_t s, uint16_t d, uint32_t a, uint32_t m) {
  return Fold(((Spread(s, m) * a + Spread(d, m) * (32 - a)) >> 5) & m);
}
// Shadow: D * k / 32.
inline uint16_t ShadeBlend(uint16_t d, uint32_t k, uint32_t m) { return Fold(((Spread(d, m) * k) >> 5) & m); }

// Base of the painters that write the target: the current row.
struct RowPainter {
  explicit RowPainter(const Target& t) : target(t) {}
  void Row(int64_t sy) {
    row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.pixels) + sy * target.pitch);
  }
  uint16_t* At(int64_t sx) const { return row + sx; }
  bool Index(int64_t, const uint8_t*, int) { return true; }
  bool Edge(int64_t, const uint8_t*, int) { return true; }
  bool Shade(int64_t, int) { return true; }
  const Target& target;
  uint16_t* row = nullptr;
};

// Adds the depth row to a painter.
struct DepthRow {
  DepthRow(const Depth& d, int32_t width) : depth(d), width(width) {}
  void Row(int64_t sy) { values = depth.values + int64_t{depth.rows[sy]} * width; }
  bool Passes(int64_t sx) const { return depth.depth >= static_cast<int32_t>(values[depth.columns[sx]]); }
  Depth depth;
  int32_t width;
  const uint16_t* values = nullptr;
};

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

// Opaque pixels through the palette where the depth test passes. Written without a branch:
// the test follows the map's objects, not a pattern the predictor learns.
inline void CopyIndicesTested(uint16_t* d, const uint8_t* idx, int n, const uint16_t* colours, const DepthRow& depth,
                              int64_t sx) {
  const uint16_t* columns = depth.depth.columns + sx;
  const uint16_t* values = depth.values;
  const int32_t z = depth.depth.depth;
  for (int i = 0; i < n; ++i) {
    const uint16_t s = colours[idx[i]];
    d[i] = z >= static_cast<int32_t>(values[columns[i]]) ? s : d[i];
  }
}

inline Palette16 Checked(Palette16 p) {
  if (!p.colours) p.count = 0;
  return p;
}

// Opaque pixels through the palette, no test.
inline bool CopyIndices(uint16_t* d, const uint8_t* idx, int n, const Palette16& pal) {
  if (!IndicesInRange(idx, n, pal.count)) return false;
  const uint16_t* colours = pal.colours;
  int i = 0;
  // Four pixels per store.
  for (; i + 4 <= n; i += 4) {
    const uint64_t v = uint64_t{colours[idx[i]]} | uint64_t{colours[idx[i + 1]]} << 16 |
                       uint64_t{colours[idx[i + 2]]} << 32 | uint64_t{colours[idx[i + 3]]} << 48;
    std::memcpy(d + i, &v, sizeof v);
  }
  for (; i < n; ++i) d[i] = colours[idx[i]];
  return true;
}

// The alpha-run members of one format: opaque through the palette, edge pixels blended with
// the format's masks; with Tested, both where the depth test passes and hidden edge pixels in
// the hidden colour when it is not 0.
template <uint32_t G, uint32_t RB>
struct AlphaRunsPainter : RowPainter {
  AlphaRunsPainter(const Target& t, Palette16 p) : RowPainter(t), pal(Checked(p)) {}
  bool Index(int64_t sx, const uint8_t* idx, int n) { return CopyIndices(At(sx), idx, n, pal); }
  bool Edge(int64_t sx, const uint8_t* pairs, int n) {
    if (!EdgeIndicesInRange(pairs, n, pal.count)) return false;
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i) d[i] = EdgeBlend<G, RB>(pal.colours[pairs[2 * i + 1]], d[i], pairs[2 * i]);
    return true;
  }
  Palette16 pal;
};

// Opaque pixels through the palette where the depth test passes.
struct DepthIndexPainter : RowPainter {
  DepthIndexPainter(const Context& c, const Depth& d, Palette16 p)
      : RowPainter(c.target), depth(d, c.screenWidth), pal(Checked(p)) {}
  void Row(int64_t sy) {
    RowPainter::Row(sy);
    depth.Row(sy);
  }
  bool Index(int64_t sx, const uint8_t* idx, int n) {
    if (!IndicesInRange(idx, n, pal.count)) return false;
    CopyIndicesTested(At(sx), idx, n, pal.colours, depth, sx);
    return true;
  }
  DepthRow depth;
  Palette16 pal;
};

template <uint32_t G, uint32_t RB>
struct AlphaRunsDepthPainter : DepthIndexPainter {
  AlphaRunsDepthPainter(const Context& c, const Depth& d, Palette16 p, uint16_t hidden)
      : DepthIndexPainter(c, d, p), hidden(hidden) {}
  bool Edge(int64_t sx, const uint8_t* pairs, int n) {
    if (!EdgeIndicesInRange(pairs, n, pal.count)) return false;
    uint16_t* d = At(sx);
    for (int i = 0; i < n; ++i) {
      if (depth.Passes(sx + i))
        d[i] = EdgeBlend<G, RB>(pal.colours[pairs[2 * i + 1]], d[i], pairs[2 * i]);
      else if (hidden)
        d[i] = hidden;
    }
    return true;
  }
  uint16_t hidden;
};

// The masks of the two formats' alpha-run members.
constexpr uint32_t kGreen565 = 0x07E0, kRedBlue565 = 0xF81F;
constexpr uint32_t kGreen555 = 0x03E0, kRedBlue555 = 0xFC1F;

template <uint32_t G, uint32_t RB>
inline void AlphaRuns(const Context& c, int x, int y, SpriteFrame frame, Palette16 palette) {
  Frame f;
  if (!ParseFrame(frame, f)) return;
  AlphaRunsPainter<G, RB> p(c.target, palette);
  Decode<Runs::Alpha>(f, x, y, c.target, p);
}

template <uint32_t G, uint32_t RB>
inline void AlphaRunsDepth(const Context& c, int x, int y, SpriteFrame frame, const Depth& depth, Palette16 palette,
                           uint16_t hidden) {
  Frame f;
  if (!HasDepth(depth) || !ParseFrame(frame, f)) return;
  AlphaRunsDepthPainter<G, RB> p(c, depth, palette, hidden);
  Decode<Runs::Alpha>(f, x, y, c.target, p);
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
