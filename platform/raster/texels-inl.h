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
  const size_t pitch = t.wrappedPitch;
  const uint32_t* row0 = t.texels + y0 * pitch + x0;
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

// The constants of Magnified, made once for a run of blocks.
struct MagnifiedConstants {
  __m256i iota, pair, key;
  // Of MagnifiedRegisters: each lane's next column; the channels of a spread word times 32;
  // half a texel; the bit of the nearest row's key shift; two channels of a word.
  __m256i next, pair32, half, sixteen, green, red;
  template <bool k565>
  static MagnifiedConstants Make() {
    constexpr uint32_t kPair = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
    return {_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
            _mm256_set1_epi32(int32_t(kPair)),
            _mm256_set1_epi32(int32_t(kKeyedTexel)),
            _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7),
            _mm256_set1_epi32(int32_t(kPair << 5)),
            _mm256_set1_epi32(0x8000),
            _mm256_set1_epi32(16),
            _mm256_set1_epi16(k565 ? 0x07E0 : 0x03E0),
            _mm256_set1_epi16(int16_t(k565 ? 0xF800 : 0x7C00))};
  }
  // Hides the values from the compiler, which would otherwise build every constant again from
  // its immediate in each block: they are then made once and kept (or spilled) as they are.
  void Hold() {
    asm("" : "+x"(iota), "+x"(pair), "+x"(key), "+x"(next), "+x"(pair32));
    asm("" : "+x"(half), "+x"(sixteen), "+x"(green), "+x"(red));
  }
};

// A row of a block's window made ready for the filter: each column's texel times 32, and the
// step from it to the next column's; channels only (a keyed texel's are 0, its key bit is left
// out).
struct FilterRow {
  __m256i a32, d;
};
template <bool kKeyed>
[[gnu::always_inline]] inline FilterRow FilterRowOf(__m256i row, const MagnifiedConstants& q) {
  const __m256i c = kKeyed ? _mm256_and_si256(row, q.pair) : row;
  return {_mm256_slli_epi32(c, 5), _mm256_sub_epi32(_mm256_permutevar8x32_epi32(c, q.next), c)};
}

// a where the sign bit of the lane's mask is clear, b where it is set.
[[gnu::always_inline]] inline __m256i BySign(__m256i a, __m256i b, __m256i mask) {
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _mm256_castsi256_ps(mask)));
}

// The 16 pixels p plus the 16 pixels c, each channel limited to its maximum.
template <bool k565>
[[gnu::always_inline]] inline __m256i AddWords(__m256i p, __m256i c, const MagnifiedConstants& q) {
  // Blue moved to the top of the word is held by the word's own saturation, and so is the
  // 5-6-5 red there; a channel that fits the word below its maximum's double, by a minimum.
  auto below = [&](__m256i m) {
    return _mm256_min_epu16(_mm256_add_epi16(_mm256_and_si256(p, m), _mm256_and_si256(c, m)), m);
  };
  const __m256i blue = _mm256_srli_epi16(_mm256_adds_epu16(_mm256_slli_epi16(p, 11), _mm256_slli_epi16(c, 11)), 11);
  __m256i red;
  if constexpr (k565)
    red = _mm256_and_si256(_mm256_adds_epu16(p, _mm256_and_si256(c, q.red)), q.red);  // no carry from below
  else
    red = below(q.red);
  return _mm256_or_si256(_mm256_or_si256(blue, below(q.green)), red);
}

// The first n (below 16) words at from to to, in pieces of fixed sizes.
[[gnu::always_inline]] inline void CopyWords(uint16_t* to, const uint16_t* from, int n) {
  int i = 0;
  if (n & 8) std::memcpy(to, from, 16), i = 8;
  if (n & 4) std::memcpy(to + i, from + i, 8), i += 4;
  if (n & 2) std::memcpy(to + i, from + i, 4), i += 2;
  if (n & 1) to[i] = from[i];
}

