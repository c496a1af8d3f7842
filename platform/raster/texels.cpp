// The texel loop of power-of-two textures built for the wide instruction sets (texels-inl.h)
// and, on x86-64, for its baseline SSE2 (below); elsewhere the per-pixel loop of fill.cpp serves.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/cpu.h"
#include "platform/raster/raster-internal.h"

#if GAME_HAS_LEVELS
#include <immintrin.h>
#endif

namespace plat::raster::detail {
namespace {

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#define GAME_TEXEL_BYTES 32
#include "platform/raster/texels-inl.h"
#undef GAME_TEXEL_BYTES
}  // namespace avx2
GAME_LEVEL_REGION_END

GAME_LEVEL_REGION_AVX512
namespace avx512 {
#define GAME_TEXEL_BYTES 64
#include "platform/raster/texels-inl.h"
#undef GAME_TEXEL_BYTES
}  // namespace avx512
GAME_LEVEL_REGION_END

// SSE2. SSE2 has no gather and no variable shuffle. A magnified block (Magnified) reads each
// pixel's records of the channels' copy (a texel's words beside the next column's) and weighs
// them by multiply-adds, two channels at once, four pixels a register, and adds and stores
// eight pixels a register, a channel a word. Elsewhere four pixels a register are
// filtered, added and saturated in the spread form of the per-pixel loop, lane by lane, each
// lane's texels read one by one, two neighbours of a row with one load from the wrapped copy.
namespace sse2 {

// The low 32 bits of each lane of x times f, where f16 holds f (below 2^16) in both halves of
// every lane: SSE2 multiplies 16-bit halves only.
inline __m128i MulLow(__m128i x, __m128i f16) {
  const __m128i lo = _mm_mullo_epi16(x, f16), hi = _mm_mulhi_epu16(x, f16);
  return _mm_add_epi32(lo, _mm_slli_epi32(hi, 16));
}

// a where mask is set, else b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The lanes' 32-bit words one by one.
inline void Lanes(__m128i v, uint32_t (&out)[4]) {
  const uint64_t a = uint64_t(_mm_cvtsi128_si64(v)), b = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
  out[0] = uint32_t(a), out[1] = uint32_t(a >> 32), out[2] = uint32_t(b), out[3] = uint32_t(b >> 32);
}

// The constants of the magnified blocks, made once a call.
struct Constants {
  __m128i pair, carries, green, ones, ones32;
  template <bool k565>
  static Constants Make() {
    return {_mm_set1_epi32(int32_t(k565 ? 0x07E0F81Fu : 0x03E07C1Fu)),
            _mm_set1_epi32(int32_t(k565 ? 0x08010020u : 0x04008020u)), _mm_set1_epi32(1 << 21), _mm_set1_epi16(1),
            _mm_set1_epi32(1)};
  }
};

// (a x (32 - f) + b x f) / 32 per channel, as the per-pixel loop has it.
[[gnu::always_inline]] inline __m128i Lerp(__m128i a, __m128i b, __m128i f16, __m128i pair) {
  const __m128i d = MulLow(_mm_sub_epi32(b, a), f16);
  return _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(a, 5), d), 5), pair);
}

// Four pixels at o from their four neighbours (keyed ones with the key bit set), the weights
// of the next column and row in both halves of each lane and the lanes whose nearest texel is
// the next column and row: filtered, added and stored as the per-pixel loop has it. mayKey
// false: no neighbour carries the key.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void Draw4(uint16_t* o, __m128i c00, __m128i c01, __m128i c10, __m128i c11, __m128i f16x,
                                         __m128i f16y, __m128i right, __m128i below, bool mayKey, const Constants& q) {
  __m128i keyed = _mm_setzero_si128();
  bool anyKeyed = false;
  if (kKey && mayKey) {
    // The nearest texel decides the key: the next column from the middle on, the next row
    // likewise. A register of keyed pixels only is left as it is.
    keyed = _mm_srai_epi32(Select(below, Select(right, c11, c10), Select(right, c01, c00)), 31);
    const int lanes = _mm_movemask_ps(_mm_castsi128_ps(keyed));
    if (lanes == 0xF) return;
    anyKeyed = lanes != 0;
    // Keyed texels weigh in as black.
    c00 = _mm_and_si128(c00, q.pair), c01 = _mm_and_si128(c01, q.pair);
    c10 = _mm_and_si128(c10, q.pair), c11 = _mm_and_si128(c11, q.pair);
  }
  __m128i c = Lerp(Lerp(c00, c01, f16x, q.pair), Lerp(c10, c11, f16x, q.pair), f16y, q.pair);
  const __m128i present = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(o));
  if constexpr (kAdd) {
    const __m128i s = _mm_add_epi32(_mm_and_si128(_mm_unpacklo_epi16(present, present), q.pair), c);
    const __m128i carry = _mm_and_si128(s, q.carries);
    __m128i fill = _mm_sub_epi32(carry, _mm_srli_epi32(carry, 5));
    if constexpr (k565) fill = _mm_or_si128(fill, _mm_and_si128(_mm_srli_epi32(carry, 6), q.green));
    c = _mm_and_si128(_mm_or_si128(s, fill), q.pair);
  }
  // The halves' channels lie apart, so their sum is the pixel: as a signed word it packs as it is.
  const __m128i folded = _mm_madd_epi16(c, q.ones);
  __m128i packed = _mm_packs_epi32(folded, folded);
  if (anyKeyed) packed = Select(_mm_packs_epi32(keyed, keyed), present, packed);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), packed);
}

