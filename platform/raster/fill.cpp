// The pixel filler: scanlines of one screen triangle, flat colour or texel x colour, written or
// added with saturation, in 5-6-5 or 5-5-5.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <cstring>

#include "platform/cpu.h"
#include "platform/raster/raster-internal.h"

namespace plat::raster::detail {

namespace {

// One 16-bit pixel spread over 32 bits, (p | p << 16) & pair mask: its three channels lie apart
// with room above each, so they scale, add and saturate in one word.
template <bool k565>
struct Spread {
  static constexpr uint32_t kPair = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
  // The bit just above each channel: blue, red, green.
  static constexpr uint32_t kCarries = k565 ? 0x08010020u : 0x04008020u;
  static uint32_t Of(uint32_t p) { return (p | p << 16) & kPair; }
  static uint16_t Fold(uint32_t s) { return static_cast<uint16_t>(s | s >> 16); }
  // a + b with every channel limited to its maximum: a carry c fills the channel below it with
  // c - (c >> 5), five bits; 5-6-5 green has a sixth.
  static uint32_t AddSaturated(uint32_t a, uint32_t b) {
    const uint32_t s = a + b, c = s & kCarries;
    uint32_t fill = c - (c >> 5);
    if constexpr (k565) fill |= (c >> 6) & (1u << 21);
    return (s | fill) & kPair;
  }
  // (a x (32 - f) + b x f) / 32 per channel, f from 0 to 32, written as (32a + (b - a) f) / 32:
  // the same word with one product.
  static uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) { return (((a << 5) + (b - a) * f) >> 5) & kPair; }
};

int Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// A native channel of bits bits, spread over 0..255, times an 8-bit colour, plus specular, back
// to bits bits.
void FillTable(uint8_t* table, int bits, int colour, int specular) {
  const int scale = colour + (colour >> 7);  // 0..256
  for (int n = 0; n < (1 << bits); ++n) {
    const int i = n << (8 - bits);
    const int texel = i + (i >> bits);
    table[n] = static_cast<uint8_t>(std::min((texel * scale >> 8) + specular, 255) >> (8 - bits));
  }
}

// The colour and specular channels that reach the target (none when the source factor is Zero).
struct Source {
  int c[3], s[3];  // red, green, blue
  explicit Source(const FillParams& fp) {
    const bool spec = fp.specularEnable && !fp.sourceZero;
    for (int i = 0; i < 3; ++i) {
      c[i] = fp.sourceZero ? 0 : Channel(fp.color, 16 - 8 * i);
      s[i] = spec ? Channel(fp.specular, 16 - 8 * i) : 0;
    }
  }
};

using Plane = TexPlane;

// Blocks a run of a span's ends covers.
constexpr int kEndsPerRun = 64;

namespace base {
#include "platform/raster/ends-inl.h"
}  // namespace base

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#include "platform/raster/ends-inl.h"
}  // namespace avx2
GAME_LEVEL_REGION_END
#endif

// Texture addressing: 16.16 texel coordinates kept inside [0, size << 16).
struct Wrap {
  int32_t size;   // texels
  int32_t fixed;  // size << 16
  // t modulo size, in [0, size).
  double Turn(double t) const {
    if (!std::isfinite(t)) return 0;
    const double m = t - std::floor(t / size) * size;
    return m >= 0 && m < size ? m : 0;
  }
  int32_t Reduce(double t) const {
    const int32_t v = static_cast<int32_t>(Turn(t) * 65536.0);
    return v < fixed ? v : 0;
  }
  // A step of d texels, as a signed 16.16 step of less than one turn.
  int32_t StepOf(double d) const {
    if (!std::isfinite(d)) return 0;
    const double m = d - std::trunc(d / size) * size;
    return static_cast<int32_t>(m * 65536.0) % fixed;
  }
  void Step(int32_t& v, int32_t d) const {
    v += d;
    if (v >= fixed)
      v -= fixed;
    else if (v < 0)
      v += fixed;
  }
  uint32_t Next(uint32_t t) const { return t + 1 == uint32_t(size) ? 0 : t + 1; }
};

