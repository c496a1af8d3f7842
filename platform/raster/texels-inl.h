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

// (a x (32 - f) + b x f) / 32 per channel, written as (32a + (b - a) f) / 32: the same word.
template <uint32_t kPair>
[[gnu::always_inline]] inline U32 Lerp(U32 a, U32 b, U32 f) {
  return (((a << 5) + (b - a) * f) >> 5) & kPair;
}

// The coordinates of count blocks (BlockOf), the last of last pixels; on AVX-512 eight full
// blocks a register, by the same steps as BlockOf takes one by one.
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
    if (kAdd && t.added && AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, pixels)) {
      out += pixels;
      continue;
    }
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
      if constexpr (kAdd) {
        // AddSaturated: a carry out of a channel fills it.
        const U32 s = ((present | present << 16) & kPair) + c, carries = s & kCarries;
        U32 fill = carries - (carries >> 5);
        if constexpr (k565) fill |= (carries >> 6) & (1u << 21);
        c = (s | fill) & kPair;
      }
      StorePixels(o, c | c >> 16, keep, n, present);
    }
    out += pixels;
  }
}