// Four pixels' records (BakedTexture::channels), in their row and the row below, as the
// multiply-adds take them: blue and red of a lane's column and the next (one1, below1), then
// their greens with the keys in the words' top bits (one2, below2).
struct Records {
  __m128i one1, one2, below1, below2;
};
// Lane i's records at x[i] in rows[i] and below[i].
[[gnu::always_inline]] inline Records Load4(const uint64_t* const* rows, const uint64_t* const* below,
                                            const unsigned* x) {
  auto two = [x](const uint64_t* const* from, int i) {
    return _mm_castsi128_ps(_mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from[i] + x[i]))),
                     reinterpret_cast<const double*>(from[i + 1] + x[i + 1]))));
  };
  const __m128 t01 = two(rows, 0), t23 = two(rows, 2), b01 = two(below, 0), b23 = two(below, 2);
  return {_mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(2, 0, 2, 0))),
          _mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(3, 1, 3, 1))),
          _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0))),
          _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1)))};
}

// The lanes of r whose nearest texel is keyed, all ones; the keys are then taken off the
// greens. nearest holds (1, 0) in a lane whose nearest texel is its column, (0, 1) the next:
// a multiply-add by it gives the nearest green, whose sign is its key. next: the lanes whose
// nearest texel lies in the row below.
[[gnu::always_inline]] inline __m128i TakeKeys(Records& r, __m128i nearest, __m128i next) {
  const __m128i one = _mm_srai_epi32(_mm_madd_epi16(r.one2, nearest), 31);
  const __m128i below = _mm_srai_epi32(_mm_madd_epi16(r.below2, nearest), 31);
  const __m128i channels = _mm_set1_epi32(0x7FFF7FFF);
  r.one2 = _mm_and_si128(r.one2, channels), r.below2 = _mm_and_si128(r.below2, channels);
  return Select(next, below, one);
}

// Four pixels filtered from their records: each pair of words (a lane's column and the next) is
// weighed by one multiply-add with (32 - fx, fx), (32 - f) a + f b per channel, blue and red at
// once; then the rows' sums alike with (32 - fy, fy). Blue | red << 10 and green, a lane each,
// as the per-pixel loop has them.
[[gnu::always_inline]] inline void Weigh4(const Records& r, __m128i fx, __m128i fy, __m128i& blueRed, __m128i& green) {
  const __m128i st1 = _mm_madd_epi16(r.one1, fx), st2 = _mm_madd_epi16(r.one2, fx);
  const __m128i sb1 = _mm_madd_epi16(r.below1, fx), sb2 = _mm_madd_epi16(r.below2, fx);
  // The rows' channels side by side, this row's below the next's, for the second multiply-add.
  const __m128i fields = _mm_set1_epi32(0x7C1F);
  const __m128i rows1 = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(st1, 5), fields),
                                     _mm_and_si128(_mm_slli_epi32(sb1, 11), _mm_slli_epi32(fields, 16)));
  const __m128i rows2 = _mm_or_si128(_mm_srli_epi32(st2, 5), _mm_slli_epi32(_mm_srli_epi32(sb2, 5), 16));
  blueRed = _mm_and_si128(_mm_srli_epi32(_mm_madd_epi16(rows1, fy), 5), fields);
  green = _mm_srli_epi32(_mm_madd_epi16(rows2, fy), 5);
}

// Eight pixels at o from two registers of Weigh4, added with saturation and stored; the lanes
// keyed (words of all ones) are left as they are.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void Store8(uint16_t* o, __m128i blueRed, __m128i green, bool anyKeyed, __m128i keyed) {
  constexpr int kRed = k565 ? 11 : 10;
  const __m128i five = _mm_set1_epi16(31), greens = _mm_set1_epi16(k565 ? 63 : 31);
  const __m128i present = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
  __m128i r = _mm_srli_epi16(blueRed, 10), g = green, bl = _mm_and_si128(blueRed, five);
  if constexpr (kAdd) {
    // Each channel of the screen's pixel plus the filtered one, at most its maximum.
    const __m128i pr = k565 ? _mm_srli_epi16(present, kRed) : _mm_and_si128(_mm_srli_epi16(present, kRed), five);
    r = _mm_min_epi16(_mm_add_epi16(pr, r), five);
    g = _mm_min_epi16(_mm_add_epi16(_mm_and_si128(_mm_srli_epi16(present, 5), greens), g), greens);
    bl = _mm_min_epi16(_mm_add_epi16(_mm_and_si128(present, five), bl), five);
  }
  __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, kRed), _mm_slli_epi16(g, 5)), bl);
  if (kKey && anyKeyed) px = Select(keyed, present, px);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), px);
}

