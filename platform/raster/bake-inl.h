// The bake of a row of texels for one instruction set, written once: fill.cpp includes this file
// once per level, inside that level's namespace and target region, with GAME_BAKE_BYTES the
// width of its vector registers (16 or 32). No include guard, on purpose.
//
// Each channel of a register of pixels is scaled by the colour and raised by the specular as
// FillTable has it, in 16-bit lanes (the products stay below 2^16), then the pixels are spread
// over 32 bits and the key's texels marked.

constexpr int kBakeLanes = GAME_BAKE_BYTES / 2;  // pixels per register
typedef uint16_t Words __attribute__((vector_size(GAME_BAKE_BYTES)));
typedef int16_t SignedWords __attribute__((vector_size(GAME_BAKE_BYTES)));
typedef uint32_t Texels __attribute__((vector_size(GAME_BAKE_BYTES)));

[[gnu::always_inline]] inline Words Scale(Words n, int bits, Words scale, Words specular) {
  const Words i = n << (8 - bits);
  const Words texel = i + (i >> bits);
  const Words v = ((texel * scale) >> 8) + specular;        // below 2^9: signed compares serve
  const Words over = Words(SignedWords(v) > int16_t(255));  // all ones where above
  return ((v & ~over) | (over & 255)) >> (8 - bits);
}

// Each word of the lower or upper half of w twice, side by side: (p | p << 16) in 32 bits.
[[gnu::always_inline]] inline Texels Twice(Words w, bool upper) {
#if GAME_BAKE_BYTES == 32
  const Words t = upper ? __builtin_shufflevector(w, w, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15)
                        : __builtin_shufflevector(w, w, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
#else
  const Words t = upper ? __builtin_shufflevector(w, w, 4, 4, 5, 5, 6, 6, 7, 7)
                        : __builtin_shufflevector(w, w, 0, 0, 1, 1, 2, 2, 3, 3);
#endif
  Texels out;
  std::memcpy(&out, &t, sizeof out);
  return out;
}

// The first pixels of row, whole registers of them, baked into out; how many. The colour is
// held in registers for the row (out may alias nothing of it, but the compiler cannot know).
inline size_t BakeRow(const uint16_t* row, uint32_t* out, size_t width, const BakeColour& c) {
  const Words sr = Words{} + c.scale[0], sg = Words{} + c.scale[1], sb = Words{} + c.scale[2];
  const Words pr = Words{} + c.specular[0], pg = Words{} + c.specular[1], pb = Words{} + c.specular[2];
  const Words gmask = Words{} + c.gmask, keyValue = Words{} + c.keyValue;
  const Texels pair = Texels{} + c.pair;
  const int rshift = c.rshift, gbits = c.gbits;
  const bool key = c.key;
  size_t x = 0;
  for (; x + kBakeLanes <= width; x += kBakeLanes) {
    Words p;
    std::memcpy(&p, row + x, sizeof p);
    const Words r = Scale((p >> rshift) & 31, 5, sr, pr);
    const Words g = Scale((p >> 5) & gmask, gbits, sg, pg);
    const Words b = Scale(p & 31, 5, sb, pb);
    const Words m = (r << rshift) | (g << 5) | b;
    const Words keyed = key ? Words(p == keyValue) : Words{};
    for (int half = 0; half < 2; ++half) {
      const Texels k = Twice(keyed, half);
      const Texels t = (Twice(m, half) & pair & ~k) | (k & kKeyedTexel);
      std::memcpy(out + x + half * (kBakeLanes / 2), &t, sizeof t);
    }
  }
  return x;
}

// The channels' copy of a baked row (BakedTexture::channels) from its spread texels, whole
// registers of them; how many. The baked row runs on past width (the wrapped columns), so the
// last texel's next column is there. Red lies at bit kRed of a spread texel.
template <int kRed>
inline size_t ChannelRowOf(const uint32_t* baked, uint64_t* out, size_t width, uint32_t gmask) {
  constexpr size_t kLanes = GAME_BAKE_BYTES / 4;
  // Blue | red << 10, then green | key << 15.
  auto words = [gmask](const uint32_t* at) {
    Texels s;
    std::memcpy(&s, at, sizeof s);
    const Texels red = kRed == 10 ? s & 0x7C00u : (s >> (kRed - 10)) & 0x7C00u;
    return (s & 0x8000001Fu) | red | ((s >> 5) & (gmask << 16));
  };
  size_t x = 0;
  Texels a = words(baked);
  for (; x + kLanes <= width; x += kLanes) {
    // The next register's texels; this one's next columns are its lanes shifted on by one.
    const Texels n = words(baked + x + kLanes);
#if GAME_BAKE_BYTES == 32
    const Texels b = __builtin_shufflevector(a, n, 1, 2, 3, 4, 5, 6, 7, 8);
#else
    const Texels b = __builtin_shufflevector(a, n, 1, 2, 3, 4);
#endif
    // A record is the texel's words, each with the next column's beside it.
    const Words wa = Words(a), wb = Words(b);
#if GAME_BAKE_BYTES == 32
    const Words r0 = __builtin_shufflevector(wa, wb, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const Words r1 = __builtin_shufflevector(wa, wb, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
#else
    const Words r0 = __builtin_shufflevector(wa, wb, 0, 8, 1, 9, 2, 10, 3, 11);
    const Words r1 = __builtin_shufflevector(wa, wb, 4, 12, 5, 13, 6, 14, 7, 15);
#endif
    std::memcpy(out + x, &r0, sizeof r0);
    std::memcpy(out + x + kLanes / 2, &r1, sizeof r1);
    a = n;
  }
  return x;
}
inline size_t ChannelRow(const uint32_t* baked, uint64_t* out, size_t width, int rshift, uint32_t gmask) {
  if (width < kBakeLanes / 2) return 0;  // the next register would lie past the wrapped columns
  return rshift == 10 ? ChannelRowOf<10>(baked, out, width, gmask) : ChannelRowOf<11>(baked, out, width, gmask);
}