// The registers of MagnifiedDraw: the n pixels at out from the lanes' coordinates U, V on,
// stepping nextU, nextV a register, filtering texels of the window's rows r0, r1 and (kRows,
// some lane a row further down) r2; kKeyed where the window holds a keyed texel.
//
// The window's rows are made ready once (FilterRowOf), so that a lane's horizontal lerp is one
// multiply and add of what it picks. Each register gives its eight pixels spread and filtered;
// the block's two fold into sixteen words, which are added to the pixels present as words.
template <bool k565, bool kAdd, bool kRows, bool kKeyed>
[[gnu::always_inline]] inline void MagnifiedRegisters(uint16_t* out, int n, const MagnifiedConstants& q, __m256i r0,
                                                      __m256i r1, __m256i r2, __m256i U, __m256i V, __m256i nextU,
                                                      __m256i nextV) {
  const FilterRow f0 = FilterRowOf<kKeyed>(r0, q), f1 = FilterRowOf<kKeyed>(r1, q);
  const FilterRow f2 = kRows ? FilterRowOf<kKeyed>(r2, q) : f1;
  // The key bits of each column's rows, the first at bit 31 and each further one kRowBits
  // lower: shifted left by the nearest row's kRowBits multiple, the nearest texel's at bit 31.
  constexpr int kRowBits = kRows ? 8 : 16;
  __m256i keys = _mm256_setzero_si256();
  if constexpr (kKeyed) {
    keys = _mm256_or_si256(_mm256_and_si256(r0, q.key), _mm256_srli_epi32(_mm256_and_si256(r1, q.key), kRowBits));
    if constexpr (kRows) keys = _mm256_or_si256(keys, _mm256_srli_epi32(_mm256_and_si256(r2, q.key), 2 * kRowBits));
  }
  // In c the eight pixels filtered from the coordinates U, V, spread (their halves apart); where
  // kKeyed, in the sign bit of each lane of keyed whether the pixel's nearest texel is keyed,
  // its pixel in c then 0. False where every lane's is.
  auto one = [&](__m256i U, __m256i V, __m256i & c, __m256i & keyed) __attribute__((always_inline)) {
    const __m256i ox = _mm256_srli_epi32(U, 16);
    const __m256i fx = _mm256_srli_epi32(_mm256_slli_epi32(U, 16), 27);
    const __m256i fy = _mm256_srli_epi32(_mm256_slli_epi32(V, 16), 27);
    if constexpr (kKeyed) {
      // The nearest texel decides: the next column from the middle on, the next row likewise.
      const __m256i column = _mm256_srli_epi32(_mm256_add_epi32(U, q.half), 16);
      const __m256i row = kRows ? _mm256_slli_epi32(_mm256_srli_epi32(_mm256_add_epi32(V, q.half), 16), 3)
                                : _mm256_and_si256(fy, q.sixteen);
      keyed = _mm256_sllv_epi32(_mm256_permutevar8x32_epi32(keys, column), row);
      if (_mm256_movemask_ps(_mm256_castsi256_ps(keyed)) == 0xFF) return false;
    }
    __m256i a0 = _mm256_permutevar8x32_epi32(f0.a32, ox), d0 = _mm256_permutevar8x32_epi32(f0.d, ox);
    __m256i a1 = _mm256_permutevar8x32_epi32(f1.a32, ox), d1 = _mm256_permutevar8x32_epi32(f1.d, ox);
    if constexpr (kRows) {
      const __m256i lower = _mm256_slli_epi32(V, 15);  // texels from a row further down
      a0 = BySign(a0, a1, lower), d0 = BySign(d0, d1, lower);
      a1 = BySign(a1, _mm256_permutevar8x32_epi32(f2.a32, ox), lower);
      d1 = BySign(d1, _mm256_permutevar8x32_epi32(f2.d, ox), lower);
    }
    // Each row across, 32 times its channels and their fractions; their channels times 32
    // down, the fractions dropped; then down.
    const __m256i h0 = _mm256_add_epi32(a0, _mm256_mullo_epi32(d0, fx));
    const __m256i h1 = _mm256_add_epi32(a1, _mm256_mullo_epi32(d1, fx));
    const __m256i top = _mm256_and_si256(h0, q.pair32), bottom = _mm256_and_si256(h1, q.pair32);
    const __m256i step = _mm256_sub_epi32(_mm256_srli_epi32(bottom, 5), _mm256_srli_epi32(top, 5));
    c = _mm256_and_si256(_mm256_srli_epi32(_mm256_add_epi32(top, _mm256_mullo_epi32(step, fy)), 5), q.pair);
    if constexpr (kKeyed) c = _mm256_andnot_si256(_mm256_srai_epi32(keyed, 31), c);
    return true;
  };
  // The block's pixels present, as words (the first n; the rest 0).
  __m256i p = _mm256_setzero_si256();
  alignas(32) uint16_t part[16] = {};
  if (kAdd || kKeyed) {
    if (n == 16) {
      p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    } else {
      CopyWords(part, out, n);
      p = _mm256_load_si256(reinterpret_cast<const __m256i*>(part));
    }
  }
  __m256i c0 = _mm256_setzero_si256(), c1 = c0, k0 = _mm256_set1_epi32(-1), k1 = k0;
  bool any = one(U, V, c0, k0);
  if (n > 8) any |= one(_mm256_add_epi32(U, nextU), _mm256_add_epi32(V, nextV), c1, k1);
  if (!any) return;
  // The two registers' halves added in pairs (their bits lie apart, so the sum is the pixel),
  // in the order of the lanes.
  __m256i words = _mm256_permute4x64_epi64(_mm256_hadd_epi16(c0, c1), _MM_SHUFFLE(3, 1, 2, 0));
  // A keyed pixel's filtered word is 0: added, it leaves a 5-6-5 pixel as it is; a 5-5-5 one
  // (its top bit) and a replaced one are put back from the pixels present.
  constexpr bool kAsItIs = kKeyed && (!kAdd || !k565);
  if constexpr (kAdd) words = AddWords<k565>(p, words, q);
  if constexpr (kAsItIs) {
    const __m256i keyed = _mm256_permute4x64_epi64(
        _mm256_packs_epi32(_mm256_srai_epi32(k0, 31), _mm256_srai_epi32(k1, 31)), _MM_SHUFFLE(3, 1, 2, 0));
    words = _mm256_blendv_epi8(words, p, keyed);
  }
  if (n == 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), words);
  } else {
    _mm256_store_si256(reinterpret_cast<__m256i*>(part), words);
    CopyWords(out, part, n);
  }
}

