// The texel loop of power-of-two textures for one instruction set, written once: texels.cpp
// includes this file once per wide level, inside that level's namespace and target region, with
// GAME_TEXEL_BYTES the width of its vector registers (32 or 64). No include guard, on purpose.
//
// A register holds the 16.16 coordinates of 8 or 16 pixels of a block; their texels are
// gathered at once, filtered and added in the spread 32-bit form of each lane, and the pixels
// whose nearest texel carries the key are left out of the store by a mask. The arithmetic is
// the per-pixel loop's own, lane by lane, so the pixels come out the same.

constexpr int kBytes = GAME_TEXEL_BYTES;
constexpr int kL = kBytes / 4;  // pixels per register
typedef uint32_t U32 __attribute__((vector_size(kBytes)));
typedef int32_t S32 __attribute__((vector_size(kBytes)));

#if GAME_TEXEL_BYTES == 64
typedef __m512i Reg;
typedef __mmask16 Keep;
#else
typedef __m256i Reg;
typedef U32 Keep;  // all ones where the pixel is written
#endif

[[gnu::always_inline]] inline U32 Iota() {
  U32 v;
  for (int k = 0; k < kL; ++k) v[k] = uint32_t(k);
  return v;
}

[[gnu::always_inline]] inline U32 Gather(const uint32_t* texels, U32 index) {
#if GAME_TEXEL_BYTES == 64
  return reinterpret_cast<U32>(
      _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, reinterpret_cast<Reg>(index), texels, 4));
#else
  return reinterpret_cast<U32>(_mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(texels),
                                                           reinterpret_cast<Reg>(index), _mm256_set1_epi32(-1), 4));
#endif
}

// The count (1 to kL) pixels at p, each widened to 32 bits; the rest 0.
[[gnu::always_inline]] inline U32 LoadPixels(const uint16_t* p, int count) {
#if GAME_TEXEL_BYTES == 64
  const __m256i words = _mm256_maskz_loadu_epi16(__mmask16((1u << count) - 1), p);
  return reinterpret_cast<U32>(_mm512_maskz_cvtepu16_epi32(0xFFFF, words));
#else
  uint16_t w[kL] = {};
  if (count == kL)
    std::memcpy(w, p, sizeof w);
  else
    for (int k = 0; k < count; ++k) w[k] = p[k];
  __m128i words;
  std::memcpy(&words, w, sizeof words);
  return reinterpret_cast<U32>(_mm256_cvtepu16_epi32(words));
#endif
}

// The low 16 bits of the lanes to the first count pixels at p where keep holds.
[[gnu::always_inline]] inline void StorePixels(uint16_t* p, U32 v, Keep keep, int count, U32 present) {
#if GAME_TEXEL_BYTES == 64
  (void)present;
  _mm512_mask_cvtepi32_storeu_epi16(p, keep & __mmask16((1u << count) - 1), reinterpret_cast<Reg>(v));
#else
  const U32 out = (v & keep) | (present & ~keep);
  uint16_t w[kL];
  for (int k = 0; k < kL; ++k) w[k] = uint16_t(out[k]);
  if (count == kL)
    std::memcpy(p, w, sizeof w);
  else
    for (int k = 0; k < count; ++k) p[k] = w[k];
#endif
}

#if GAME_TEXEL_BYTES == 32
[[gnu::always_inline]] inline U32 Pick(U32 row, U32 index) {
  return reinterpret_cast<U32>(_mm256_permutevar8x32_epi32(reinterpret_cast<Reg>(row), reinterpret_cast<Reg>(index)));
}
#endif