// The texels of a register, lane by lane from the wrapped copy: row ty, columns tx and tx + 1,
// then the next row.
[[gnu::always_inline]] inline void LaneTexels(const TexTexture& t, __m128i tx, __m128i ty, __m128i& c00, __m128i& c01,
                                              __m128i& c10, __m128i& c11) {
  uint32_t at[4];
  Lanes(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(ty, t.logWidth), _mm_slli_epi32(ty, 3)), tx), at);
  static_assert(kWrapPad == 8, "the wrapped pitch is the width plus 1 << 3");
  const size_t pitch = t.wrappedPitch;
  __m128i top[4], bottom[4];
  for (int i = 0; i < 4; ++i) {
    const uint32_t* p = t.wrapped + at[i];
    top[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    bottom[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch));
  }
  const __m128i t01 = _mm_unpacklo_epi32(top[0], top[1]), t23 = _mm_unpacklo_epi32(top[2], top[3]);
  const __m128i b01 = _mm_unpacklo_epi32(bottom[0], bottom[1]), b23 = _mm_unpacklo_epi32(bottom[2], bottom[3]);
  c00 = _mm_unpacklo_epi64(t01, t23), c01 = _mm_unpackhi_epi64(t01, t23);
  c10 = _mm_unpacklo_epi64(b01, b23), c11 = _mm_unpackhi_epi64(b01, b23);
}

// AddsNothing for a block of n pixels (a full block of Magnified by default), from the four
// corners of its texels' rectangle where it lies inside the texture, as AddsNothing's own sums:
// the texels of the first and the last pixel and the next column and row. Small textures and
// steps below 2^26 (the coordinates then stay far inside an int32_t) only; otherwise, and across
// the edge, AddsNothing decides.
[[gnu::always_inline]] inline bool AddsNothingNear(const TexTexture& t, const TexBlock& k, int n = kTexStep) {
  const bool modest = uint32_t(k.dU) + (1u << 26) < (1u << 27) && uint32_t(k.dV) + (1u << 26) < (1u << 27);
  if ((t.wmask | t.hmask) >= (1u << 14) || !modest) return AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, n);
  const int32_t xa = k.U >> 16, xb = (k.U + k.dU * (n - 1)) >> 16;
  const int32_t ya = k.V >> 16, yb = (k.V + k.dV * (n - 1)) >> 16;
  const uint32_t x = uint32_t(std::min(xa, xb)) & t.wmask, cols = uint32_t(std::max(xa, xb) - std::min(xa, xb)) + 2;
  const uint32_t y = uint32_t(std::min(ya, yb)) & t.hmask, rows = uint32_t(std::max(ya, yb) - std::min(ya, yb)) + 2;
  if (x + cols > t.wmask + 1 || y + rows > t.hmask + 1 || cols > t.wmask || rows > t.hmask)
    return AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, n);
  const size_t pitch = size_t{t.wmask} + 2;
  const uint32_t* top = t.added + y * pitch + x;
  const uint32_t* bottom = top + rows * pitch;
  return bottom[cols] - top[cols] - bottom[0] + top[0] == 0;
}

// A full block magnified so that each step is at most half a texel, eight pixels at a time:
// each lane reads its texel's record and the one below by its column (the rows are a block's
// own where dV = 0, kFlat; else a register's own while its lanes lie in one row, and each
// lane's otherwise). The weights (32 - f, f) step on from the coordinates' low halves, kept as
// (~low, low) in each lane; columns masks a coordinate to the texture's width.
template <bool k565, bool kAdd, bool kKey, bool kFlat>
[[gnu::always_inline]] inline void Magnified(uint16_t* out, const TexBlock& k, const TexTexture& t, __m128i columns) {
  const uint32_t du = uint32_t(k.dU), dv = uint32_t(k.dV);
  // a + i d in each lane i, for lanes 0 to 3 and 4 to 7.
  const __m128i odd = _mm_setr_epi32(0, -1, 0, -1), high = _mm_setr_epi32(0, 0, -1, -1);
  auto start = [&](uint32_t a, uint32_t d, __m128i (&x)[2]) {
    const __m128i step = _mm_set1_epi32(int32_t(d));
    x[0] = _mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(int32_t(a)), _mm_and_si128(step, odd)),
                         _mm_and_si128(_mm_add_epi32(step, step), high));
    x[1] = _mm_add_epi32(x[0], _mm_slli_epi32(step, 2));
  };
  // Each lane's low half in both its halves, the lower one flipped: (~low, low).
  const __m128i flip = _mm_set1_epi32(0xFFFF);
  auto flipped = [&flip](__m128i x) {
    return _mm_xor_si128(
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0)), flip);
  };
  // (32 - f, f) from (~low, low); the top bit the nearest texel's side.
  const __m128i one = _mm_set1_epi32(1);
  auto weights = [&one](__m128i w) { return _mm_add_epi32(_mm_srli_epi16(w, 11), one); };
  __m128i U[2];
  start(uint32_t(k.U), du, U);
  __m128i W[2] = {flipped(U[0]), flipped(U[1])};
  const __m128i stepU = _mm_set1_epi32(int32_t(8 * du));
  const __m128i stepW = _mm_set1_epi32(int32_t((8 * du) << 16 | ((0 - 8 * du) & 0xFFFF)));
  const size_t width = size_t{t.wmask} + 1;
  const uint64_t* row = t.channels + ((uint32_t(k.V) >> 16) & t.hmask) * width;
  __m128i fy[2], next[2], X[2];
  __m128i stepX = _mm_setzero_si128();
  if constexpr (kFlat) {
    const uint32_t f = (uint32_t(k.V) >> 11) & 31;
    fy[0] = fy[1] = _mm_set1_epi32(int32_t(f << 16 | (32 - f)));
    next[0] = next[1] = _mm_set1_epi32(f >= 16 ? -1 : 0);
  } else {
    start(uint32_t(k.V), dv, X);
    X[0] = flipped(X[0]), X[1] = flipped(X[1]);
    stepX = _mm_set1_epi32(int32_t((8 * dv) << 16 | ((0 - 8 * dv) & 0xFFFF)));
  }
  // Eight pixels at o: load(half, x) gives the records of lanes 4 half to 4 half + 3 at columns x.
  auto draw8 = [&](uint16_t* o, auto load) {
    Records r[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i c = _mm_and_si128(U[half], columns);
      const unsigned x[4] = {unsigned(_mm_extract_epi16(c, 1)), unsigned(_mm_extract_epi16(c, 3)),
                             unsigned(_mm_extract_epi16(c, 5)), unsigned(_mm_extract_epi16(c, 7))};
      r[half] = load(half, x);
    }
    __m128i keyed = _mm_setzero_si128();
    const bool anyKeyed = kKey && _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(r[0].one2, r[0].below2),
                                                                 _mm_or_si128(r[1].one2, r[1].below2)));
    if (anyKeyed)
      keyed = _mm_packs_epi32(TakeKeys(r[0], _mm_srli_epi16(W[0], 15), next[0]),
                              TakeKeys(r[1], _mm_srli_epi16(W[1], 15), next[1]));
    __m128i blueRed[2], green[2];
    for (int half = 0; half < 2; ++half) Weigh4(r[half], weights(W[half]), fy[half], blueRed[half], green[half]);
    Store8<k565, kAdd, kKey>(o, _mm_packs_epi32(blueRed[0], blueRed[1]), _mm_packs_epi32(green[0], green[1]),
                             anyKeyed, keyed);
  };
  // The lanes' records in one row and the row below.
  auto inRow = [&width](const uint64_t* row) {
    return [row, width](int, const unsigned* x) {
      const uint64_t* const rows[4] = {row, row, row, row};
      const uint64_t* const below[4] = {row + width, row + width, row + width, row + width};
      return Load4(rows, below, x);
    };
  };
