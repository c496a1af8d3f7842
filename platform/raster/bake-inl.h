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
typedef uint32_t Texels __attribute__((vector_size(GAME_BAKE_BYTES * 2)));
typedef int32_t SignedTexels __attribute__((vector_size(GAME_BAKE_BYTES * 2)));

[[gnu::always_inline]] inline Words Scale(Words n, int bits, uint16_t scale, uint16_t specular) {
  const Words i = n << (8 - bits);
  const Words texel = i + (i >> bits);
  const Words v = ((texel * scale) >> 8) + specular;
  const Words over = Words(v > 255);  // all ones where above
  return ((v & ~over) | (over & 255)) >> (8 - bits);
}

// The first pixels of row, whole registers of them, baked into out; how many.
inline size_t BakeRow(const uint16_t* row, uint32_t* out, size_t width, const BakeColour& c) {
  size_t x = 0;
  for (; x + kBakeLanes <= width; x += kBakeLanes) {
    Words p;
    std::memcpy(&p, row + x, sizeof p);
    const Words r = Scale((p >> c.rshift) & 31, 5, c.scale[0], c.specular[0]);
    const Words g = Scale((p >> 5) & c.gmask, c.gbits, c.scale[1], c.specular[1]);
    const Words b = Scale(p & 31, 5, c.scale[2], c.specular[2]);
    const Texels m = __builtin_convertvector(Words((r << c.rshift) | (g << 5) | b), Texels);
    Texels t = (m | m << 16) & c.pair;
    if (c.key) {
      const Texels keyed = Texels(__builtin_convertvector(SignedWords(p == c.keyValue), SignedTexels));
      t = (t & ~keyed) | (keyed & kKeyedTexel);
    }
    std::memcpy(out + x, &t, sizeof t);
  }
  return x;
}