// The texels of a register whose four neighbours lie in a window of the texture: at most kL - 1
// columns wide and three rows high, inside one turn of the wrap (a magnified texture, as the
// clouds are). Its rows are loaded whole and each lane picks its texels from them; false
// (nothing set) where the window does not fit and the texels are gathered one by one.
// u, v are the 16.16 coordinates of the first lane, du, dv their steps per lane.
[[gnu::always_inline]] inline bool Window(const TexTexture& t, uint32_t u, int32_t du, uint32_t v, int32_t dv, U32 tx,
                                          U32 ty, U32& c00, U32& c01, U32& c10, U32& c11) {
  // The lanes step evenly from the first to the last: their texels lie between those two,
  // counted without the wrap (a 16.16 word wraps at a whole number of turns).
  auto range = [](uint32_t a, int32_t d, int64_t& lo, int64_t& hi) {
    const int64_t first = int64_t{a} >> 16, last = (int64_t{a} + int64_t{d} * (kL - 1)) >> 16;
    lo = std::min(first, last), hi = std::max(first, last);
  };
  int64_t xlo, xhi, ylo, yhi;
  range(u, du, xlo, xhi);
  range(v, dv, ylo, yhi);
  const int64_t wm = t.wmask, hm = t.hmask;
  // Columns xlo .. xhi + 1 and rows ylo .. yhi + 1 within one turn, in rows of a register's
  // width at least; the window's columns start early enough for a whole register of them.
  if (xhi + 1 - xlo > kL - 1 || yhi - ylo > 1 || ((xlo ^ (xhi + 1)) & ~wm) || ((ylo ^ (yhi + 1)) & ~hm) || wm < kL - 1)
    return false;
  const uint32_t x0 = uint32_t(std::min<int64_t>(xlo & wm, wm + 1 - kL)), y0 = uint32_t(ylo & hm);
  const uint32_t* row0 = t.texels + (size_t{y0} << t.logWidth) + x0;
  const size_t pitch = size_t{1} << t.logWidth;
  U32 r0, r1, r2;
  std::memcpy(&r0, row0, sizeof r0);
  std::memcpy(&r1, row0 + pitch, sizeof r1);
  if (yhi > ylo)
    std::memcpy(&r2, row0 + 2 * pitch, sizeof r2);
  else
    r2 = r1;  // no lane reaches the third row
  // 0 .. kL - 2 and 0 .. 1: the columns and rows after them lie inside the window.
  const U32 ox = tx - x0, oy = ty - y0;
#if GAME_TEXEL_BYTES == 64
  // Two rows make one table of 32 texels: the row picks the upper half.
  const Reg i0 = reinterpret_cast<Reg>(ox | (oy << 4)), i1 = reinterpret_cast<Reg>((ox + 1) | (oy << 4));
  const Reg a = reinterpret_cast<Reg>(r0), b = reinterpret_cast<Reg>(r1), c = reinterpret_cast<Reg>(r2);
  c00 = reinterpret_cast<U32>(_mm512_permutex2var_epi32(a, i0, b));
  c01 = reinterpret_cast<U32>(_mm512_permutex2var_epi32(a, i1, b));
  c10 = reinterpret_cast<U32>(_mm512_permutex2var_epi32(b, i0, c));
  c11 = reinterpret_cast<U32>(_mm512_permutex2var_epi32(b, i1, c));
#else
  const U32 first = reinterpret_cast<U32>(oy == 0), ox1 = ox + 1;
  c00 = (Pick(r0, ox) & first) | (Pick(r1, ox) & ~first);
  c01 = (Pick(r0, ox1) & first) | (Pick(r1, ox1) & ~first);
  c10 = (Pick(r1, ox) & first) | (Pick(r2, ox) & ~first);
  c11 = (Pick(r1, ox1) & first) | (Pick(r2, ox1) & ~first);
#endif
  return true;
}