#pragma GCC unroll 1
  for (int h = 0; h < kTexStep; h += 8) {
    if constexpr (!kFlat) {
      for (int i = 0; i < 2; ++i) fy[i] = weights(X[i]), next[i] = _mm_srai_epi32(X[i], 31);
      const uint32_t v = uint32_t(k.V) + uint32_t(h) * dv;
      if ((v ^ (v + 7 * dv)) >> 16) {
        // The lanes' rows one by one.
        const uint64_t* rows[8];
        const uint64_t* below[8];
        for (int i = 0; i < 8; ++i) {
          rows[i] = t.channels + (((v + uint32_t(i) * dv) >> 16) & t.hmask) * width;
          below[i] = rows[i] + width;
        }
        draw8(out + h, [&](int half, const unsigned* x) { return Load4(rows + 4 * half, below + 4 * half, x); });
      } else {
        draw8(out + h, inRow(t.channels + ((v >> 16) & t.hmask) * width));
      }
    } else {
      draw8(out + h, inRow(row));
    }
    for (int half = 0; half < 2; ++half) {
      U[half] = _mm_add_epi32(U[half], stepU), W[half] = _mm_add_epi16(W[half], stepW);
      if constexpr (!kFlat) X[half] = _mm_add_epi16(X[half], stepX);
    }
  }
}

// Whether a full block's steps are at most half a texel: Magnified draws it.
inline bool IsMagnified(const TexBlock& k) {
  return uint32_t(k.dU + 0x8000) <= 0xFFFFu && uint32_t(k.dV + 0x8000) <= 0xFFFFu;
}

// The full blocks of a run magnified alike (falling or rising, level or not) that draw holds,
// block b drawn at out: those found here to add nothing where checked does not tell are left
// out, the others drawn by Magnified.
template <bool k565, bool kAdd, bool kKey, bool kDesc, bool kFlat>
[[gnu::noinline]] void MagnifiedRun(uint16_t* out, const TexBlock* blocks, int b, uint64_t draw, uint64_t checked,
                                    const TexTexture& t) {
  const __m128i columns = _mm_set1_epi32(int32_t((t.wmask << 16) | 0xFFFF));
  for (; draw; draw &= draw - 1) {
    const int i = std::countr_zero(draw);
    const TexBlock& k = blocks[i];
    if (kAdd && t.added && !(checked >> i & 1) && AddsNothingNear(t, k)) continue;
    Magnified<k565, kAdd, kKey, kFlat>(out + kTexStep * (i - b), k, t, columns);
  }
}

// Of the full blocks of a run, a bit each: those magnified so that each step is at most half a
// texel (IsMagnified), those falling (dU < 0) and those level (dV = 0).
struct Kinds {
  uint64_t magnified = 0, falling = 0, level = 0;
  void Add(const TexBlock& k, int b) {
    magnified |= uint64_t(IsMagnified(k)) << b;
    falling |= uint64_t(k.dU < 0) << b;
    level |= uint64_t(k.dV == 0) << b;
  }
};

// The most blocks a call is given (TexturedSpans' runs of ends).
constexpr int kRunBlocks = 64;

