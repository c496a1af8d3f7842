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

// SSE2, four pixels a register, filtered, added and saturated in the spread form of the per-pixel
// loop, lane by lane. SSE2 has no gather and no variable shuffle: a magnified block's lanes take
// their texels from rows of four loaded once a register (Magnified); elsewhere each lane's are
// read one by one, two neighbours of a row with one load from the wrapped copy.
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

// A full block magnified so that each step is at most half a texel: the four lanes of a register
// then lie in at most three neighbouring columns, whose texels (and the next one) a row load of
// four texels holds, and each lane takes its pair from them by masks, without branches (the
// lanes' columns follow no pattern a branch would learn). kDesc: the coordinate falls along the
// block. kFlat: the row and its weight are the block's own (dV = 0). A register whose lanes lie in
// two rows takes its texels lane by lane.
template <bool k565, bool kAdd, bool kKey, bool kDesc, bool kFlat>
[[gnu::always_inline]] inline void Magnified(uint16_t* out, const TexBlock& k, const TexTexture& t,
                                             const Constants& q) {
  const size_t pitch = t.wrappedPitch;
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
  __m128i f16y = both(V), below = _mm_srai_epi32(f16y, 31);
  f16y = _mm_srli_epi16(f16y, 11);
  // The low halves step on by 16-bit sums.
  __m128i UU = both(U);
  const __m128i stepUU = both(stepU);
  const uint32_t* flatRow = t.wrapped + ((uint32_t(k.V) >> 16) & t.hmask) * pitch;
#pragma GCC unroll 1
  for (int h = 0; h < kTexStep; h += 4, U = _mm_add_epi32(U, stepU), UU = _mm_add_epi16(UU, stepUU)) {
    uint16_t* o = out + h;
    const __m128i f16x = _mm_srli_epi16(UU, 11), right = _mm_srai_epi32(UU, 31);
    const __m128i tx = _mm_srli_epi32(U, 16);
    const uint32_t* row = flatRow;
    if constexpr (!kFlat) {
      if (h) V = _mm_add_epi32(V, stepV);
      const __m128i VV = both(V), ty = _mm_srli_epi32(V, 16);
      f16y = _mm_srli_epi16(VV, 11), below = _mm_srai_epi32(VV, 31);
      if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(ty, _mm_shuffle_epi32(ty, 0)))) != 0xF) {
        __m128i c00, c01, c10, c11;
        LaneTexels(t, _mm_and_si128(tx, wm), _mm_and_si128(ty, hm), c00, c01, c10, c11);
        Draw4<k565, kAdd, kKey>(o, c00, c01, c10, c11, f16x, f16y, right, below, true, q);
        continue;
      }
      row = t.wrapped + (uint32_t(_mm_cvtsi128_si32(ty)) & t.hmask) * pitch;
    }
    // Each lane's column from the first of the four (lane 0 rising, lane 3 falling): 0 to 2,
    // counted modulo the word's wrap.
    const __m128i base = _mm_shuffle_epi32(tx, kDesc ? 0xFF : 0x00);
    const __m128i offset = _mm_and_si128(_mm_sub_epi32(tx, base), _mm_set1_epi32(0xFFFF));
    const __m128i past0 = _mm_cmpgt_epi32(offset, _mm_setzero_si128()), past1 = _mm_cmpgt_epi32(offset, q.ones32);
    const uint32_t* p = row + (uint32_t(_mm_cvtsi128_si32(base)) & t.wmask);
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pitch));
    const __m128i both01 = _mm_or_si128(r0, r1);
    // Texels that add nothing (black or keyed) leave the pixels as they are.
    if (kAdd && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(both01, q.pair), _mm_setzero_si128())) == 0xFFFF)
      continue;
    const bool mayKey = kKey && _mm_movemask_ps(_mm_castsi128_ps(both01)) != 0;
    // A lane's texel and the next, picked without branches from the row's four: the first, then
    // changed to the second past column 0 and to the third past column 1.
    auto pick = [&](__m128i r, __m128i& at, __m128i& next) {
      const __m128i t0 = _mm_shuffle_epi32(r, 0x00), t1 = _mm_shuffle_epi32(r, 0x55);
      const __m128i t2 = _mm_shuffle_epi32(r, 0xAA), t3 = _mm_shuffle_epi32(r, 0xFF);
      const __m128i x01 = _mm_xor_si128(t0, t1), x12 = _mm_xor_si128(t1, t2), x23 = _mm_xor_si128(t2, t3);
      at = _mm_xor_si128(_mm_xor_si128(t0, _mm_and_si128(x01, past0)), _mm_and_si128(x12, past1));
      next = _mm_xor_si128(_mm_xor_si128(t1, _mm_and_si128(x12, past0)), _mm_and_si128(x23, past1));
    };
    __m128i c00, c01, c10, c11;
    pick(r0, c00, c01);
    pick(r1, c10, c11);
    Draw4<k565, kAdd, kKey>(o, c00, c01, c10, c11, f16x, f16y, right, below, mayKey, q);
  }
}