#if GAME_TEXEL_BYTES == 32
// The texels of a block whose n pixels all filter between one row and the next, in a window of
// kL columns inside one turn (a texture magnified across the screen, as the clouds are): the two
// rows loaded once for the block's registers. clean: no texel of the window is keyed; nothing:
// the texels the block filters add nothing (as AddsNothing finds, from the rows themselves).
struct BlockRows {
  U32 r0, r1;
  uint32_t x0;
  bool clean, nothing;
};
template <bool kAdd>
[[gnu::always_inline]] inline bool RowsOf(const TexTexture& t, const TexBlock& k, int n, BlockRows& rows) {
  auto range = [n](uint32_t a, int32_t d, int64_t& lo, int64_t& hi) {
    const int64_t first = int64_t{a} >> 16, last = (int64_t{a} + int64_t{d} * (n - 1)) >> 16;
    lo = std::min(first, last), hi = std::max(first, last);
  };
  int64_t xlo, xhi, ylo, yhi;
  range(uint32_t(k.U), k.dU, xlo, xhi);
  range(uint32_t(k.V), k.dV, ylo, yhi);
  const int64_t wm = t.wmask;
  if (xhi + 1 - xlo > kL - 1 || yhi != ylo || ((xlo ^ (xhi + 1)) & ~wm) || wm < kL - 1) return false;
  rows.x0 = uint32_t(std::min<int64_t>(xlo & wm, wm + 1 - kL));
  const uint32_t y0 = uint32_t(ylo) & t.hmask, y1 = (y0 + 1) & t.hmask;
  std::memcpy(&rows.r0, t.texels + (size_t{y0} << t.logWidth) + rows.x0, sizeof rows.r0);
  std::memcpy(&rows.r1, t.texels + (size_t{y1} << t.logWidth) + rows.x0, sizeof rows.r1);
  const U32 both = rows.r0 | rows.r1;
  rows.clean = _mm256_movemask_ps(reinterpret_cast<__m256>(both)) == 0;
  if constexpr (kAdd) {
    // Columns xlo .. xhi + 1 of the window.
    const S32 column = reinterpret_cast<S32>(Iota()) - int32_t((uint32_t(xlo) & t.wmask) - rows.x0);
    const U32 used = reinterpret_cast<U32>((column >= 0) & (column <= int32_t(xhi + 1 - xlo)));
    rows.nothing = _mm256_testz_si256(reinterpret_cast<Reg>(both & ~kKeyedTexel), reinterpret_cast<Reg>(used));
  }
  return true;
}

// The low 16 bits of the lanes of a whole register to p.
[[gnu::always_inline]] inline void StoreAll(uint16_t* p, U32 v) {
  const __m256i w = reinterpret_cast<Reg>(v & 0xFFFFu);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                   _mm_packus_epi32(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)));
}
#endif

// (a x (32 - f) + b x f) / 32 per channel, written as (32a + (b - a) f) / 32: the same word.
template <uint32_t kPair>
[[gnu::always_inline]] inline U32 Lerp(U32 a, U32 b, U32 f) {
  return (((a << 5) + (b - a) * f) >> 5) & kPair;
}

// The pixels present, spread, plus c (spread) with every channel limited to its maximum: a
// carry out of a channel fills it.
template <uint32_t kPair, uint32_t kCarries, bool k565>
[[gnu::always_inline]] inline U32 AddSaturated(U32 present, U32 c) {
  const U32 s = ((present | present << 16) & kPair) + c, carries = s & kCarries;
  U32 fill = carries - (carries >> 5);
  if constexpr (k565) fill |= (carries >> 6) & (1u << 21);
  return (s | fill) & kPair;
}