// The word at x in every lane, by one load.
[[gnu::always_inline]] inline __m256i Splat(const int32_t& x) { return _mm256_broadcastd_epi32(_mm_loadu_si32(&x)); }

// The drawing of Magnified, its window found: at, the offset of its first texel in the wrapped
// copy; columns and rows, those it spans beyond the first; u0, v0 the block's coordinates from
// the window's first column and row on.
// The steps and coordinates come by reference, so that each reaches its register straight from
// where it is kept.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void MagnifiedDraw(uint16_t* out, const int32_t& du, const int32_t& dv, int n,
                                                 const TexTexture& t, const MagnifiedConstants& q, size_t at,
                                                 int32_t columns, int32_t rows, const int32_t& u0, const int32_t& v0) {
  const size_t pitch = t.wrappedPitch;
  const uint32_t* w = t.wrapped + at;
  // The window's columns the block filters: 0 .. columns + 1 (columns is 0 to kWrapPad - 2).
  alignas(32) static constexpr int32_t kUsed[kWrapPad - 1][8] = {
      {-1, -1, 0, 0, 0, 0, 0, 0},       {-1, -1, -1, 0, 0, 0, 0, 0},    {-1, -1, -1, -1, 0, 0, 0, 0},
      {-1, -1, -1, -1, -1, 0, 0, 0},    {-1, -1, -1, -1, -1, -1, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, 0},
      {-1, -1, -1, -1, -1, -1, -1, -1},
  };
  const __m256i used = _mm256_load_si256(reinterpret_cast<const __m256i*>(kUsed[columns]));
  const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
  const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + pitch));
  const __m256i r2 = rows ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 2 * pitch)) : r1;
  const __m256i any = _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(r0, r1), r2), used);
  if (kAdd && _mm256_testz_si256(any, q.pair)) return;  // black or keyed: adds nothing
  const bool keyed = kKey && !_mm256_testz_si256(any, q.key);
  // The coordinates from the window's first column and row on: the texel offsets are their
  // upper halves, the fractions as they were; a register further on each round (words modulo
  // 2^32).
  const __m256i dU = Splat(du), dV = Splat(dv);
  const __m256i U = _mm256_add_epi32(Splat(u0), _mm256_mullo_epi32(q.iota, dU));
  const __m256i V = _mm256_add_epi32(Splat(v0), _mm256_mullo_epi32(q.iota, dV));
  const __m256i nextU = _mm256_slli_epi32(dU, 3), nextV = _mm256_slli_epi32(dV, 3);
  if (rows) {
    if (keyed)
      MagnifiedRegisters<k565, kAdd, true, true>(out, n, q, r0, r1, r2, U, V, nextU, nextV);
    else
      MagnifiedRegisters<k565, kAdd, true, false>(out, n, q, r0, r1, r2, U, V, nextU, nextV);
  } else {
    if (keyed)
      MagnifiedRegisters<k565, kAdd, false, true>(out, n, q, r0, r1, r2, U, V, nextU, nextV);
    else
      MagnifiedRegisters<k565, kAdd, false, false>(out, n, q, r0, r1, r2, U, V, nextU, nextV);
  }
}