template <bool k565, bool kLinear, bool kAdd, bool kKey, bool kPow2>
uint64_t TexturedSpans(const FillParams& fp, const Plane& iw, const Plane& uw, const Plane& vw, const Span* spans,
                       int count) {
  using S = Spread<k565>;
  const BakedTexture& tex = *fp.baked;
  const uint32_t* texels = tex.texels.data();
  const int width = tex.width, height = tex.height;
  const Wrap wu{width, width << 16}, wv{height, height << 16};
  const uint32_t wmask = uint32_t(width - 1), hmask = uint32_t(height - 1);
  const float offset = kLinear ? 0.5f : 0.0f;  // texel centres
  uint64_t drawn = 0;
  constexpr int kStep = kTexStep;
  // Power-of-two textures go through the wide texel loop where the processor has one: a whole
  // span there; on the baseline the blocks' ends are found here, their coordinates and pixels
  // there.
  const TexSpanFn whole = kPow2 ? ChooseTexSpans(k565, kLinear, kAdd, kKey) : nullptr;
  const TexBlocksFn wide =
      kPow2 && !whole ? ChooseTexBlocks(k565, kLinear, kAdd, kKey, !tex.channels.empty()) : nullptr;
  // Added, a block whose texels add nothing is left out whole.
  const size_t pitch = tex.pitch;
  const TexTexture texture{texels,
                           wmask,
                           hmask,
                           std::countr_zero(uint32_t(width)),
                           kAdd && tex.addedHolds && !tex.added.empty() ? tex.added.data() : nullptr,
                           tex.wrapped ? texels : nullptr,
                           pitch,
                           tex.channels.empty() ? nullptr : tex.channels.data()};
  constexpr int kBlocks = kEndsPerRun;
  // The texel coordinates at the blocks' ends, a run of them at a time, by the widest loop the
  // processor has (the same coordinates at every level).
#if GAME_HAS_LEVELS
  const bool wideEnds = !PerPixel() && cpu::Best() >= cpu::Level::Avx2;
  auto ends = [wideEnds](auto... a) { wideEnds ? avx2::BlockEnds(a...) : base::BlockEnds(a...); };
#else
  auto ends = [](auto... a) { base::BlockEnds(a...); };
#endif
  if (whole) {
    whole(spans, count, TexPlanes{iw, uw, vw, width, height, offset}, texture);
    for (int s = 0; s < count; ++s) drawn += uint64_t(spans[s].x1 - spans[s].x0);
    return drawn;
  }
  double u[kBlocks + 1 + kTexPastEnds], v[kBlocks + 1 + kTexPastEnds];
  for (int s = 0; s < count; ++s) {
    const Span& sp = spans[s];
    const float fy = static_cast<float>(sp.y);
    for (int x0 = sp.x0; x0 < sp.x1;) {
      const int nb = std::min(kBlocks, (sp.x1 - x0 + kStep - 1) / kStep);
      ends(iw, uw, vw, fy, x0, sp.x1, nb, width, height, offset, u, v);
      const int last = std::min(kStep, sp.x1 - (x0 + kStep * (nb - 1)));
      if (wide) {
        std::fill_n(u + nb + 1, kTexPastEnds, u[nb]);
        std::fill_n(v + nb + 1, kTexPastEnds, v[nb]);
        wide(sp.row + x0, u, v, nb, last, texture);
        x0 = std::min(x0 + kStep * nb, sp.x1);
        continue;
      }
      for (int j = 0; j < nb; ++j) {
        const int x = x0 + kStep * j;
        const int n = j + 1 == nb ? last : kStep;
        auto per = [n](double d) { return n == kStep ? d * (1.0 / kStep) : d / n; };
        int32_t U, V, dU, dV;
        if constexpr (kPow2) {
          // A power-of-two size wraps by a mask: 16.16 words wrap at a multiple of it.
          const TexBlock b = BlockOf(u, v, j, n, wmask, hmask);
          U = b.U, V = b.V, dU = b.dU, dV = b.dV;
          if (texture.added && AddsNothing(texture, uint32_t(U), uint32_t(V), dU, dV, n)) continue;
        } else {
          U = wu.Reduce(u[j]), V = wv.Reduce(v[j]);
          dU = wu.StepOf(per(u[j + 1] - u[j])), dV = wv.StepOf(per(v[j + 1] - v[j]));
        }
        uint16_t* out = sp.row + x;
        for (int i = 0; i < n; ++i) {
          const uint32_t tx = kPow2 ? (uint32_t(U) >> 16) & wmask : uint32_t(U) >> 16;
          const uint32_t ty = kPow2 ? (uint32_t(V) >> 16) & hmask : uint32_t(V) >> 16;
          uint32_t c;
          bool keyed;
          if constexpr (!kLinear) {
            c = texels[ty * pitch + tx];
            keyed = kKey && (c & kKeyedTexel);
          } else {
            const uint32_t tx1 = kPow2 ? (tx + 1) & wmask : wu.Next(tx);
            const uint32_t ty1 = kPow2 ? (ty + 1) & hmask : wv.Next(ty);
            const uint32_t fx = uint32_t(U) >> 11 & 31, fyy = uint32_t(V) >> 11 & 31;
            const uint32_t* r0 = texels + ty * pitch;
            const uint32_t* r1 = texels + ty1 * pitch;
            const uint32_t c00 = r0[tx], c01 = r0[tx1], c10 = r1[tx], c11 = r1[tx1];
            // The nearest texel decides the key; keyed texels weigh in as black.
            keyed = kKey && ((fyy < 16 ? (fx < 16 ? c00 : c01) : (fx < 16 ? c10 : c11)) & kKeyedTexel);
            constexpr uint32_t kChannels = ~kKeyedTexel;
            if (!keyed)
              c = S::Lerp(S::Lerp(c00 & kChannels, c01 & kChannels, fx), S::Lerp(c10 & kChannels, c11 & kChannels, fx),
                          fyy);
          }
          if (!keyed) {
            c &= S::kPair;
            out[i] = S::Fold(kAdd ? S::AddSaturated(S::Of(out[i]), c) : c);
          }
          if constexpr (kPow2) {
            U = int32_t(uint32_t(U) + uint32_t(dU));
            V = int32_t(uint32_t(V) + uint32_t(dV));
          } else {
            wu.Step(U, dU);
            wv.Step(V, dV);
          }
        }
      }
      x0 = std::min(x0 + kStep * nb, sp.x1);
    }
    drawn += uint64_t(sp.x1 - sp.x0);
  }
  return drawn;
}