// The coordinates of count blocks (BlockOf), the last of last pixels; eight full blocks a
// register on AVX-512, four on AVX2, by the same steps as BlockOf takes one by one.
[[gnu::always_inline]] inline void Coordinates(const double* u, const double* v, int count, int last,
                                               const TexTexture& t, TexBlock* out) {
  int j = 0;
#if GAME_TEXEL_BYTES == 64
  const int full = last == kTexStep ? count : count - 1;
  const __m512d limit = _mm512_set1_pd(0x1p62), scale = _mm512_set1_pd(65536.0), per = _mm512_set1_pd(1.0 / kTexStep);
  // floor(t x 65536) (Wrap) or trunc(t x 65536) in 64-bit lanes; 0 past the limit.
  auto whole = [&](__m512d x, bool floor) {
    const __m512d f = _mm512_mul_pd(x, scale);
    const __mmask8 valid = _mm512_cmp_pd_mask(_mm512_abs_pd(f), limit, _CMP_LT_OQ);
    __m512i i = _mm512_cvttpd_epi64(f);
    if (floor)
      i = _mm512_mask_sub_epi64(i, _mm512_cmp_pd_mask(_mm512_cvtepi64_pd(i), f, _CMP_GT_OQ), i, _mm512_set1_epi64(1));
    return _mm512_maskz_mov_epi64(valid, i);
  };
  const __m512i um = _mm512_set1_epi64((int64_t{t.wmask} << 16) | 0xFFFF),
                vm = _mm512_set1_epi64((int64_t{t.hmask} << 16) | 0xFFFF);
  for (; j + 8 <= full; j += 8) {
    const __m512d u0 = _mm512_loadu_pd(u + j), u1 = _mm512_loadu_pd(u + j + 1);
    const __m512d v0 = _mm512_loadu_pd(v + j), v1 = _mm512_loadu_pd(v + j + 1);
    const __m256i U = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_and_si512(whole(u0, true), um));
    const __m256i V = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_and_si512(whole(v0, true), vm));
    const __m256i dU = _mm512_maskz_cvtepi64_epi32(0xFF, whole(_mm512_mul_pd(_mm512_sub_pd(u1, u0), per), false));
    const __m256i dV = _mm512_maskz_cvtepi64_epi32(0xFF, whole(_mm512_mul_pd(_mm512_sub_pd(v1, v0), per), false));
    alignas(32) int32_t cu[8], cv[8], cdu[8], cdv[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(cu), U);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cv), V);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cdu), dU);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cdv), dV);
    for (int k = 0; k < 8; ++k) out[j + k] = TexBlock{cu[k], cv[k], cdu[k], cdv[k]};
  }
#else
  // Four full blocks a register of doubles. floor or trunc(t x 65536) modulo 2^32 is the low
  // word of the 64-bit integer; both are whole numbers, so their difference is exact.
  const int full = last == kTexStep ? count : count - 1;
  const __m256d limit = _mm256_set1_pd(0x1p62), scale = _mm256_set1_pd(65536.0), per = _mm256_set1_pd(1.0 / kTexStep);
  const __m256d turn = _mm256_set1_pd(0x1p32), perTurn = _mm256_set1_pd(0x1p-32), half = _mm256_set1_pd(0x1p31);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  // 0 past the limit (also NaN).
  auto whole = [&](__m256d x, bool floor) {
    const __m256d f = _mm256_mul_pd(x, scale);
    const __m256d valid = _mm256_cmp_pd(_mm256_and_pd(f, magnitude), limit, _CMP_LT_OQ);
    const __m256d i = floor ? _mm256_floor_pd(f) : _mm256_round_pd(f, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d low =
        _mm256_and_pd(_mm256_sub_pd(i, _mm256_mul_pd(_mm256_floor_pd(_mm256_mul_pd(i, perTurn)), turn)), valid);
    return _mm_xor_si128(_mm256_cvttpd_epi32(_mm256_sub_pd(low, half)), _mm_set1_epi32(INT32_MIN));
  };
  const __m128i um = _mm_set1_epi32(int32_t((t.wmask << 16) | 0xFFFF)),
                vm = _mm_set1_epi32(int32_t((t.hmask << 16) | 0xFFFF));
  for (; j + 4 <= full; j += 4) {
    const __m256d u0 = _mm256_loadu_pd(u + j), u1 = _mm256_loadu_pd(u + j + 1);
    const __m256d v0 = _mm256_loadu_pd(v + j), v1 = _mm256_loadu_pd(v + j + 1);
    __m128 U = _mm_castsi128_ps(_mm_and_si128(whole(u0, true), um));
    __m128 V = _mm_castsi128_ps(_mm_and_si128(whole(v0, true), vm));
    __m128 dU = _mm_castsi128_ps(whole(_mm256_mul_pd(_mm256_sub_pd(u1, u0), per), false));
    __m128 dV = _mm_castsi128_ps(whole(_mm256_mul_pd(_mm256_sub_pd(v1, v0), per), false));
    _MM_TRANSPOSE4_PS(U, V, dU, dV);
    _mm_storeu_ps(reinterpret_cast<float*>(out + j), U);
    _mm_storeu_ps(reinterpret_cast<float*>(out + j + 1), V);
    _mm_storeu_ps(reinterpret_cast<float*>(out + j + 2), dU);
    _mm_storeu_ps(reinterpret_cast<float*>(out + j + 3), dV);
  }
#endif
  for (; j < count; ++j) out[j] = BlockOf(u, v, j, j + 1 == count ? last : kTexStep, t.wmask, t.hmask);
}