// A block magnified enough that its n pixels filter texels in a window of kWrapPad columns and
// three rows (the clouds across the screen), in eight-pixel registers of 256 bits at every wide
// level: the window's rows are loaded once from the wrapped copy of the texture, each lane picks
// its four texels from them, and a window whose texels add nothing leaves the block as it is.
// False where the block's texels do not fit such a window; it is then drawn the general way.
template <bool k565, bool kAdd, bool kKey>
[[gnu::always_inline]] inline bool Magnified(uint16_t* out, const TexBlock& k, int n, const TexTexture& t,
                                             const MagnifiedConstants& q) {
  // Steps under half a texel keep every coordinate of the block inside an int32_t.
  if (uint32_t(k.dU + 0x8000) > 0xFFFFu || uint32_t(k.dV + 0x8000) > 0xFFFFu) return false;
  const int32_t xa = k.U >> 16, xb = (k.U + k.dU * (n - 1)) >> 16;
  const int32_t ya = k.V >> 16, yb = (k.V + k.dV * (n - 1)) >> 16;
  const int32_t xlo = std::min(xa, xb), ylo = std::min(ya, yb);
  const int32_t columns = std::max(xa, xb) - xlo, rows = std::max(ya, yb) - ylo;  // beyond the first
  if (columns > kWrapPad - 2 || rows > 1) return false;
  const size_t at = (uint32_t(ylo) & t.hmask) * t.wrappedPitch + (uint32_t(xlo) & t.wmask);
  const int32_t u0 = k.U - (xlo << 16), v0 = k.V - (ylo << 16);
  MagnifiedDraw<k565, kAdd, kKey>(out, k.dU, k.dV, n, t, q, at, columns, rows, u0, v0);
  return true;
}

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

// The coordinates of blocks side by side: the same words as TexBlock's, a field at a time.
struct BlockColumns {
  alignas(32) int32_t U[64], V[64], dU[64], dV[64];
};

