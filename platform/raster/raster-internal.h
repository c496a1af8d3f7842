// Between the renderer's geometry (transform, clip, project) and its pixel filler.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace plat::raster::detail {

// A vertex on the screen: position, 1 / w and the texture coordinates divided by w (with
// perspective off: 1 and the coordinates themselves).
struct ScreenVertex {
  float x, y;
  float invW, uw, vw;
};

// A texture made ready for one colour: each texel times the colour plus the specular, in the
// target's format spread over 32 bits ((p | p << 16) & pair mask); bit 31 marks a texel of the
// colour key (its channels are 0). Rows lie pitch texels apart; a power-of-two texture is laid
// out wrapped past its right and bottom edges, kWrapPad columns and two rows more, so that any
// window of kWrapPad columns and three rows starting inside the texture lies in one piece.
struct BakedTexture {
  std::vector<uint32_t> texels;  // pitch x (height, or height + 2 wrapped)
  int width = 0, height = 0;
  size_t pitch = 0;
  bool wrapped = false;
  // Of the texture's own texels that can add something to the screen (neither keyed nor 0), how
  // many lie above and left of each corner: (width + 1) x (height + 1) sums, row by row. Built
  // from the pixels, not the bake, so that a new colour leaves them as they are: a texel that
  // is 0 bakes to 0 whenever the colour adds no specular (addedHolds), and the sums then never
  // call a stretch empty that the bake draws something in.
  std::vector<uint32_t> added;
  bool addedHolds = false;  // the bake of a 0 texel is 0: the sums may leave stretches out
  // The baseline texel loop's copy (a power-of-two texture baked where that loop serves), a
  // record of four 16-bit words a texel: blue | red << 10 of the texel and of the next column,
  // then green | key << 15 of both (a keyed texel's channels are 0). width records a row, the
  // first row again below the last.
  std::vector<uint64_t> channels;
};
constexpr int kWrapPad = 8;
constexpr uint32_t kKeyedTexel = 1u << 31;

struct FillParams;
// Bakes params.texture's texels for params' colour, specular and key; the sums are left alone.
void BakeTexture(const FillParams& params, BakedTexture& out);
// The sums of out.added for texture, its key counted when colorKey.
void CountAdded(const Surface& texture, bool colorKey, BakedTexture& out);

struct FillParams {
  Surface* target;
  const Surface* texture;     // null: untextured
  const BakedTexture* baked;  // the texture baked for these parameters
  Rect scissor;               // right and bottom exclusive, inside the target
  uint32_t color, specular;
  bool specularEnable, colorKey, linear;
  enum class Blend { Replace, Add } blend;
  bool sourceZero;  // the source factor is Zero: the source counts as black
};

// A texel coordinate of a power-of-two size (mask = size - 1) as a 16.16 word inside it:
// floor(t x 65536) modulo the size; 0 for coordinates past any sensible size.
inline int32_t WrapPow2(double t, uint32_t mask) {
  const double f = t * 65536.0;
  if (!(f < 0x1p62 && f > -0x1p62)) return 0;  // also NaN
  int64_t i = static_cast<int64_t>(f);
  i -= double(i) > f;  // floor
  return static_cast<int32_t>(static_cast<uint64_t>(i) & ((uint64_t{mask} << 16) | 0xFFFF));
}
// A step of d texels as a 16.16 word, trunc(d x 65536); only its value modulo a power-of-two
// size counts.
inline int32_t StepPow2(double d) {
  const double f = d * 65536.0;
  if (!(f < 0x1p62 && f > -0x1p62)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(f))));
}

// Pixels per block of a textured span: exact coordinates at the ends, straight steps between.
constexpr int kTexStep = 16;
// The 16.16 coordinates of block j of a power-of-two texture, whose n pixels start at the
// block end u[j], v[j] and step toward u[j + 1], v[j + 1] (a full block's 1 / 16 is exact).
struct TexBlock {
  int32_t U, V, dU, dV;
};
inline TexBlock BlockOf(const double* u, const double* v, int j, int n, uint32_t wmask, uint32_t hmask) {
  auto per = [n](double d) { return n == kTexStep ? d * (1.0 / kTexStep) : d / n; };
  return {WrapPow2(u[j], wmask), WrapPow2(v[j], hmask), StepPow2(per(u[j + 1] - u[j])), StepPow2(per(v[j + 1] - v[j]))};
}