template <bool k565>
uint64_t FlatSpans(const FillParams& fp, uint16_t colour, const Span* spans, int count) {
  using S = Spread<k565>;
  const bool add = fp.blend == FillParams::Blend::Add;
  const uint32_t c = S::Of(colour);
  uint64_t drawn = 0;
  for (int s = 0; s < count; ++s) {
    const Span& sp = spans[s];
    if (!add)
      std::fill(sp.row + sp.x0, sp.row + sp.x1, colour);
    else
      for (int x = sp.x0; x < sp.x1; ++x) sp.row[x] = S::Fold(S::AddSaturated(S::Of(sp.row[x]), c));
    drawn += uint64_t(sp.x1 - sp.x0);
  }
  return drawn;
}

template <bool k565>
uint64_t Fill(const FillParams& fp, const Plane& iw, const Plane& uw, const Plane& vw, const Span* spans, int count) {
  if (!fp.texture) {
    const Source src(fp);
    const int gbits = k565 ? 6 : 5;
    const int r = std::min(src.c[0] + src.s[0], 255) >> 3, g = std::min(src.c[1] + src.s[1], 255) >> (8 - gbits),
              b = std::min(src.c[2] + src.s[2], 255) >> 3;
    return FlatSpans<k565>(fp, static_cast<uint16_t>(r << (k565 ? 11 : 10) | g << 5 | b), spans, count);
  }
  const bool add = fp.blend == FillParams::Blend::Add;
  const BakedTexture& bt = *fp.baked;
  const bool pow2 = (bt.width & (bt.width - 1)) == 0 && (bt.height & (bt.height - 1)) == 0;
  const int mode = (pow2 ? 8 : 0) | (fp.linear ? 4 : 0) | (add ? 2 : 0) | (fp.colorKey ? 1 : 0);
  switch (mode) {
#define GAME_RASTER_CASE(m) \
  case m:                   \
    return TexturedSpans<k565, (m & 4) != 0, (m & 2) != 0, (m & 1) != 0, (m & 8) != 0>(fp, iw, uw, vw, spans, count);
    GAME_RASTER_CASE(0)
    GAME_RASTER_CASE(1)
    GAME_RASTER_CASE(2)
    GAME_RASTER_CASE(3) GAME_RASTER_CASE(4) GAME_RASTER_CASE(5) GAME_RASTER_CASE(6) GAME_RASTER_CASE(7)
        GAME_RASTER_CASE(8) GAME_RASTER_CASE(9) GAME_RASTER_CASE(10) GAME_RASTER_CASE(11) GAME_RASTER_CASE(12)
            GAME_RASTER_CASE(13) GAME_RASTER_CASE(14) GAME_RASTER_CASE(15)
#undef GAME_RASTER_CASE
  }
  return 0;
}