// The full blocks' coordinates of a run, BlockOf's words four blocks at a time: floor(t x 65536)
// from the sum t x 65536 + 1.5 x 2^52, whose low 32 bits are the nearest whole number modulo
// 2^32, less one where that lies above; the steps trunc(d x 65536 / 16), exact in doubles (the
// factors are powers of two). False past 2^51 / 65536 texels or a step of 2^31 / 65536, where
// BlockOf serves (blocks then holds nothing of use). blocks has room for full rounded up to four.
//
// With test, also those whose texels add nothing (empty), as AddsNothing finds them, among the
// blocks whose texels' rectangles lie inside the texture (checked): the texels of the first and
// the last pixel and the next column and row, from the four corners' sums.
//
// kinds, where not null, takes the blocks' Kinds.
[[gnu::always_inline]] inline bool FullBlocksOf(const double* u, const double* v, int full, const TexTexture& t,
                                                bool test, TexBlock* blocks, uint64_t& empty, uint64_t& checked,
                                                Kinds* kinds) {
  const __m128d scale = _mm_set1_pd(65536.0), perStep = _mm_set1_pd(65536.0 / kTexStep);
  const __m128d magic = _mm_set1_pd(0x1.8p52);
  const __m128i indefinite = _mm_set1_epi32(INT32_MIN), zero = _mm_setzero_si128();
  const __m128i wm16 = _mm_set1_epi32(int32_t((t.wmask << 16) | 0xFFFF));
  const __m128i hm16 = _mm_set1_epi32(int32_t((t.hmask << 16) | 0xFFFF));
  const __m128i wm = _mm_set1_epi32(int32_t(t.wmask)), hm = _mm_set1_epi32(int32_t(t.hmask));
  const __m128i wEdge = _mm_set1_epi32(int32_t(t.wmask) + 2), hEdge = _mm_set1_epi32(int32_t(t.hmask) + 2);
  const __m128i two = _mm_set1_epi32(2), modestBias = _mm_set1_epi32(1 << 26);
  const int shift = t.logWidth;
  __m128d lowest = _mm_setzero_pd(), highest = _mm_setzero_pd();
  __m128i pastSteps = zero;
  uint64_t e = 0, c = 0, mag = 0, fall = 0, lev = 0;
  for (int b = 0; b < full; b += 4) {
    const double *pu = u + b, *pv = v + b;
    const __m128d u0 = _mm_loadu_pd(pu), u2 = _mm_loadu_pd(pu + 2), v0 = _mm_loadu_pd(pv), v2 = _mm_loadu_pd(pv + 2);
    auto step = [&](const double* to, __m128d from) {
      return _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(to), from), perStep));
    };
    const __m128i dU = _mm_unpacklo_epi64(step(pu + 1, u0), step(pu + 3, u2));
    const __m128i dV = _mm_unpacklo_epi64(step(pv + 1, v0), step(pv + 3, v2));
    // A step past the range converts to the indefinite word (a true -2^31 is the same word).
    pastSteps = _mm_or_si128(pastSteps, _mm_or_si128(_mm_cmpeq_epi32(dU, indefinite), _mm_cmpeq_epi32(dV, indefinite)));
    const __m128d fu0 = _mm_mul_pd(u0, scale), fu2 = _mm_mul_pd(u2, scale);
    const __m128d fv0 = _mm_mul_pd(v0, scale), fv2 = _mm_mul_pd(v2, scale);
    // The starts' extremes (a start that is not finite makes its step so).
    lowest = _mm_min_pd(lowest, _mm_min_pd(_mm_min_pd(fu0, fu2), _mm_min_pd(fv0, fv2)));
    highest = _mm_max_pd(highest, _mm_max_pd(_mm_max_pd(fu0, fu2), _mm_max_pd(fv0, fv2)));
    auto word = [&](__m128d x) {
      const __m128d sum = _mm_add_pd(x, magic);
      return _mm_add_epi32(_mm_castpd_si128(sum), _mm_castpd_si128(_mm_cmpgt_pd(_mm_sub_pd(sum, magic), x)));
    };
    // The low words of two registers of two.
    auto lows = [](__m128i a, __m128i b) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    const __m128i U = _mm_and_si128(lows(word(fu0), word(fu2)), wm16);
    const __m128i V = _mm_and_si128(lows(word(fv0), word(fv2)), hm16);
    static_assert(sizeof(TexBlock) == 16, "U, V, dU, dV");
    const __m128i uv01 = _mm_unpacklo_epi32(U, V), uv23 = _mm_unpackhi_epi32(U, V);
    const __m128i d01 = _mm_unpacklo_epi32(dU, dV), d23 = _mm_unpackhi_epi32(dU, dV);
    __m128i* o = reinterpret_cast<__m128i*>(blocks + b);
    _mm_storeu_si128(o, _mm_unpacklo_epi64(uv01, d01));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi64(uv01, d01));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi64(uv23, d23));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi64(uv23, d23));
    if (kinds) {
      const __m128i half = _mm_set1_epi32(0x8000);
      const __m128i near = _mm_srli_epi32(_mm_or_si128(_mm_add_epi32(dU, half), _mm_add_epi32(dV, half)), 16);
      auto bits = [](__m128i m) { return uint64_t(unsigned(_mm_movemask_ps(_mm_castsi128_ps(m)))); };
      mag |= bits(_mm_cmpeq_epi32(near, zero)) << b;
      fall |= bits(dU) << b;
      lev |= bits(_mm_cmpeq_epi32(dV, zero)) << b;
    }
    if (!test) continue;
    // Steps below 2^26 keep the last pixel's word inside an int32_t.
    const __m128i modest = _mm_cmpeq_epi32(
        _mm_srli_epi32(_mm_or_si128(_mm_add_epi32(dU, modestBias), _mm_add_epi32(dV, modestBias)), 27), zero);
    // The first texel of a coordinate's range, inside the texture, and the texels it spans.
    auto range = [&](__m128i A, __m128i D, __m128i mask, __m128i edge, __m128i& first, __m128i& span) {
      const __m128i from = _mm_srai_epi32(A, 16);
      const __m128i diff =
          _mm_sub_epi32(_mm_srai_epi32(_mm_add_epi32(A, _mm_sub_epi32(_mm_slli_epi32(D, 4), D)), 16), from);
      const __m128i sign = _mm_srai_epi32(diff, 31);
      first = _mm_and_si128(_mm_add_epi32(from, _mm_and_si128(diff, sign)), mask);
      span = _mm_add_epi32(_mm_sub_epi32(_mm_xor_si128(diff, sign), sign), two);
      return _mm_cmpgt_epi32(edge, _mm_add_epi32(first, span));
    };
    __m128i x, cols, y, rows;
    const __m128i fits =
        _mm_and_si128(modest, _mm_and_si128(range(U, dU, wm, wEdge, x, cols), range(V, dV, hm, hEdge, y, rows)));
    const int fit = _mm_movemask_ps(_mm_castsi128_ps(fits));
    if (!fit) continue;
    // The rectangles' corners in the sums, whose rows are the width and one apart; a block that
    // does not fit reads the first sum four times.
    const __m128i top = _mm_and_si128(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(y, shift), y), x), fits);
    const __m128i down = _mm_and_si128(_mm_add_epi32(_mm_slli_epi32(rows, shift), rows), fits);
    const __m128i across = _mm_and_si128(cols, fits);
    alignas(16) uint32_t corner[4][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[0]), top);
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[1]), _mm_add_epi32(top, across));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[2]), _mm_add_epi32(top, down));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[3]), _mm_add_epi32(_mm_add_epi32(top, down), across));
    const uint32_t* s = t.added;
    int none = 0;
    for (int i = 0; i < 4; ++i)
      none |= int(s[corner[3][i]] - s[corner[2][i]] - s[corner[1][i]] + s[corner[0][i]] == 0) << i;
    e |= uint64_t(none & fit) << b;
    c |= uint64_t(fit) << b;
  }
  const uint64_t blocks64 = full >= 64 ? ~uint64_t{0} : (uint64_t{1} << full) - 1;
  empty = e & blocks64, checked = c & blocks64;
  if (kinds) kinds->magnified = mag & blocks64, kinds->falling = fall & blocks64, kinds->level = lev & blocks64;
  const __m128d near =
      _mm_and_pd(_mm_cmpgt_pd(lowest, _mm_set1_pd(-0x1p51)), _mm_cmplt_pd(highest, _mm_set1_pd(0x1p51)));
  return _mm_movemask_pd(near) == 3 && _mm_movemask_epi8(pastSteps) == 0;
}