// The coordinates of count blocks (BlockOf), the last of last pixels, in columns; eight full
// blocks a register on AVX-512, four on AVX2, by the same steps as BlockOf takes one by one
// (a register past the full blocks reads the ends the caller repeats, and is written over).
// The columns past count, up to the next multiple of eight, are 0 (no step, no texel beyond the
// first), so that passes over eight blocks at a time read blocks that leave nothing out.
[[gnu::always_inline]] inline void Coordinates(const double* u, const double* v, int count, int last,
                                               const TexTexture& t, BlockColumns& columns) {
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
  for (; j < full; j += 8) {
    const __m512d u0 = _mm512_loadu_pd(u + j), u1 = _mm512_loadu_pd(u + j + 1);
    const __m512d v0 = _mm512_loadu_pd(v + j), v1 = _mm512_loadu_pd(v + j + 1);
    const __m256i U = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_and_si512(whole(u0, true), um));
    const __m256i V = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_and_si512(whole(v0, true), vm));
    const __m256i dU = _mm512_maskz_cvtepi64_epi32(0xFF, whole(_mm512_mul_pd(_mm512_sub_pd(u1, u0), per), false));
    const __m256i dV = _mm512_maskz_cvtepi64_epi32(0xFF, whole(_mm512_mul_pd(_mm512_sub_pd(v1, v0), per), false));
    int32_t *cu = columns.U + j, *cv = columns.V + j, *cdu = columns.dU + j, *cdv = columns.dV + j;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cu), U);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cv), V);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cdu), dU);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cdv), dV);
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
  // Whole numbers under 2^31 in size are their own low words.
  const __m256d small = _mm256_set1_pd(0x1p31);
  for (; j < full; j += 4) {
    const __m256d u0 = _mm256_loadu_pd(u + j), u1 = _mm256_loadu_pd(u + j + 1);
    const __m256d v0 = _mm256_loadu_pd(v + j), v1 = _mm256_loadu_pd(v + j + 1);
    const __m256d su = _mm256_mul_pd(_mm256_sub_pd(u1, u0), per), sv = _mm256_mul_pd(_mm256_sub_pd(v1, v0), per);
    const __m256d iu = _mm256_floor_pd(_mm256_mul_pd(u0, scale)), iv = _mm256_floor_pd(_mm256_mul_pd(v0, scale));
    const __m256d idu = _mm256_round_pd(_mm256_mul_pd(su, scale), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d idv = _mm256_round_pd(_mm256_mul_pd(sv, scale), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d size = _mm256_max_pd(_mm256_max_pd(_mm256_and_pd(iu, magnitude), _mm256_and_pd(iv, magnitude)),
                                       _mm256_max_pd(_mm256_and_pd(idu, magnitude), _mm256_and_pd(idv, magnitude)));
    __m128i U, V, dU, dV;
    if (_mm256_movemask_pd(_mm256_cmp_pd(size, small, _CMP_LT_OQ)) == 0xF) {
      U = _mm_and_si128(_mm256_cvttpd_epi32(iu), um), V = _mm_and_si128(_mm256_cvttpd_epi32(iv), vm);
      dU = _mm256_cvttpd_epi32(idu), dV = _mm256_cvttpd_epi32(idv);
    } else {
      U = _mm_and_si128(whole(u0, true), um), V = _mm_and_si128(whole(v0, true), vm);
      dU = whole(su, false), dV = whole(sv, false);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(columns.U + j), U);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(columns.V + j), V);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(columns.dU + j), dU);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(columns.dV + j), dV);
  }
#endif
  if (full < count) {
    const TexBlock k = BlockOf(u, v, full, last, t.wmask, t.hmask);
    columns.U[full] = k.U, columns.V[full] = k.V, columns.dU[full] = k.dU, columns.dV[full] = k.dV;
  }
  for (j = count; j & 7; ++j) columns.U[j] = columns.V[j] = columns.dU[j] = columns.dV[j] = 0;
}

// Of the blocks [0, full) of kTexStep pixels, eight at a time, those whose texels add nothing,
// as AddsNothing tells one by one (a bit a block): their texels' rectangle summed in t.added.
// A block is left to the others where its steps are large, or its rectangle spans the texture
// or wraps past its edge.
[[gnu::always_inline]] inline uint64_t EmptyBlocks(const BlockColumns& c, int full, const TexTexture& t) {
  uint64_t empty = 0;
  const __m256i low = _mm256_set1_epi32(0xFFFF), two = _mm256_set1_epi32(2), far = _mm256_set1_epi32(1 << 24);
  const __m256i steps = _mm256_set1_epi32(kTexStep - 1);
  const __m256i pitch = _mm256_set1_epi32(int32_t(t.wmask + 2));
  const int* s = reinterpret_cast<const int*>(t.added);
  // The first texel and the count of the range a coordinate covers, and where it fits.
  auto range = [&](const int32_t* a, const int32_t* d, uint32_t mask, __m256i& first, __m256i& span) {
    const __m256i A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i from = _mm256_srli_epi32(A, 16);
    const __m256i to =
        _mm256_add_epi32(from, _mm256_srai_epi32(_mm256_add_epi32(_mm256_and_si256(A, low), _mm256_mullo_epi32(D, steps)), 16));
    const __m256i lo = _mm256_min_epi32(from, to);
    span = _mm256_add_epi32(_mm256_sub_epi32(_mm256_max_epi32(from, to), lo), two);
    first = _mm256_and_si256(lo, _mm256_set1_epi32(int32_t(mask)));
    // Steps of -2^24 to 2^24 (unsigned, D + 2^24 under 2^25), so that the product above holds;
    // no wrap within the texture.
    const __m256i small = _mm256_cmpgt_epi32(_mm256_set1_epi32(INT32_MIN + (2 << 24)),
                                             _mm256_xor_si256(_mm256_add_epi32(D, far), _mm256_set1_epi32(INT32_MIN)));
    const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(int32_t(mask + 2)), _mm256_add_epi32(first, span));
    return _mm256_and_si256(small, inside);
  };
  for (int b = 0; b + 8 <= full; b += 8) {
    __m256i x, cols, y, rows;
    const __m256i fits = _mm256_and_si256(range(c.U + b, c.dU + b, t.wmask, x, cols), range(c.V + b, c.dV + b, t.hmask, y, rows));
    // Indexes of the corners; 0 where the block does not fit.
    const __m256i r0 = _mm256_and_si256(_mm256_mullo_epi32(y, pitch), fits);
    const __m256i r1 = _mm256_and_si256(_mm256_mullo_epi32(_mm256_add_epi32(y, rows), pitch), fits);
    const __m256i c0 = _mm256_and_si256(x, fits), c1 = _mm256_and_si256(_mm256_add_epi32(x, cols), fits);
    const __m256i sum = _mm256_add_epi32(
        _mm256_sub_epi32(_mm256_i32gather_epi32(s, _mm256_add_epi32(r1, c1), 4), _mm256_i32gather_epi32(s, _mm256_add_epi32(r0, c1), 4)),
        _mm256_sub_epi32(_mm256_i32gather_epi32(s, _mm256_add_epi32(r0, c0), 4), _mm256_i32gather_epi32(s, _mm256_add_epi32(r1, c0), 4)));
    const __m256i none = _mm256_and_si256(_mm256_cmpeq_epi32(sum, _mm256_setzero_si256()), fits);
    empty |= uint64_t(uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(none)))) << b;
  }
  return empty;
}