Plane MakePlane(float fa, float fb, float fc, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                float area) {
  const float dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) / area;
  const float dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) / area;
  return Plane{fa - dx * a.x - dy * a.y, dx, dy};
}

int ClampToInt(float v, int lo, int hi) {
  if (!(v > float(lo))) return lo;  // also NaN
  if (v > float(hi)) return hi;
  return static_cast<int>(v);
}

}  // namespace

namespace {

// What the bake of a row needs of the colour: the channels' scales and specular, the format's
// layout and the key.
struct BakeColour {
  uint16_t scale[3], specular[3];  // red, green, blue
  int rshift, gbits;
  uint16_t gmask;
  uint32_t pair;
  bool key;
  uint16_t keyValue;
};

namespace base {
#define GAME_BAKE_BYTES 16
#include "platform/raster/bake-inl.h"
#undef GAME_BAKE_BYTES
}  // namespace base

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#define GAME_BAKE_BYTES 32
#include "platform/raster/bake-inl.h"
#undef GAME_BAKE_BYTES
}  // namespace avx2
GAME_LEVEL_REGION_END
#endif

}  // namespace

void BakeTexture(const FillParams& fp, BakedTexture& out) {
  const Surface& t = *fp.texture;
  const bool is565 = t.format == PixelFormat::Rgb565;
  const int gbits = is565 ? 6 : 5, rshift = is565 ? 11 : 10;
  const uint32_t pair = is565 ? Spread<true>::kPair : Spread<false>::kPair;
  const Source src(fp);
  uint8_t r[32], g[64], b[32];
  FillTable(r, 5, src.c[0], src.s[0]);
  FillTable(g, gbits, src.c[1], src.s[1]);
  FillTable(b, 5, src.c[2], src.s[2]);
  const size_t w = size_t(t.width), h = size_t(t.height);
  out.width = t.width;
  out.height = t.height;
  out.wrapped = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
  out.pitch = out.wrapped ? w + kWrapPad : w;
  out.texels.resize(out.pitch * (out.wrapped ? h + 2 : h));
  out.addedHolds = (r[0] | g[0] | b[0]) == 0;
  const uint32_t gmask = (1u << gbits) - 1;
  const bool key = fp.colorKey;
  const uint16_t keyValue = t.colorKey;
  auto one = [&](uint32_t p) -> uint32_t {
    if (key && p == keyValue) return kKeyedTexel;
    const uint32_t m = uint32_t(r[p >> rshift & 31]) << rshift | uint32_t(g[p >> 5 & gmask]) << 5 | b[p & 31];
    return (m | m << 16) & pair;
  };
  // Whole registers of texels by the arithmetic of the tables, the rest by the tables; the
  // per-pixel loop's reference takes the tables alone.
  BakeColour colour{};
  for (int i = 0; i < 3; ++i) {
    colour.scale[i] = uint16_t(src.c[i] + (src.c[i] >> 7));
    colour.specular[i] = uint16_t(src.s[i]);
  }
  colour.rshift = rshift;
  colour.gbits = gbits;
  colour.gmask = uint16_t(gmask);
  colour.pair = pair;
  colour.key = key;
  colour.keyValue = keyValue;
  size_t (*bakeRow)(const uint16_t*, uint32_t*, size_t, const BakeColour&) = PerPixel() ? nullptr : base::BakeRow;
#if GAME_HAS_LEVELS
  if (bakeRow && cpu::Best() >= cpu::Level::Avx2) bakeRow = avx2::BakeRow;
#endif
  // The baseline loop's channels, from the baked row and its wrapped columns.
  const bool channels = out.wrapped && WantsChannels();
  if (channels)
    out.channels.resize(w * (h + 1));
  else
    out.channels.clear();
  auto record = [&](const uint32_t* baked, size_t x) {
    auto words = [&](uint32_t s) { return (s & 0x8000001Fu) | (s >> rshift & 31) << 10 | (s >> 5 & gmask << 16); };
    const uint32_t a = words(baked[x]), b = words(baked[x + 1]);
    return uint64_t{(a & 0xFFFFu) | b << 16} | uint64_t{a >> 16 | (b & 0xFFFF0000u)} << 32;
  };
  for (size_t y = 0; y < h; ++y) {
    const uint16_t* row = t.Row(int(y));
    uint32_t* o = out.texels.data() + y * out.pitch;
    size_t x = bakeRow ? bakeRow(row, o, w, colour) : 0;
    for (; x < w; ++x) o[x] = one(row[x]);
    if (out.wrapped)
      for (size_t c = 0; c < size_t(kWrapPad); ++c) o[w + c] = o[c & (w - 1)];
    if (channels) {
      uint64_t* to = out.channels.data() + y * w;
      for (x = base::ChannelRow(o, to, w, rshift, gmask); x < w; ++x) to[x] = record(o, x);
    }
  }
  if (out.wrapped)
    for (size_t y = h; y < h + 2; ++y)
      std::copy_n(out.texels.data() + (y & (h - 1)) * out.pitch, out.pitch, out.texels.data() + y * out.pitch);
  if (channels) std::copy_n(out.channels.data(), w, out.channels.data() + h * w);
}

