// The pixel filler: scanlines of one screen triangle, flat colour or texel x colour, written or
// added with saturation, in 5-6-5 or 5-5-5.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/raster/raster-internal.h"

namespace plat::raster::detail {

namespace {

template <bool k565>
struct Px {
  static constexpr int kRShift = k565 ? 11 : 10;
  static constexpr int kGBits = k565 ? 6 : 5;
  static constexpr int kGMax = (1 << kGBits) - 1;
  static int R(uint32_t p) { return p >> kRShift & 31; }
  static int G(uint32_t p) { return p >> 5 & kGMax; }
  static int B(uint32_t p) { return p & 31; }
  static uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>(r << kRShift | g << 5 | b); }
};

// Channel tables of one triangle: a texel channel in 8-bit steps (the native value shifted up,
// with the filter's fraction below it) to the native channel of texel x colour + specular.
struct ChannelTables {
  uint8_t r[256], g[256], b[256];
};

int Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// 8-bit colour x 8-bit texel, + specular, to a native channel of bits bits.
void FillTable(uint8_t* table, int bits, int colour, int specular) {
  const int scale = colour + (colour >> 7);  // 0..256
  for (int i = 0; i < 256; ++i) {
    const int texel = i + (i >> bits);  // the native steps spread over 0..255
    const int v = std::min((texel * scale >> 8) + specular, 255);
    table[i] = static_cast<uint8_t>(v >> (8 - bits));
  }
}

struct Plane {
  float a, dx, dy;  // value at the reference point and its steps
  float At(float x, float y) const { return a + dx * x + dy * y; }
};

struct Span {
  uint16_t* row;
  int x0, x1;  // [x0, x1)
  int y;
};

// Texture addressing: 16.16 texel coordinates kept inside [0, size << 16).
struct Wrap {
  int32_t size;    // texels
  int64_t fixed;   // size << 16
  static double Turn(double texels, double size) {
    if (!std::isfinite(texels)) return 0;
    double m = std::fmod(texels, size);
    return m < 0 ? m + size : m;
  }
  int32_t Reduce(double texels) const {
    int64_t v = static_cast<int64_t>(std::floor(Turn(texels, size) * 65536.0));
    if (v >= fixed) v -= fixed;
    return static_cast<int32_t>(v);
  }
  // A step of d texels, as a signed 16.16 step of less than one turn.
  int32_t StepOf(double d) const {
    if (!std::isfinite(d)) return 0;
    const double m = std::fmod(d, double(size));
    return static_cast<int32_t>(std::floor(m * 65536.0)) % static_cast<int32_t>(fixed);
  }
  void Step(int32_t& v, int32_t d) const {
    v += d;
    if (v >= fixed) v -= static_cast<int32_t>(fixed);
    else if (v < 0) v += static_cast<int32_t>(fixed);
  }
  int Next(int t) const { return t + 1 == size ? 0 : t + 1; }
};

template <bool k565>
void Blend(uint16_t& dst, int r, int g, int b, bool add) {
  using P = Px<k565>;
  if (add) {
    const uint16_t d = dst;
    r = std::min(r + P::R(d), 31);
    g = std::min(g + P::G(d), P::kGMax);
    b = std::min(b + P::B(d), 31);
  }
  dst = P::Pack(r, g, b);
}

template <bool k565, bool kLinear, bool kAdd, bool kKey>
uint64_t TexturedSpans(const FillParams& fp, const ChannelTables& t, const Plane& iw, const Plane& uw, const Plane& vw,
                       const Span* spans, int count) {
  using P = Px<k565>;
  const Surface& tex = *fp.texture;
  const Wrap wu{tex.width, int64_t{tex.width} << 16}, wv{tex.height, int64_t{tex.height} << 16};
  const uint16_t key = tex.colorKey;
  const float offset = kLinear ? 0.5f : 0.0f;  // texel centres
  uint64_t drawn = 0;
  constexpr int kStep = 16;
  for (int s = 0; s < count; ++s) {
    const Span& sp = spans[s];
    const float fy = static_cast<float>(sp.y);
    int x = sp.x0;
    float w0 = std::max(iw.At(float(x), fy), 1e-12f);
    double u0 = double(uw.At(float(x), fy)) / w0 * tex.width - offset;
    double v0 = double(vw.At(float(x), fy)) / w0 * tex.height - offset;
    while (x < sp.x1) {
      const int n = std::min(kStep, sp.x1 - x);
      const float xe = float(x + n);
      const float w1 = std::max(iw.At(xe, fy), 1e-12f);
      const double u1 = double(uw.At(xe, fy)) / w1 * tex.width - offset;
      const double v1 = double(vw.At(xe, fy)) / w1 * tex.height - offset;
      int32_t U = wu.Reduce(u0), V = wv.Reduce(v0);
      const int32_t dU = wu.StepOf((u1 - u0) / n), dV = wv.StepOf((v1 - v0) / n);
      uint16_t* out = sp.row + x;
      for (int i = 0; i < n; ++i, wu.Step(U, dU), wv.Step(V, dV)) {
        const int tx = U >> 16, ty = V >> 16;
        int ir, ig, ib;  // channel indices into the tables
        if constexpr (!kLinear) {
          const uint16_t c = tex.Row(ty)[tx];
          if (kKey && c == key) continue;
          ir = P::R(c) << 3;
          ig = P::G(c) << (8 - P::kGBits);
          ib = P::B(c) << 3;
        } else {
          const int tx1 = wu.Next(tx), ty1 = wv.Next(ty);
          const int fx = U >> 12 & 15, fyy = V >> 12 & 15;
          const uint16_t* r0 = tex.Row(ty);
          const uint16_t* r1 = tex.Row(ty1);
          uint16_t c00 = r0[tx], c01 = r0[tx1], c10 = r1[tx], c11 = r1[tx1];
          if constexpr (kKey) {
            // The nearest texel decides; keyed texels weigh in as black.
            const uint16_t nearest = fyy < 8 ? (fx < 8 ? c00 : c01) : (fx < 8 ? c10 : c11);
            if (nearest == key) continue;
            if (c00 == key) c00 = 0;
            if (c01 == key) c01 = 0;
            if (c10 == key) c10 = 0;
            if (c11 == key) c11 = 0;
          }
          // Channels 21 bits apart, so four weighted texels (weights summing to 256) add up
          // without touching each other.
          const auto spread = [](uint16_t c) {
            return uint64_t(P::B(c)) | uint64_t(P::G(c)) << 21 | uint64_t(P::R(c)) << 42;
          };
          const uint64_t sum = spread(c00) * uint64_t((16 - fx) * (16 - fyy)) + spread(c01) * uint64_t(fx * (16 - fyy)) +
                               spread(c10) * uint64_t((16 - fx) * fyy) + spread(c11) * uint64_t(fx * fyy);
          ir = int(sum >> 42 & 0x1FFFFF) >> 5;
          ig = int(sum >> 21 & 0x1FFFFF) >> (P::kGBits == 6 ? 6 : 5);
          ib = int(sum & 0x1FFFFF) >> 5;
        }
        Blend<k565>(out[i], t.r[ir], t.g[ig], t.b[ib], kAdd);
        ++drawn;
      }
      x += n;
      w0 = w1;
      u0 = u1;
      v0 = v1;
    }
  }
  return drawn;
}

template <bool k565>
uint64_t FlatSpans(const FillParams& fp, int r, int g, int b, const Span* spans, int count) {
  const bool add = fp.blend == FillParams::Blend::Add;
  const uint16_t colour = Px<k565>::Pack(r, g, b);
  uint64_t drawn = 0;
  for (int s = 0; s < count; ++s) {
    const Span& sp = spans[s];
    if (!add) std::fill(sp.row + sp.x0, sp.row + sp.x1, colour);
    else
      for (int x = sp.x0; x < sp.x1; ++x) Blend<k565>(sp.row[x], r, g, b, true);
    drawn += uint64_t(sp.x1 - sp.x0);
  }
  return drawn;
}

template <bool k565>
uint64_t Fill(const FillParams& fp, const Plane& iw, const Plane& uw, const Plane& vw, const Span* spans, int count) {
  using P = Px<k565>;
  const int cr = fp.sourceZero ? 0 : Channel(fp.color, 16), cg = fp.sourceZero ? 0 : Channel(fp.color, 8),
            cb = fp.sourceZero ? 0 : Channel(fp.color, 0);
  const bool spec = fp.specularEnable && !fp.sourceZero;
  const int sr = spec ? Channel(fp.specular, 16) : 0, sg = spec ? Channel(fp.specular, 8) : 0,
            sb = spec ? Channel(fp.specular, 0) : 0;
  if (!fp.texture) {
    const int r = std::min(cr + sr, 255) >> 3, g = std::min(cg + sg, 255) >> (8 - P::kGBits),
              b = std::min(cb + sb, 255) >> 3;
    return FlatSpans<k565>(fp, r, g, b, spans, count);
  }
  ChannelTables t;
  FillTable(t.r, 5, cr, sr);
  FillTable(t.g, P::kGBits, cg, sg);
  FillTable(t.b, 5, cb, sb);
  const bool add = fp.blend == FillParams::Blend::Add;
  const int mode = (fp.linear ? 4 : 0) | (add ? 2 : 0) | (fp.colorKey ? 1 : 0);
  switch (mode) {
    case 0: return TexturedSpans<k565, false, false, false>(fp, t, iw, uw, vw, spans, count);
    case 1: return TexturedSpans<k565, false, false, true>(fp, t, iw, uw, vw, spans, count);
    case 2: return TexturedSpans<k565, false, true, false>(fp, t, iw, uw, vw, spans, count);
    case 3: return TexturedSpans<k565, false, true, true>(fp, t, iw, uw, vw, spans, count);
    case 4: return TexturedSpans<k565, true, false, false>(fp, t, iw, uw, vw, spans, count);
    case 5: return TexturedSpans<k565, true, false, true>(fp, t, iw, uw, vw, spans, count);
    case 6: return TexturedSpans<k565, true, true, false>(fp, t, iw, uw, vw, spans, count);
    default: return TexturedSpans<k565, true, true, true>(fp, t, iw, uw, vw, spans, count);
  }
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