// The windows of Magnified for full blocks, side by side: the offset of the first texel, the
// columns and rows beyond the first, the coordinates from the window on.
struct BlockWindows {
  alignas(32) int32_t at[64], columns[64], rows[64], u0[64], v0[64];
};

// Of the blocks [0, full) of kTexStep pixels, eight at a time, those whose texels fit the window
// of Magnified (a bit a block), found by its own steps in the same 32-bit words, and their
// windows.
[[gnu::always_inline]] inline uint64_t WindowBlocks(const BlockColumns& c, int full, const TexTexture& t,
                                                    BlockWindows& out) {
  uint64_t fit = 0;
  const __m256i half = _mm256_set1_epi32(0x8000), whole = _mm256_set1_epi32(int32_t(0xFFFF0000u));
  const __m256i steps = _mm256_set1_epi32(kTexStep - 1), zero = _mm256_setzero_si256();
  const __m256i pitch = _mm256_set1_epi32(int32_t(t.wrappedPitch));
  // The first texel of a coordinate's range and the count beyond it; where its step is under
  // half a texel.
  auto range = [&](const int32_t* a, const int32_t* d, __m256i& lo, __m256i& beyond) {
    const __m256i A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i from = _mm256_srai_epi32(A, 16);
    const __m256i to = _mm256_srai_epi32(_mm256_add_epi32(A, _mm256_mullo_epi32(D, steps)), 16);
    lo = _mm256_min_epi32(from, to);
    beyond = _mm256_sub_epi32(_mm256_max_epi32(from, to), lo);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_add_epi32(D, half), whole), zero);
  };
  for (int b = 0; b + 8 <= full; b += 8) {
    __m256i xlo, columns, ylo, rows;
    const __m256i steady = _mm256_and_si256(range(c.U + b, c.dU + b, xlo, columns), range(c.V + b, c.dV + b, ylo, rows));
    const __m256i fits = _mm256_and_si256(
        steady, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(kWrapPad - 1), columns),
                                 _mm256_cmpgt_epi32(_mm256_set1_epi32(2), rows)));
    const __m256i at = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_and_si256(ylo, _mm256_set1_epi32(int32_t(t.hmask))), pitch),
        _mm256_and_si256(xlo, _mm256_set1_epi32(int32_t(t.wmask))));
    const __m256i U = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.U + b));
    const __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.V + b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.at + b), at);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.columns + b), columns);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.rows + b), rows);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.u0 + b), _mm256_sub_epi32(U, _mm256_slli_epi32(xlo, 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.v0 + b), _mm256_sub_epi32(V, _mm256_slli_epi32(ylo, 16)));
    fit |= uint64_t(uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(fits)))) << b;
  }
  return fit;
}