// n pixels of a block from its words, filtered, a register of four lanes at a time, each lane's
// texels read one by one (LaneTexels) and drawn by Draw4; a last register of fewer lanes is drawn
// through a copy of its pixels.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void Filtered(uint16_t* out, const TexBlock& k, int n, const TexTexture& t,
                                            const Constants& q) {
  const uint32_t du = uint32_t(k.dU), dv = uint32_t(k.dV);
  __m128i U = _mm_add_epi32(_mm_set1_epi32(k.U), _mm_setr_epi32(0, int32_t(du), int32_t(2 * du), int32_t(3 * du)));
  __m128i V = _mm_add_epi32(_mm_set1_epi32(k.V), _mm_setr_epi32(0, int32_t(dv), int32_t(2 * dv), int32_t(3 * dv)));
  const __m128i stepU = _mm_set1_epi32(int32_t(4 * du)), stepV = _mm_set1_epi32(int32_t(4 * dv));
  const __m128i wm = _mm_set1_epi32(int32_t(t.wmask)), hm = _mm_set1_epi32(int32_t(t.hmask));
  // The low halves of the coordinates in both halves of each lane: their top five bits are the
  // weights, their top bit the nearest texel's side.
  auto both = [](__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
  };
  for (int h = 0; h < n; h += 4, U = _mm_add_epi32(U, stepU), V = _mm_add_epi32(V, stepV)) {
    __m128i c00, c01, c10, c11;
    LaneTexels(t, _mm_and_si128(_mm_srli_epi32(U, 16), wm), _mm_and_si128(_mm_srli_epi32(V, 16), hm), c00, c01, c10,
               c11);
    const __m128i UU = both(U), VV = both(V);
    const __m128i f16x = _mm_srli_epi16(UU, 11), right = _mm_srai_epi32(UU, 31);
    const __m128i f16y = _mm_srli_epi16(VV, 11), below = _mm_srai_epi32(VV, 31);
    if (n - h >= 4) {
      Draw4<k565, kAdd, kKey>(out + h, c00, c01, c10, c11, f16x, f16y, right, below, true, q);
    } else {
      uint16_t words[4] = {};
      std::memcpy(words, out + h, sizeof(uint16_t) * size_t(n - h));
      Draw4<k565, kAdd, kKey>(words, c00, c01, c10, c11, f16x, f16y, right, below, true, q);
      std::memcpy(out + h, words, sizeof(uint16_t) * size_t(n - h));
    }
  }
}

