// The texel loop of power-of-two textures for one instruction set, written once: texels.cpp
// includes this file once per wide level, inside that level's namespace and target region, with
// GAME_TEXEL_BYTES the width of its vector registers (32 or 64). No include guard, on purpose.
//
// A triangle's spans at a time (Spans): its block ends, their 16.16 coordinates, the blocks left out
// and the windows of magnified blocks are worked out here from the planes, eight blocks a
// round, to the same bits as fill.cpp's BlockEnds and BlockOf. A register holds the 16.16
// coordinates of 8 or 16 pixels of a block; their texels are gathered at once (or picked from a
// window of rows), filtered and added in the spread 32-bit form of each lane, and the pixels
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

// The drawing of Magnified, its window found: w, its first texel in the wrapped copy, whose
// rows lie pitch apart; columns and rows, those it spans beyond the first; u0, v0 the block's
// coordinates from the window's first column and row on. kFlat: the block's rows do not step
// (dv is 0, rows 0).
// The steps and coordinates come by reference, so that each reaches its register straight from
// where it is kept.
template <bool k565, bool kAdd, bool kKey, bool kFlat = false>
[[gnu::always_inline]] inline void MagnifiedDraw(uint16_t* out, const int32_t& du, const int32_t& dv, int n,
                                                 const uint32_t* w, size_t pitch, const MagnifiedConstants& q,
                                                 int32_t columns, int32_t rows, const int32_t& u0, const int32_t& v0) {
  // The window's columns the block filters: 0 .. columns + 1 (columns is 0 to kWrapPad - 2).
  alignas(32) static constexpr int32_t kUsed[kWrapPad - 1][8] = {
      {-1, -1, 0, 0, 0, 0, 0, 0},       {-1, -1, -1, 0, 0, 0, 0, 0},    {-1, -1, -1, -1, 0, 0, 0, 0},
      {-1, -1, -1, -1, -1, 0, 0, 0},    {-1, -1, -1, -1, -1, -1, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, 0},
      {-1, -1, -1, -1, -1, -1, -1, -1},
  };
  const __m256i used = _mm256_load_si256(reinterpret_cast<const __m256i*>(kUsed[columns]));
  const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
  const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + pitch));
  const bool more = !kFlat && rows;
  const __m256i r2 = more ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 2 * pitch)) : r1;
  const __m256i any = _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(r0, r1), r2), used);
  if (kAdd && _mm256_testz_si256(any, q.pair)) return;  // black or keyed: adds nothing
  const bool keyed = kKey && !_mm256_testz_si256(any, q.key);
  // The coordinates from the window's first column and row on: the texel offsets are their
  // upper halves, the fractions as they were; a register further on each round (words modulo
  // 2^32).
  const __m256i dU = Splat(du);
  const __m256i U = _mm256_add_epi32(Splat(u0), _mm256_mullo_epi32(q.iota, dU));
  const __m256i nextU = _mm256_slli_epi32(dU, 3);
  __m256i V, nextV;
  if constexpr (kFlat) {
    V = Splat(v0), nextV = _mm256_setzero_si256();
  } else {
    const __m256i dV = Splat(dv);
    V = _mm256_add_epi32(Splat(v0), _mm256_mullo_epi32(q.iota, dV));
    nextV = _mm256_slli_epi32(dV, 3);
  }
  if (more) {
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
  MagnifiedDraw<k565, kAdd, kKey>(out, k.dU, k.dV, n, t.wrapped + at, t.wrappedPitch, q, columns, rows, u0, v0);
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

// A block drawn the general way, a register of pixels at a time, each lane's texels gathered
// (or picked from a window of rows where a register's texels fit one): k's coordinates, its n
// pixels at out.
template <bool k565, bool kLinear, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void GeneralBlock(uint16_t* out, const TexBlock& k, int pixels, const TexTexture& t) {
  constexpr uint32_t kPair = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
  constexpr uint32_t kCarries = k565 ? 0x08010020u : 0x04008020u;
  const U32 iota = Iota();
  const uint32_t wmask = t.wmask, hmask = t.hmask;
  const int shift = t.logWidth;
  static_assert(kWrapPad == 8, "the wrapped pitch is the width plus 1 << 3");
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

// A block whose window the span's pass did not find: magnified where it fits a window after
// all, left out where its texels add nothing, else drawn the general way.
template <bool k565, bool kLinear, bool kAdd, bool kKey>
[[gnu::always_inline]] inline void OneBlock(uint16_t* out, const TexBlock& k, int pixels, const TexTexture& t,
                                            const MagnifiedConstants& q) {
  if (kLinear && t.wrapped && Magnified<k565, kAdd, kKey>(out, k, pixels, t, q)) return;
  if (kAdd && t.added && AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, pixels)) return;
  GeneralBlock<k565, kLinear, kAdd, kKey>(out, k, pixels, t);
}

// Four doubles a lane on from lo: lo's last three, then hi's first.
[[gnu::always_inline]] inline __m256d Next(__m256d lo, __m256d hi) {
  return _mm256_shuffle_pd(lo, _mm256_permute2f128_pd(lo, hi, 0x21), 0x5);
}
// The last of four doubles in every lane.
[[gnu::always_inline]] inline __m256d LastOf(__m256d x) { return _mm256_permute4x64_pd(x, _MM_SHUFFLE(3, 3, 3, 3)); }
[[gnu::always_inline]] inline __m256i Join(__m128i lo, __m128i hi) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// TexPlane::At of eight x, term by term; the doubles of four floats; a value over w in texels
// less the offset, as BlockEnds has them.
[[gnu::always_inline]] inline __m256 PlaneAt(__m256 a, __m256 dx, __m256 dyy, __m256 x) {
  return _mm256_add_ps(_mm256_add_ps(a, _mm256_mul_ps(dx, x)), dyy);
}
[[gnu::always_inline]] inline __m256d LowHalf(__m256 f) { return _mm256_cvtps_pd(_mm256_castps256_ps128(f)); }
[[gnu::always_inline]] inline __m256d HighHalf(__m256 f) { return _mm256_cvtps_pd(_mm256_extractf128_ps(f, 1)); }
[[gnu::always_inline]] inline __m256d Texels(__m256d c, __m256d r, __m256d size, __m256d offset) {
  return _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(c, r), size), offset);
}

