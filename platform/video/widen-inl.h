// The widening rows of one instruction set, written once: widen.cpp includes this file once per
// level, inside that level's namespace and target region, with GAME_WIDEN_BYTES the width of the
// level's vector registers (16, 32 or 64). No include guard, on purpose.

constexpr int kBytes = GAME_WIDEN_BYTES;
constexpr int kN = kBytes / 2;  // pixels per register
typedef uint16_t U16 __attribute__((vector_size(kBytes)));

// The 5-6-5 green's high three bits h widened, floor(8h * 255 / 63), in the high byte of each
// 16-bit lane: one byte shuffle of a table where the level has it.
[[gnu::always_inline]] inline U16 GreenHigh(U16 p) {
#if GAME_WIDEN_BYTES > 16
  U16 table;
  std::memcpy(&table, kGreenHigh, sizeof table);
#if GAME_WIDEN_BYTES == 32
  return reinterpret_cast<U16>(
      _mm256_shuffle_epi8(reinterpret_cast<__m256i>(table), reinterpret_cast<__m256i>(p & 0x0700)));
#else
  return reinterpret_cast<U16>(
      _mm512_shuffle_epi8(reinterpret_cast<__m512i>(table), reinterpret_cast<__m512i>(p & 0x0700)));
#endif
#else
  return ((((p >> 8) & 7) * 259) >> 3) << 8;
#endif
}

// The low and high halves of the 32-bit results of kN pixels.
template <bool k565>
[[gnu::always_inline]] inline void Widen(U16 p, bool swapRedBlue, U16& lo, U16& hi) {
  const U16 r5 = k565 ? p >> 11 : (p >> 10) & 31;
  const U16 r = (r5 * 1053) >> 7, b = ((p & 31) * 1053) >> 7;
  U16 g8;  // green in the high byte
  if constexpr (k565)
    g8 = GreenHigh(p) + ((p << 5) & 0x1C00);
  else
    g8 = ((((p >> 5) & 31) * 1053) >> 7) << 8;
  lo = (swapRedBlue ? r : b) | g8;
  hi = (swapRedBlue ? b : r) | 0xFF00;
}

// The halves' pairs interleaved into 32-bit pixels: shuffles the compiler builds from the
// register's own unpacks.
[[gnu::always_inline]] inline void Store(U16 lo, U16 hi, uint8_t* d) {
  U16 a, b;
#if GAME_WIDEN_BYTES == 16
  a = __builtin_shufflevector(lo, hi, 0, 8, 1, 9, 2, 10, 3, 11);
  b = __builtin_shufflevector(lo, hi, 4, 12, 5, 13, 6, 14, 7, 15);
#elif GAME_WIDEN_BYTES == 32
  a = __builtin_shufflevector(lo, hi, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  b = __builtin_shufflevector(lo, hi, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
#else
  a = __builtin_shufflevector(lo, hi, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38, 7, 39, 8, 40, 9, 41, 10, 42, 11,
                              43, 12, 44, 13, 45, 14, 46, 15, 47);
  b = __builtin_shufflevector(lo, hi, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22, 54, 23, 55, 24, 56, 25, 57,
                              26, 58, 27, 59, 28, 60, 29, 61, 30, 62, 31, 63);
#endif
  std::memcpy(d, &a, sizeof a);
  std::memcpy(d + sizeof a, &b, sizeof b);
}

template <bool k565>
void Rows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width, int height, bool swapRedBlue) {
  for (int y = 0; y < height; ++y) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(src + ptrdiff_t{y} * srcPitch);
    uint8_t* d = dst + ptrdiff_t{y} * dstPitch;
    int x = 0;
    for (; x + kN <= width; x += kN) {
      U16 p, lo, hi;
      std::memcpy(&p, s + x, sizeof p);
      Widen<k565>(p, swapRedBlue, lo, hi);
      Store(lo, hi, d + 4 * x);
    }
    if (x < width) {
      // The last pixels through a zero-padded block.
      uint16_t tail[kN] = {};
      std::memcpy(tail, s + x, size_t(width - x) * 2);
      U16 p, lo, hi;
      std::memcpy(&p, tail, sizeof p);
      Widen<k565>(p, swapRedBlue, lo, hi);
      for (int i = 0; x + i < width; ++i) {
        const uint32_t v = uint32_t{lo[i]} | uint32_t{hi[i]} << 16;
        std::memcpy(d + 4 * (x + i), &v, 4);
      }
    }
  }
}