template <bool k565, bool kLinear, bool kAdd, bool kKey>
void Blocks(uint16_t* out, const double* u, const double* v, int count, int last, const TexTexture& t) {
  constexpr uint32_t kPair = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
  constexpr uint32_t kCarries = k565 ? 0x08010020u : 0x04008020u;
  const U32 iota = Iota();
  const uint32_t wmask = t.wmask, hmask = t.hmask;
  const int shift = t.logWidth;
  static_assert(kWrapPad == 8, "the wrapped pitch is the width plus 1 << 3");
  BlockColumns columns;
  Coordinates(u, v, count, last, t, columns);
  // The full blocks, and those of them eight at a time (the columns past count are 0).
  const int full = last == kTexStep ? count : count - 1, eights = (full + 7) & ~7;
  const uint64_t fullBlocks = full == 64 ? ~uint64_t{0} : (uint64_t{1} << full) - 1;
  // Added, the full blocks whose texels add nothing are left out first, eight at a time.
  const uint64_t empty = kAdd && t.added ? EmptyBlocks(columns, eights, t) & fullBlocks : 0;
  MagnifiedConstants q = MagnifiedConstants::Make<k565>();
  q.Hold();
  // The windows of the full blocks found eight at a time, the last block's alone; the offsets
  // of a window held in 32 bits. Blocks are drawn in any order: each has pixels of its own.
  const bool windows = kLinear && t.wrapped && (size_t{t.hmask} + 3) * t.wrappedPitch < (size_t{1} << 31);
  uint64_t rest = fullBlocks & ~empty;
  if (windows) {
    BlockWindows window;
    const uint64_t fit = WindowBlocks(columns, eights, t, window) & rest;
    rest &= ~fit;
    for (uint64_t m = fit; m; m &= m - 1) {
      const int b = std::countr_zero(m);
      MagnifiedDraw<k565, kAdd, kKey>(out + b * kTexStep, columns.dU[b], columns.dV[b], kTexStep, t, q,
                                      size_t(uint32_t(window.at[b])), window.columns[b], window.rows[b], window.u0[b],
                                      window.v0[b]);
    }
  }
  if (full < count) rest |= uint64_t{1} << full;  // the last block, of last pixels
  for (; rest; rest &= rest - 1) {
    const int b = std::countr_zero(rest);
    const TexBlock k{columns.U[b], columns.V[b], columns.dU[b], columns.dV[b]};
    const int pixels = b + 1 == count ? last : kTexStep;
    uint16_t* const at = out + b * kTexStep;
    if (kLinear && t.wrapped && Magnified<k565, kAdd, kKey>(at, k, pixels, t, q)) continue;
    if (kAdd && t.added && AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, pixels)) continue;
    for (int h = 0; h < pixels; h += kL) {
      uint16_t* o = at + h;
      const int n = pixels - h < kL ? pixels - h : kL;
      const U32 U = (uint32_t(k.U) + uint32_t(h) * uint32_t(k.dU)) + iota * uint32_t(k.dU);
      const U32 V = (uint32_t(k.V) + uint32_t(h) * uint32_t(k.dV)) + iota * uint32_t(k.dV);
      const U32 tx = (U >> 16) & wmask, ty = (V >> 16) & hmask;
      // The nearest texel decides the key; keyed texels weigh in as black. A register of keyed
      // pixels only is left as it is.
      U32 c, nearest;
      U32 c00, c01, c10, c11, fx, fy;
      if constexpr (!kLinear) {
        c = nearest = Gather(t.texels, (ty << shift) + (ty << 3) + tx);
      } else {
        fx = (U >> 11) & 31, fy = (V >> 11) & 31;
        if (!Window(t, U[0], k.dU, V[0], k.dV, tx, ty, c00, c01, c10, c11)) {
          // Rows of the wrapped layout: the width and kWrapPad texels apart; the next row and
          // column are the wrap's own.
          const U32 tx1 = tx + 1, ty1 = ((ty + 1) << shift) + ((ty + 1) << 3), ty0 = (ty << shift) + (ty << 3);
          c00 = Gather(t.texels, ty0 + tx), c01 = Gather(t.texels, ty0 + tx1);
          c10 = Gather(t.texels, ty1 + tx), c11 = Gather(t.texels, ty1 + tx1);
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
  }
}