// The 16.16 words of four block ends or steps as WrapPow2 (floor) or StepPow2 (trunc) give them
// for any value: floor or trunc(x x 65536) modulo 2^32 is the low word of the 64-bit integer;
// both are whole numbers, so their difference is exact. 0 past 2^62 (also NaN).
[[gnu::always_inline]] inline __m128i AnyWords(__m256d x, bool floor) {
  const __m256d limit = _mm256_set1_pd(0x1p62), scale = _mm256_set1_pd(65536.0);
  const __m256d turn = _mm256_set1_pd(0x1p32), perTurn = _mm256_set1_pd(0x1p-32), half = _mm256_set1_pd(0x1p31);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d f = _mm256_mul_pd(x, scale);
  const __m256d valid = _mm256_cmp_pd(_mm256_and_pd(f, magnitude), limit, _CMP_LT_OQ);
  const __m256d i = floor ? _mm256_floor_pd(f) : _mm256_round_pd(f, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d low =
      _mm256_and_pd(_mm256_sub_pd(i, _mm256_mul_pd(_mm256_floor_pd(_mm256_mul_pd(i, perTurn)), turn)), valid);
  return _mm_xor_si128(_mm256_cvttpd_epi32(_mm256_sub_pd(low, half)), _mm_set1_epi32(INT32_MIN));
}

[[gnu::always_inline]] inline __m256i Words(uint32_t v) { return _mm256_set1_epi32(int32_t(v)); }

// The constants of SpanBlocks, made once for a triangle's spans: the planes' values and steps
// along x, the texture's sizes and masks, the tests' bounds.
struct SpanConstants {
  __m256 wA, wDx, uA, uDx, vA, vDx, least;
  __m256d one, width, height, offset, scale, step, sixteen;
  __m256i groupStep, um, vm, wmask, hmask, outside, fifteen, two, seven, half, upper, sumPitch, windowPitch;
  [[gnu::always_inline]] static SpanConstants Make(const TexPlanes& p, const TexTexture& t) {
    return {_mm256_set1_ps(p.iw.a),
            _mm256_set1_ps(p.iw.dx),
            _mm256_set1_ps(p.uw.a),
            _mm256_set1_ps(p.uw.dx),
            _mm256_set1_ps(p.vw.a),
            _mm256_set1_ps(p.vw.dx),
            _mm256_set1_ps(1e-12f),
            _mm256_set1_pd(1.0),
            _mm256_set1_pd(double(p.width)),
            _mm256_set1_pd(double(p.height)),
            _mm256_set1_pd(double(p.offset)),
            _mm256_set1_pd(65536.0),
            _mm256_set1_pd(65536.0 / kTexStep),
            _mm256_set1_pd(double(kTexStep)),
            Words(8 * kTexStep),
            Words((t.wmask << 16) | 0xFFFF),
            Words((t.hmask << 16) | 0xFFFF),
            Words(t.wmask),
            Words(t.hmask),
            Words(uint32_t(INT32_MIN)),
            Words(kTexStep - 1),
            Words(2),
            Words(kWrapPad - 1),
            Words(0x8000),
            Words(0xFFFF0000u),
            Words(t.wmask + 2),
            Words(uint32_t(t.wrappedPitch))};
  }
};

// The blocks of one span, eight at a time, from its planes: their ends as BlockEnds finds them
// (four a register of doubles, each round's first ends carried from the one before), their
// coordinates as BlockOf gives them, then in one pass over the same registers the blocks whose
// texels add nothing (the sums of t.added, as AddsNothing tells, for steps under half a texel)
// and the windows of Magnified; each block left is drawn by its bit. kFlat: 1 / w and v / w do
// not change along the row, so neither do v, its word nor the reciprocal, and the blocks' rows
// do not step.
template <bool k565, bool kLinear, bool kAdd, bool kKey, bool kFlat>
[[gnu::always_inline]] inline void SpanBlocks(uint16_t* row, int x0, int x1, float fy, const TexPlanes& p,
                                              const TexTexture& t, const MagnifiedConstants& q,
                                              const SpanConstants& c) {
  const int count = int((unsigned(x1 - x0) + kTexStep - 1) / kTexStep), last = x1 - x0 - kTexStep * (count - 1);
  const int full = last == kTexStep ? count : count - 1;
  const uint32_t wmask = t.wmask, hmask = t.hmask;
  // The ends x0 + 16 e, the last at x1; the planes' values on this row (At, term by term).
  const __m256i xEnd = _mm256_set1_epi32(x1);
  __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x0), _mm256_slli_epi32(q.iota, 4));
  const __m256 wDy = _mm256_set1_ps(p.iw.dy * fy), uDy = _mm256_set1_ps(p.uw.dy * fy);
  const __m256 vDy = _mm256_set1_ps(p.vw.dy * fy);
  const __m256 &wA = c.wA, &wDx = c.wDx, &uA = c.uA, &uDx = c.uDx, &vA = c.vA, &vDx = c.vDx, &least = c.least;
  const __m256d &one = c.one, &width = c.width, &height = c.height, &offset = c.offset;
  // Flat: the one reciprocal and v of the row, its word and its rows' part of a window's offset.
  double flatR = 0;
  int32_t flatV = 0;
  if constexpr (kFlat) {
    const float cx = float(x0);
    flatR = 1.0 / double(std::max(p.iw.At(cx, fy), 1e-12f));
    flatV = WrapPow2(double(p.vw.At(cx, fy)) * flatR * p.height - p.offset, hmask);
  }
  const __m256d r = _mm256_set1_pd(flatR);
  struct Ends {
    __m256d u0, u1, v0, v1;  // ends e .. e + 3 and e + 4 .. e + 7
  };
  auto ends = [&](__m256i x) __attribute__((always_inline)) {
    const __m256 cx = _mm256_cvtepi32_ps(_mm256_min_epi32(x, xEnd));
    __m256d r0 = r, r1 = r;
    if constexpr (!kFlat) {
      const __m256 w = _mm256_max_ps(least, PlaneAt(wA, wDx, wDy, cx));  // std::max(w, 1e-12f), NaN kept
      r0 = _mm256_div_pd(one, LowHalf(w)), r1 = _mm256_div_pd(one, HighHalf(w));
    }
    const __m256 eu = PlaneAt(uA, uDx, uDy, cx);
    Ends e{Texels(LowHalf(eu), r0, width, offset), Texels(HighHalf(eu), r1, width, offset), {}, {}};
    if constexpr (!kFlat) {
      const __m256 ev = PlaneAt(vA, vDx, vDy, cx);
      e.v0 = Texels(LowHalf(ev), r0, height, offset), e.v1 = Texels(HighHalf(ev), r1, height, offset);
    }
    return e;
  };
  const __m256d &scale = c.scale, &step = c.step, &sixteen = c.sixteen;
  const __m256i &groupStep = c.groupStep, &um = c.um, &vm = c.vm, &wmaskV = c.wmask, &hmaskV = c.hmask;
  const __m256i &outside = c.outside, &fifteen = c.fifteen, &two = c.two, &seven = c.seven;
  const __m256i &half = c.half, &upper = c.upper, &sumPitch = c.sumPitch, &windowPitch = c.windowPitch;
  const __m256i& widthInside = c.sumPitch;  // the width + 2
  const __m256i heightInside = _mm256_add_epi32(hmaskV, two);
  const int* sums = reinterpret_cast<const int*>(t.added);
  const bool empties = kAdd && t.added;
  // The windows' offsets held in 32 bits.
  const bool windows = kLinear && t.wrapped && (size_t{hmask} + 3) * t.wrappedPitch < (size_t{1} << 31);
  // A coordinate's range over a block of less + 1 pixels: the lowest texel and the highest.
  auto range = [&](__m256i A, __m256i D, __m256i less, __m256i & lo, __m256i & hi) __attribute__((always_inline)) {
    const __m256i from = _mm256_srli_epi32(A, 16);
    const __m256i to = _mm256_add_epi32(
        from, _mm256_srai_epi32(_mm256_add_epi32(_mm256_andnot_si256(upper, A), _mm256_mullo_epi32(D, less)), 16));
    lo = _mm256_min_epi32(from, to), hi = _mm256_max_epi32(from, to);
  };
  // Steps under half a texel: Magnified's window, and the sums' test (whose products above then
  // hold; AddsNothing tells the others one by one).
  auto steady = [&](__m256i D) __attribute__((always_inline)) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_add_epi32(D, half), upper), _mm256_setzero_si256());
  };
  // Flat: the rows' range is the same for every block.
  __m256i flatLo = _mm256_setzero_si256(), flatSumRows = _mm256_setzero_si256(), flatSumNext = _mm256_setzero_si256();
  __m256i flatInside = _mm256_setzero_si256(), flatAt = _mm256_setzero_si256(), flatV0 = _mm256_setzero_si256();
  if constexpr (kFlat) {
    const uint32_t y = uint32_t(flatV) >> 16;
    flatLo = _mm256_set1_epi32(int32_t(y));
    // AddsNothing's rows y and y + 1, inside the texture.
    flatInside = y + 2 <= hmask + 1 ? _mm256_set1_epi32(-1) : _mm256_setzero_si256();
    flatSumRows = _mm256_set1_epi32(int32_t(y * (wmask + 2)));
    flatSumNext = _mm256_set1_epi32(int32_t((y + 2) * (wmask + 2)));
    flatAt = _mm256_set1_epi32(int32_t((y & hmask) * t.wrappedPitch));
    flatV0 = _mm256_set1_epi32(flatV & 0xFFFF);
  }
  const int32_t flatV0Word = flatV & 0xFFFF;
  alignas(32) int32_t U[8], V[8], dU[8], dV[8], at[8], columns[8], rows[8], u0[8], v0[8];
  Ends cur = ends(xs);
  for (int b = 0; b < count; b += 8) {
    xs = _mm256_add_epi32(xs, groupStep);
    // The next round's ends; in the last round short of eight blocks, the ends past the last
    // block are all the span's end, as the round's last lane already holds.
    const Ends next = count - b >= 8 ? ends(xs) : Ends{LastOf(cur.u1), LastOf(cur.u1), LastOf(cur.v1), LastOf(cur.v1)};
    // The ends after each block's first.
    const __m256d nu0 = Next(cur.u0, cur.u1), nu1 = Next(cur.u1, next.u0);
    __m256d nv0 = cur.v0, nv1 = cur.v1;
    if constexpr (!kFlat) nv0 = Next(cur.v0, cur.v1), nv1 = Next(cur.v1, next.v0);
    // The last block, of fewer pixels, where it falls in this round: its lane, its pixels less
    // one and the divisor of its steps (16 elsewhere).
    const int tail = full < count && full - b < 8 ? full - b : -1;
    __m256i less = fifteen;
    __m256d over0 = sixteen, over1 = sixteen;
    if (tail >= 0) {
      const __m256i lane = _mm256_cmpeq_epi32(q.iota, _mm256_set1_epi32(tail));
      less = _mm256_blendv_epi8(fifteen, _mm256_set1_epi32(last - 1), lane);
      const __m256d pixels = _mm256_set1_pd(double(last));
      over0 =
          _mm256_blendv_pd(sixteen, pixels, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(lane))));
      over1 = _mm256_blendv_pd(sixteen, pixels,
                               _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(lane, 1))));
    }
    // The words of the blocks, a full block's step being the difference over 16 (exact: times
    // 4096 is the same); a word out of an int32_t's range (or NaN) reads as INT32_MIN, and the
    // eight are then worked out the long way.
    auto floorWords = [&](__m256d a, __m256d c) __attribute__((always_inline)) {
      return Join(_mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_mul_pd(a, scale))),
                  _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_mul_pd(c, scale))));
    };
    auto stepWords = [&](__m256d a0, __m256d a1, __m256d n0, __m256d n1) __attribute__((always_inline)) {
      const __m256d d0 = _mm256_sub_pd(n0, a0), d1 = _mm256_sub_pd(n1, a1);
      if (tail < 0)
        return Join(_mm256_cvttpd_epi32(_mm256_mul_pd(d0, step)), _mm256_cvttpd_epi32(_mm256_mul_pd(d1, step)));
      return Join(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_div_pd(d0, over0), scale)),
                  _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_div_pd(d1, over1), scale)));
    };
    __m256i wU = floorWords(cur.u0, cur.u1), wdU = stepWords(cur.u0, cur.u1, nu0, nu1);
    __m256i wV = _mm256_set1_epi32(flatV), wdV = _mm256_setzero_si256();
    __m256i wide = _mm256_or_si256(_mm256_cmpeq_epi32(wU, outside), _mm256_cmpeq_epi32(wdU, outside));
    if constexpr (!kFlat) {
      wV = floorWords(cur.v0, cur.v1), wdV = stepWords(cur.v0, cur.v1, nv0, nv1);
      wide = _mm256_or_si256(wide, _mm256_or_si256(_mm256_cmpeq_epi32(wV, outside), _mm256_cmpeq_epi32(wdV, outside)));
    }
    if (!_mm256_testz_si256(wide, wide)) [[unlikely]] {
      auto steps = [&](__m256d a, __m256d n, __m256d over) __attribute__((always_inline)) {
        return AnyWords(_mm256_div_pd(_mm256_sub_pd(n, a), over), false);
      };
      wU = Join(AnyWords(cur.u0, true), AnyWords(cur.u1, true));
      wdU = Join(steps(cur.u0, nu0, over0), steps(cur.u1, nu1, over1));
      if constexpr (!kFlat) {
        wV = Join(AnyWords(cur.v0, true), AnyWords(cur.v1, true));
        wdV = Join(steps(cur.v0, nv0, over0), steps(cur.v1, nv1, over1));
      }
    }
    wU = _mm256_and_si256(wU, um);
    if constexpr (!kFlat) wV = _mm256_and_si256(wV, vm);
    // The round's blocks.
    const uint32_t valid = count - b >= 8 ? 0xFFu : (1u << (count - b)) - 1;
    uint32_t empty = 0, fit = 0;
    if (empties || windows) {
      __m256i xlo, xhi, ylo = flatLo, yhi = flatLo;
      range(wU, wdU, less, xlo, xhi);
      if constexpr (!kFlat) range(wV, wdV, less, ylo, yhi);
      const __m256i cols = _mm256_sub_epi32(xhi, xlo);
      if (empties) {
        // The rectangle of texels from the lowest on, one more each way; inside the texture.
        const __m256i x = _mm256_and_si256(xlo, wmaskV), xn = _mm256_add_epi32(x, _mm256_add_epi32(cols, two));
        __m256i fits = _mm256_and_si256(steady(wdU), _mm256_cmpgt_epi32(widthInside, xn));
        __m256i r0 = flatSumRows, r1 = flatSumNext;
        if constexpr (kFlat) {
          fits = _mm256_and_si256(fits, flatInside);
        } else {
          const __m256i y = _mm256_and_si256(ylo, hmaskV);
          const __m256i yn = _mm256_add_epi32(y, _mm256_add_epi32(_mm256_sub_epi32(yhi, ylo), two));
          fits = _mm256_and_si256(fits, _mm256_and_si256(steady(wdV), _mm256_cmpgt_epi32(heightInside, yn)));
          r0 = _mm256_mullo_epi32(y, sumPitch), r1 = _mm256_mullo_epi32(yn, sumPitch);
        }
        // Indexes of the corners; 0 where the block does not fit.
        r0 = _mm256_and_si256(r0, fits), r1 = _mm256_and_si256(r1, fits);
        const __m256i c0 = _mm256_and_si256(x, fits), c1 = _mm256_and_si256(xn, fits);
        const __m256i sum =
            _mm256_add_epi32(_mm256_sub_epi32(_mm256_i32gather_epi32(sums, _mm256_add_epi32(r1, c1), 4),
                                              _mm256_i32gather_epi32(sums, _mm256_add_epi32(r0, c1), 4)),
                             _mm256_sub_epi32(_mm256_i32gather_epi32(sums, _mm256_add_epi32(r0, c0), 4),
                                              _mm256_i32gather_epi32(sums, _mm256_add_epi32(r1, c0), 4)));
        const __m256i none = _mm256_and_si256(_mm256_cmpeq_epi32(sum, _mm256_setzero_si256()), fits);
        empty = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(none))) & valid;
      }
      if (windows) {
        // Magnified's windows: steps under half a texel, at most kWrapPad - 1 columns beyond
        // the first and one row.
        __m256i fits = _mm256_and_si256(steady(wdU), _mm256_cmpgt_epi32(seven, cols));
        __m256i where = flatAt, from = flatV0;
        if constexpr (!kFlat) {
          const __m256i more = _mm256_sub_epi32(yhi, ylo);
          fits = _mm256_and_si256(fits, _mm256_and_si256(steady(wdV), _mm256_cmpgt_epi32(two, more)));
          where = _mm256_mullo_epi32(_mm256_and_si256(ylo, hmaskV), windowPitch);
          from = _mm256_sub_epi32(wV, _mm256_slli_epi32(ylo, 16));
          _mm256_store_si256(reinterpret_cast<__m256i*>(rows), more);
          _mm256_store_si256(reinterpret_cast<__m256i*>(v0), from);
          _mm256_store_si256(reinterpret_cast<__m256i*>(dV), wdV);
        }
        fit = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(fits))) & valid & ~empty;
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(where, _mm256_and_si256(xlo, wmaskV)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(columns), cols);
        _mm256_store_si256(reinterpret_cast<__m256i*>(u0), _mm256_sub_epi32(wU, _mm256_slli_epi32(xlo, 16)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(dU), wdU);
      }
    }
    uint16_t* const out = row + x0 + b * kTexStep;
    const uint32_t* const wrapped = t.wrapped;
    const size_t pitch = t.wrappedPitch;
    const uint32_t last16 = tail >= 0 ? 1u << tail : 0;
    auto draw = [&](int k, int n) __attribute__((always_inline)) {
      const uint32_t* w = wrapped + uint32_t(at[k]);
      if constexpr (kFlat)
        MagnifiedDraw<k565, kAdd, kKey, true>(out + k * kTexStep, dU[k], dU[k], n, w, pitch, q, columns[k], 0, u0[k],
                                              flatV0Word);
      else
        MagnifiedDraw<k565, kAdd, kKey>(out + k * kTexStep, dU[k], dV[k], n, w, pitch, q, columns[k], rows[k], u0[k],
                                        v0[k]);
    };
    for (uint32_t m = fit & ~last16; m; m &= m - 1) draw(std::countr_zero(m), kTexStep);
    if (fit & last16) draw(tail, last);
    // The blocks left.
    uint32_t rest = valid & ~empty & ~fit;
    if (rest) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(U), wU);
      _mm256_store_si256(reinterpret_cast<__m256i*>(V), wV);
      _mm256_store_si256(reinterpret_cast<__m256i*>(dU), wdU);
      _mm256_store_si256(reinterpret_cast<__m256i*>(dV), wdV);
      for (; rest; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        OneBlock<k565, kLinear, kAdd, kKey>(out + k * kTexStep, TexBlock{U[k], V[k], dU[k], dV[k]},
                                            k == tail ? last : kTexStep, t, q);
      }
    }
    cur = next;
  }
}

template <bool k565, bool kLinear, bool kAdd, bool kKey>
void Spans(const Span* spans, int count, const TexPlanes& p, const TexTexture& t) {
  MagnifiedConstants q = MagnifiedConstants::Make<k565>();
  q.Hold();
  // Kept where they are made: the compiler would otherwise build them again each round.
  SpanConstants c = SpanConstants::Make(p, t);
  asm("" : "+m"(c));
  const bool flat = p.iw.dx == 0 && p.vw.dx == 0;
  for (int s = 0; s < count; ++s) {
    const Span& sp = spans[s];
    if (flat)
      SpanBlocks<k565, kLinear, kAdd, kKey, true>(sp.row, sp.x0, sp.x1, float(sp.y), p, t, q, c);
    else
      SpanBlocks<k565, kLinear, kAdd, kKey, false>(sp.row, sp.x0, sp.x1, float(sp.y), p, t, q, c);
  }
}