// n pixels of a block from its words, each the nearest texel, a register of four lanes at a time.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void Nearest(uint16_t* out, const TexBlock& k, int n, const TexTexture& t,
                                           const Constants& q) {
  const uint32_t du = uint32_t(k.dU), dv = uint32_t(k.dV);
  const __m128i stepU = _mm_setr_epi32(0, int32_t(du), int32_t(2 * du), int32_t(3 * du));
  const __m128i stepV = _mm_setr_epi32(0, int32_t(dv), int32_t(2 * dv), int32_t(3 * dv));
  const __m128i wm = _mm_set1_epi32(int32_t(t.wmask)), hm = _mm_set1_epi32(int32_t(t.hmask));
  for (int h = 0; h < n; h += 4) {
    uint16_t* o = out + h;
    const int lanes = n - h < 4 ? n - h : 4;
    const __m128i U = _mm_add_epi32(_mm_set1_epi32(int32_t(uint32_t(k.U) + uint32_t(h) * du)), stepU);
    const __m128i V = _mm_add_epi32(_mm_set1_epi32(int32_t(uint32_t(k.V) + uint32_t(h) * dv)), stepV);
    const __m128i tx = _mm_and_si128(_mm_srli_epi32(U, 16), wm), ty = _mm_and_si128(_mm_srli_epi32(V, 16), hm);
    uint32_t at[4];
    Lanes(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(ty, t.logWidth), _mm_slli_epi32(ty, 3)), tx), at);
    __m128i c = _mm_setr_epi32(int32_t(t.texels[at[0]]), int32_t(t.texels[at[1]]), int32_t(t.texels[at[2]]),
                               int32_t(t.texels[at[3]]));
    // Lanes whose texel is keyed; a register of keyed pixels only is left as it is.
    const __m128i keyed = _mm_srai_epi32(c, 31);
    const int all = (1 << lanes) - 1;
    if (kKey && (_mm_movemask_ps(_mm_castsi128_ps(keyed)) & all) == all) continue;
    c = _mm_and_si128(c, q.pair);
    uint16_t words[8] = {};
    std::memcpy(words, o, sizeof(uint16_t) * size_t(lanes));
    const __m128i present =
        _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words)), _mm_setzero_si128());
    if constexpr (kAdd) {
      const __m128i s = _mm_add_epi32(_mm_and_si128(_mm_or_si128(present, _mm_slli_epi32(present, 16)), q.pair), c);
      const __m128i carry = _mm_and_si128(s, q.carries);
      __m128i fill = _mm_sub_epi32(carry, _mm_srli_epi32(carry, 5));
      if constexpr (k565) fill = _mm_or_si128(fill, _mm_and_si128(_mm_srli_epi32(carry, 6), q.green));
      c = _mm_and_si128(_mm_or_si128(s, fill), q.pair);
    }
    c = _mm_or_si128(c, _mm_srli_epi32(c, 16));
    if constexpr (kKey) c = Select(keyed, present, c);
    // The lanes' low words side by side.
    const __m128i packed =
        _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 2, 0)), _MM_SHUFFLE(3, 3, 2, 0)),
                          _MM_SHUFFLE(3, 3, 2, 0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(words), packed);
    std::memcpy(o, words, sizeof(uint16_t) * size_t(lanes));
  }
}

template <bool k565, bool kLinear, bool kAdd, bool kKey>
void Blocks(uint16_t* out, const double* u, const double* v, int count, int last, const TexTexture& t) {
  const Constants q = Constants::Make<k565>();
  // The blocks' coordinates first, in a loop of their own, and of the full blocks added, those
  // whose texels add nothing, where the texture is small enough for the coordinates to stay far
  // inside an int32_t.
  const int full = last == kTexStep ? count : count - 1;
  TexBlock blocks[kRunBlocks + 3];
  uint64_t empty = 0, checked = 0;
  const bool test = kAdd && t.added && t.wmask >= 15 && t.hmask >= 15 && (t.wmask | t.hmask) < (1u << 14);
  Kinds kinds;
  if (!FullBlocksOf(u, v, full, t, test, blocks, empty, checked, kLinear ? &kinds : nullptr)) {
    kinds = Kinds{};
    for (int b = 0; b < full; ++b) {
      blocks[b] = BlockOf(u, v, b, kTexStep, t.wmask, t.hmask);
      if constexpr (kLinear) kinds.Add(blocks[b], b);
    }
    empty = checked = 0;
  }
  if (full < count) blocks[full] = BlockOf(u, v, full, last, t.wmask, t.hmask);
  for (int b = 0; b < count;) {
    if (kAdd && (empty >> b & 1)) {
      const int run = std::countr_one(empty >> b);
      out += kTexStep * run;
      b += run;
      continue;
    }
    const int n = b + 1 == count ? last : kTexStep;
    const TexBlock k = blocks[b];
    if constexpr (kLinear) {
      // Magnified full blocks, from the channels' copy, as many alike as follow.
      if (kinds.magnified >> b & 1) {
        const uint64_t falling = kinds.falling >> b & 1 ? kinds.falling : ~kinds.falling;
        const uint64_t level = kinds.level >> b & 1 ? kinds.level : ~kinds.level;
        const int to = b + std::countr_one((kinds.magnified & falling & level) >> b);
        const uint64_t upTo = to >= 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
        const uint64_t draw = upTo & ~((uint64_t{1} << b) - 1) & ~empty;
        if (k.dU < 0)
          k.dV == 0 ? MagnifiedRun<k565, kAdd, kKey, true, true>(out, blocks, b, draw, checked, t)
                    : MagnifiedRun<k565, kAdd, kKey, true, false>(out, blocks, b, draw, checked, t);
        else
          k.dV == 0 ? MagnifiedRun<k565, kAdd, kKey, false, true>(out, blocks, b, draw, checked, t)
                    : MagnifiedRun<k565, kAdd, kKey, false, false>(out, blocks, b, draw, checked, t);
        out += kTexStep * (to - b);
        b = to;
        continue;
      }
    }
    if (kAdd && t.added && !(checked >> b & 1) && AddsNothingNear(t, k, n)) {
      out += n;
      ++b;
      continue;
    }
    if constexpr (kLinear)
      Filtered<k565, kAdd, kKey>(out, k, n, t, q);
    else
      Nearest<k565, kAdd, kKey>(out, k, n, t, q);
    out += n;
    ++b;
  }
}

}  // namespace sse2