// The texel loop of power-of-two textures, a register of pixels at a time (texels.cpp): count
// blocks one after the other from out, kTexStep pixels each but the last, of last pixels.
struct TexTexture {
  const uint32_t* texels;  // baked, wrapped (BakedTexture), rows wrappedPitch apart
  uint32_t wmask, hmask;   // width - 1, height - 1
  int logWidth;
  const uint32_t* added;    // the sums of texels that may add something; null: not added
  const uint32_t* wrapped;  // the texels again
  size_t wrappedPitch;      // width + kWrapPad
  const uint64_t* channels;  // BakedTexture::channels; null where not baked
};

// Whether n pixels from the 16.16 coordinates U, V on, stepping dU, dV, all filter texels that
// add nothing (black or keyed): added to the screen, they leave every pixel as it is. Their
// texels lie between those of the first and the last pixel and the next column and row, counted
// modulo the size (a 16.16 word wraps at a whole number of turns).
[[gnu::always_inline]] inline bool AddsNothing(const TexTexture& t, uint32_t U, uint32_t V, int32_t dU, int32_t dV,
                                               int n) {
  // The first texel of the range inside the texture and the texels it spans (all: the size).
  auto range = [n](uint32_t a, int32_t d, uint32_t mask, uint32_t& first, uint32_t& count) {
    const int64_t from = int64_t{a} >> 16, to = (int64_t{a} + int64_t{d} * (n - 1)) >> 16;
    const int64_t lo = std::min(from, to), span = std::max(from, to) - lo + 2;
    first = span > mask ? 0 : uint32_t(lo) & mask;
    count = span > mask ? mask + 1 : uint32_t(span);
  };
  uint32_t x, cols, y, rows;
  range(U, dU, t.wmask, x, cols);
  range(V, dV, t.hmask, y, rows);
  const uint32_t w = t.wmask + 1, h = t.hmask + 1;
  const uint32_t* s = t.added;
  const size_t pitch = size_t{w} + 1;
  // Columns [c0, c1) and rows [r0, r1) inside the texture.
  auto sum = [&](uint32_t c0, uint32_t c1, uint32_t r0, uint32_t r1) {
    return s[r1 * pitch + c1] - s[r0 * pitch + c1] - s[r1 * pitch + c0] + s[r0 * pitch + c0];
  };
  auto across = [&](uint32_t r0, uint32_t r1) {
    return x + cols <= w ? sum(x, x + cols, r0, r1) : sum(x, w, r0, r1) + sum(0, x + cols - w, r0, r1);
  };
  return (y + rows <= h ? across(y, y + rows) : across(y, h) + across(0, y + rows - h)) == 0;
}

// Whether the plain loops serve, as PerPixelForTest asks.
bool PerPixel();

// A value over the screen: at the origin, and its steps a pixel right and down.
struct TexPlane {
  float a, dx, dy;
  float At(float x, float y) const { return a + dx * x + dy * y; }
};
// What a textured span's coordinates come from: 1 / w, u / w and v / w over the screen, and the
// texture's size in texels less the offset of the texels' centres.
struct TexPlanes {
  TexPlane iw, uw, vw;
  int width, height;
  float offset;
};

// u and v hold the count + 1 block ends, and past them the last end kTexPastEnds times again.
constexpr int kTexPastEnds = 8;
using TexBlocksFn = void (*)(uint16_t* out, const double* u, const double* v, int count, int last,
                             const TexTexture& texture);
// One row of a triangle: the pixels [x0, x1) of row y, which starts at row.
struct Span {
  uint16_t* row;
  int x0, x1;
  int y;
};
// The wide levels' loop of a triangle's spans, from its planes on; their block ends and
// coordinates are those of BlockEnds and BlockOf. Null where the processor has no wide level
// (ChooseTexBlocks then serves).
using TexSpanFn = void (*)(const Span* spans, int count, const TexPlanes& planes, const TexTexture& texture);
TexSpanFn ChooseTexSpans(bool is565, bool linear, bool add, bool key);
// The loop of the best instruction set for the mode, or null where the per-pixel loop serves
// (also where the baseline loop would need the channels and the bake has none).
TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key, bool channels);
// Whether a bake now should give a power-of-two texture the channels' copy.
bool WantsChannels();

// Fills one triangle; the pixels it covers.
uint64_t FillTriangle(const FillParams& params, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

}  // namespace plat::raster::detail