template <bool k565, bool kLinear, bool kAdd, bool kKey>
void Blocks(uint16_t* out, const double* u, const double* v, int count, int last, const TexTexture& t) {
  constexpr uint32_t kPair = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
  constexpr uint32_t kCarries = k565 ? 0x08010020u : 0x04008020u;
  const U32 iota = Iota();
  const uint32_t wmask = t.wmask, hmask = t.hmask;
  const int shift = t.logWidth;
  TexBlock blocks[64];
  Coordinates(u, v, count, last, t, blocks);
  for (int b = 0; b < count; ++b) {
    const TexBlock& k = blocks[b];
    const int pixels = b + 1 == count ? last : kTexStep;
#if GAME_TEXEL_BYTES == 32
    // A magnified block in one row pair: the filter picks from the rows, the blend reads and
    // writes whole registers; without keyed texels in the rows, no pixel is tested for the key.
    BlockRows rows;
    const bool magnified = kLinear && RowsOf<kAdd>(t, k, pixels, rows);
#else
    constexpr bool magnified = false;
    struct {
      bool nothing;
    } rows{};
#endif
    if (kAdd && t.added &&
        (magnified ? rows.nothing : AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, pixels))) {
      out += pixels;
      continue;
    }
#if GAME_TEXEL_BYTES == 32
    if (magnified) {
      constexpr uint32_t kChannels = ~kKeyedTexel;
      const U32 m0 = rows.r0 & kChannels, m1 = rows.r1 & kChannels;
      U32 U = uint32_t(k.U) + iota * uint32_t(k.dU), V = uint32_t(k.V) + iota * uint32_t(k.dV);
      const uint32_t stepU = uint32_t(kL) * uint32_t(k.dU), stepV = uint32_t(kL) * uint32_t(k.dV);
      for (int h = 0; h < pixels; h += kL, U += stepU, V += stepV) {
        uint16_t* o = out + h;
        const int n = pixels - h < kL ? pixels - h : kL;
        const U32 ox = ((U >> 16) & wmask) - rows.x0, ox1 = ox + 1, fx = (U >> 11) & 31, fy = (V >> 11) & 31;
        Keep keep = ~U32{};
        if (kKey && !rows.clean) {
          // The nearest texel: the next column from the middle on, the next row likewise.
          const U32 near = ox - reinterpret_cast<U32>(fx >= 16);
          const __m256i nearest =
              _mm256_blendv_epi8(reinterpret_cast<Reg>(Pick(rows.r0, near)), reinterpret_cast<Reg>(Pick(rows.r1, near)),
                                 reinterpret_cast<Reg>(fy >= 16));
          const int kept = ~_mm256_movemask_ps(_mm256_castsi256_ps(nearest)) & ((1 << n) - 1);
          if (kept == 0) continue;
          keep = reinterpret_cast<U32>(reinterpret_cast<S32>(reinterpret_cast<U32>(nearest)) >= 0);
        }
        U32 c =
            Lerp<kPair>(Lerp<kPair>(Pick(m0, ox), Pick(m0, ox1), fx), Lerp<kPair>(Pick(m1, ox), Pick(m1, ox1), fx), fy);
        const bool whole = n == kL && !(kKey && !rows.clean);
        U32 present = {};
        if (whole) {
          if constexpr (kAdd)
            present =
                reinterpret_cast<U32>(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(o))));
        } else {
          present = LoadPixels(o, n);
        }
        if constexpr (kAdd) c = AddSaturated<kPair, kCarries, k565>(present, c);
        if (whole)
          StoreAll(o, c | c >> 16);
        else
          StorePixels(o, c | c >> 16, keep, n, present);
      }
      out += pixels;
      continue;
    }