// The sixteen modes of one level, by (565, linear, add, key) as bits 3..0.
#define GAME_TEXEL_MODES(ns)                                                         \
  {                                                                                  \
    ns::Blocks<false, false, false, false>, ns::Blocks<false, false, false, true>,   \
        ns::Blocks<false, false, true, false>, ns::Blocks<false, false, true, true>, \
        ns::Blocks<false, true, false, false>, ns::Blocks<false, true, false, true>, \
        ns::Blocks<false, true, true, false>, ns::Blocks<false, true, true, true>,   \
        ns::Blocks<true, false, false, false>, ns::Blocks<true, false, false, true>, \
        ns::Blocks<true, false, true, false>, ns::Blocks<true, false, true, true>,   \
        ns::Blocks<true, true, false, false>, ns::Blocks<true, true, false, true>,   \
        ns::Blocks<true, true, true, false>, ns::Blocks<true, true, true, true>      \
  }
#define GAME_TEXEL_SPANS(ns)                                                                                           \
  {                                                                                                                    \
    ns::Spans<false, false, false, false>, ns::Spans<false, false, false, true>, ns::Spans<false, false, true, false>, \
        ns::Spans<false, false, true, true>, ns::Spans<false, true, false, false>,                                     \
        ns::Spans<false, true, false, true>, ns::Spans<false, true, true, false>, ns::Spans<false, true, true, true>,  \
        ns::Spans<true, false, false, false>, ns::Spans<true, false, false, true>,                                     \
        ns::Spans<true, false, true, false>, ns::Spans<true, false, true, true>, ns::Spans<true, true, false, false>,  \
        ns::Spans<true, true, false, true>, ns::Spans<true, true, true, false>, ns::Spans<true, true, true, true>      \
  }
const TexBlocksFn kSse2[16] = GAME_TEXEL_MODES(sse2);
const TexSpanFn kAvx2[16] = GAME_TEXEL_SPANS(avx2);
const TexSpanFn kAvx512[16] = GAME_TEXEL_SPANS(avx512);
#undef GAME_TEXEL_SPANS
#undef GAME_TEXEL_MODES
#endif

std::atomic<bool> g_perPixel{false};

}  // namespace

bool PerPixel() { return g_perPixel.load(std::memory_order_relaxed); }

TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key, bool channels) {
  if (PerPixel()) return nullptr;
#if GAME_HAS_LEVELS
  // The baseline's magnified blocks read the channels' copy: without it the per-pixel loop serves.
  if (linear && !channels) return nullptr;
  return kSse2[(is565 ? 8 : 0) | (linear ? 4 : 0) | (add ? 2 : 0) | (key ? 1 : 0)];
#else
  (void)is565, (void)linear, (void)add, (void)key, (void)channels;
  return nullptr;
#endif
}

TexSpanFn ChooseTexSpans(bool is565, bool linear, bool add, bool key) {
  if (PerPixel()) return nullptr;
#if GAME_HAS_LEVELS
  const int mode = (is565 ? 8 : 0) | (linear ? 4 : 0) | (add ? 2 : 0) | (key ? 1 : 0);
  switch (cpu::Best()) {
    case cpu::Level::Avx512: return kAvx512[mode];
    case cpu::Level::Avx2: return kAvx2[mode];
    default: return nullptr;
  }
#else
  (void)is565, (void)linear, (void)add, (void)key;
  return nullptr;
#endif
}

bool WantsChannels() {
#if GAME_HAS_LEVELS
  return !PerPixel() && cpu::Best() == cpu::Level::Base;
#else
  return false;
#endif
}

}  // namespace plat::raster::detail

namespace plat::raster {
void PerPixelForTest(bool on) { detail::g_perPixel.store(on, std::memory_order_relaxed); }
}  // namespace plat::raster