void CountAdded(const Surface& t, bool colorKey, BakedTexture& out) {
  const size_t w = size_t(t.width), h = size_t(t.height), pitch = w + 1;
  out.added.assign(pitch * (h + 1), 0);
  for (size_t y = 0; y < h; ++y) {
    const uint16_t* from = t.Row(int(y));
    uint32_t row = 0;
    for (size_t x = 0; x < w; ++x) {
      row += from[x] != 0 && !(colorKey && from[x] == t.colorKey);
      out.added[(y + 1) * pitch + x + 1] = out.added[y * pitch + x + 1] + row;
    }
  }
}

uint64_t FillTriangle(const FillParams& fp, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(area) > 1e-6f)) return 0;
  const ScreenVertex* p[3] = {&a, &b, &c};
  std::sort(p, p + 3, [](const ScreenVertex* l, const ScreenVertex* r) { return l->y < r->y; });
  const ScreenVertex &p0 = *p[0], &p1 = *p[1], &p2 = *p[2];

  const Rect& sc = fp.scissor;
  // Pixel centres on whole coordinates; a centre on a top or left edge is inside.
  const int y0 = ClampToInt(std::ceil(p0.y), sc.top, sc.bottom);
  const int y1 = ClampToInt(std::ceil(p2.y), sc.top, sc.bottom);
  if (y0 >= y1) return 0;

  Plane iw{}, uw{}, vw{};
  if (fp.texture) {
    iw = MakePlane(a.invW, b.invW, c.invW, a, b, c, area);
    uw = MakePlane(a.uw, b.uw, c.uw, a, b, c, area);
    vw = MakePlane(a.vw, b.vw, c.vw, a, b, c, area);
  }
  const auto fill = fp.target->format == PixelFormat::Rgb565 ? Fill<true> : Fill<false>;

  // The triangle's spans row by row, handed on in batches.
  constexpr int kBatch = 256;
  Span spans[kBatch];
  int count = 0;
  uint64_t drawn = 0;
  Surface& target = *fp.target;
  for (int y = y0; y < y1; ++y) {
    const float fy = float(y);
    const float xLong = p0.x + (fy - p0.y) * (p2.x - p0.x) / (p2.y - p0.y);
    const float xShort = fy < p1.y ? p0.x + (fy - p0.y) * (p1.x - p0.x) / (p1.y - p0.y)
                                   : p1.x + (fy - p1.y) * (p2.x - p1.x) / (p2.y - p1.y);
    const float l = std::min(xLong, xShort), r = std::max(xLong, xShort);
    const int x0 = ClampToInt(std::ceil(l), sc.left, sc.right);
    const int x1 = ClampToInt(std::ceil(r), sc.left, sc.right);
    if (x0 < x1) spans[count++] = Span{target.Row(y), x0, x1, y};
    if (count == kBatch) {
      drawn += fill(fp, iw, uw, vw, spans, count);
      count = 0;
    }
  }
  if (count > 0) drawn += fill(fp, iw, uw, vw, spans, count);
  return drawn;
}

}  // namespace plat::raster::detail