// Whether a full block's steps are at most half a texel: Magnified draws it.
inline bool IsMagnified(const TexBlock& k) {
  return uint32_t(k.dU + 0x8000) <= 0xFFFFu && uint32_t(k.dV + 0x8000) <= 0xFFFFu;
}

// The full blocks from b on, up to full, while they are magnified alike (falling or rising,
// level or not): those whose texels add nothing (empty, or found so here where checked does not
// tell) are left out, the others drawn by Magnified. The first block not drawn here.
template <bool k565, bool kAdd, bool kKey, bool kDesc, bool kFlat>
[[gnu::noinline]] int MagnifiedRun(uint16_t* out, const TexBlock* blocks, int b, int full, uint64_t empty,
                                   uint64_t checked, const TexTexture& t, const Constants& q) {
  for (; b < full; ++b, out += kTexStep) {
    const TexBlock& k = blocks[b];
    if (!IsMagnified(k) || (k.dU < 0) != kDesc || (k.dV == 0) != kFlat) break;
    if (kAdd && (empty >> b & 1)) continue;
    if (kAdd && t.added && !(checked >> b & 1) && AddsNothingNear(t, k)) continue;
    Magnified<k565, kAdd, kKey, kDesc, kFlat>(out, k, t, q);
  }
  return b;
}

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
[[gnu::always_inline]] inline bool FullBlocksOf(const double* u, const double* v, int full, const TexTexture& t,
                                                bool test, TexBlock* blocks, uint64_t& empty, uint64_t& checked) {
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
  uint64_t e = 0, c = 0;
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
  if (!FullBlocksOf(u, v, full, t, test, blocks, empty, checked)) {
    for (int b = 0; b < full; ++b) blocks[b] = BlockOf(u, v, b, kTexStep, t.wmask, t.hmask);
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
      // Magnified full blocks, by the shuffles of a row of texels, as many alike as follow.
      if (b < full && IsMagnified(k)) {
        const int to =
            k.dU < 0    ? k.dV == 0
                              ? MagnifiedRun<k565, kAdd, kKey, true, true>(out, blocks, b, full, empty, checked, t, q)
                              : MagnifiedRun<k565, kAdd, kKey, true, false>(out, blocks, b, full, empty, checked, t, q)
               : k.dV == 0 ? MagnifiedRun<k565, kAdd, kKey, false, true>(out, blocks, b, full, empty, checked, t, q)
                        : MagnifiedRun<k565, kAdd, kKey, false, false>(out, blocks, b, full, empty, checked, t, q);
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

TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key) {
  if (PerPixel()) return nullptr;
#if GAME_HAS_LEVELS
  return kSse2[(is565 ? 8 : 0) | (linear ? 4 : 0) | (add ? 2 : 0) | (key ? 1 : 0)];
#else
  (void)is565, (void)linear, (void)add, (void)key;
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

}  // namespace plat::raster::detail

namespace plat::raster {
void PerPixelForTest(bool on) { detail::g_perPixel.store(on, std::memory_order_relaxed); }
}  // namespace plat::raster