#endif
    for (int h = 0; h < pixels; h += kL) {
      uint16_t* o = out + h;
      const int n = pixels - h < kL ? pixels - h : kL;
      const U32 U = (uint32_t(k.U) + uint32_t(h) * uint32_t(k.dU)) + iota * uint32_t(k.dU);
      const U32 V = (uint32_t(k.V) + uint32_t(h) * uint32_t(k.dV)) + iota * uint32_t(k.dV);
      const U32 tx = (U >> 16) & wmask, ty = (V >> 16) & hmask;
      // The nearest texel decides the key; keyed texels weigh in as black. A register of keyed
      // pixels only is left as it is.
      U32 c, nearest;
      U32 c00, c01, c10, c11, fx, fy;
      if constexpr (!kLinear) {
        c = nearest = Gather(t.texels, (ty << shift) | tx);
      } else {
        fx = (U >> 11) & 31, fy = (V >> 11) & 31;
        if (!Window(t, U[0], k.dU, V[0], k.dV, tx, ty, c00, c01, c10, c11)) {
          const U32 tx1 = (tx + 1) & wmask, ty1 = ((ty + 1) & hmask) << shift, ty0 = ty << shift;
          c00 = Gather(t.texels, ty0 | tx), c01 = Gather(t.texels, ty0 | tx1);
          c10 = Gather(t.texels, ty1 | tx), c11 = Gather(t.texels, ty1 | tx1);
        }
        const U32 right = reinterpret_cast<U32>(fx >= 16), low = reinterpret_cast<U32>(fy >= 16);
        const U32 top = (c01 & right) | (c00 & ~right), bottom = (c11 & right) | (c10 & ~right);
        nearest = (bottom & low) | (top & ~low);
      }
#if GAME_TEXEL_BYTES == 64
      const Keep keep =
          kKey ? Keep(_mm512_testn_epi32_mask(reinterpret_cast<Reg>(nearest), _mm512_set1_epi32(int(kKeyedTexel))) &
                      ((1u << n) - 1))
               : Keep(0xFFFF);
      if (kKey && keep == 0) continue;
#else
      const Keep keep = kKey ? reinterpret_cast<U32>(reinterpret_cast<S32>(nearest) >= 0) : ~U32{};
      if (kKey && (_mm256_movemask_ps(reinterpret_cast<__m256>(keep)) & ((1 << n) - 1)) == 0) continue;
#endif
      if constexpr (kLinear) {
        constexpr uint32_t kChannels = ~kKeyedTexel;
        c = Lerp<kPair>(Lerp<kPair>(c00 & kChannels, c01 & kChannels, fx),
                        Lerp<kPair>(c10 & kChannels, c11 & kChannels, fx), fy);
      }
      c &= kPair;
      U32 present = {};
      if (kAdd || GAME_TEXEL_BYTES != 64) present = LoadPixels(o, n);
      if constexpr (kAdd) c = AddSaturated<kPair, kCarries, k565>(present, c);
      StorePixels(o, c | c >> 16, keep, n, present);
    }
    out += pixels;
  }
}
