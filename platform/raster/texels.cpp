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

// SSE2, four pixels a register: each lane's texels are read one by one (SSE2 has no gather and
// no variable shuffle), two neighbours of a row with one load from the wrapped copy, and
// filtered, added and saturated in the spread form of the per-pixel loop, lane by lane.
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

template <bool k565, bool kLinear, bool kAdd, bool kKey>
void Blocks(uint16_t* out, const double* u, const double* v, int count, int last, const TexTexture& t) {
  const __m128i pair = _mm_set1_epi32(int32_t(k565 ? 0x07E0F81Fu : 0x03E07C1Fu));
  const __m128i carries = _mm_set1_epi32(int32_t(k565 ? 0x08010020u : 0x04008020u));
  const __m128i green = _mm_set1_epi32(1 << 21), fraction = _mm_set1_epi32(31);
  const __m128i wm = _mm_set1_epi32(int32_t(t.wmask)), hm = _mm_set1_epi32(int32_t(t.hmask));
  const size_t pitch = t.wrappedPitch;
  // (a x (32 - f) + b x f) / 32 per channel, as the per-pixel loop has it.
  auto lerp = [&pair](__m128i a, __m128i b, __m128i f16) {
    const __m128i d = MulLow(_mm_sub_epi32(b, a), f16);
    return _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(a, 5), d), 5), pair);
  };
  for (int b = 0; b < count; ++b) {
    const int n = b + 1 == count ? last : kTexStep;
    const TexBlock k = BlockOf(u, v, b, n, t.wmask, t.hmask);
    if (kAdd && t.added && AddsNothing(t, uint32_t(k.U), uint32_t(k.V), k.dU, k.dV, n)) {
      out += n;
      continue;
    }
    const uint32_t du = uint32_t(k.dU), dv = uint32_t(k.dV);
    const __m128i stepU = _mm_setr_epi32(0, int32_t(du), int32_t(2 * du), int32_t(3 * du));
    const __m128i stepV = _mm_setr_epi32(0, int32_t(dv), int32_t(2 * dv), int32_t(3 * dv));
    for (int h = 0; h < n; h += 4) {
      uint16_t* o = out + h;
      const int lanes = n - h < 4 ? n - h : 4;
      const __m128i U = _mm_add_epi32(_mm_set1_epi32(int32_t(uint32_t(k.U) + uint32_t(h) * du)), stepU);
      const __m128i V = _mm_add_epi32(_mm_set1_epi32(int32_t(uint32_t(k.V) + uint32_t(h) * dv)), stepV);
      const __m128i tx = _mm_and_si128(_mm_srli_epi32(U, 16), wm), ty = _mm_and_si128(_mm_srli_epi32(V, 16), hm);
      __m128i c, nearest;
      __m128i c00, c01, c10, c11, f16x, f16y;
      if constexpr (kLinear) {
        // Row ty of the wrapped copy, columns tx and tx + 1; the next row likewise.
        uint32_t at[4];
        Lanes(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(ty, t.logWidth), _mm_slli_epi32(ty, 3)), tx), at);
        static_assert(kWrapPad == 8, "the wrapped pitch is the width plus 1 << 3");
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
        const __m128i fx = _mm_and_si128(_mm_srli_epi32(U, 11), fraction);
        const __m128i fy = _mm_and_si128(_mm_srli_epi32(V, 11), fraction);
        f16x = _mm_or_si128(fx, _mm_slli_epi32(fx, 16)), f16y = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
        // The nearest texel decides the key: the next column from the middle on, the next row
        // likewise.
        const __m128i right = _mm_srai_epi32(_mm_slli_epi32(fx, 27), 31);
        const __m128i below = _mm_srai_epi32(_mm_slli_epi32(fy, 27), 31);
        nearest = Select(below, Select(right, c11, c10), Select(right, c01, c00));
      } else {
        uint32_t at[4];
        Lanes(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(ty, t.logWidth), _mm_slli_epi32(ty, 3)), tx), at);
        c = nearest = _mm_setr_epi32(int32_t(t.texels[at[0]]), int32_t(t.texels[at[1]]), int32_t(t.texels[at[2]]),
                                     int32_t(t.texels[at[3]]));
      }
      // Lanes whose nearest texel is keyed; a register of keyed pixels only is left as it is.
      const __m128i keyed = _mm_srai_epi32(nearest, 31);
      const int all = (1 << lanes) - 1;
      if (kKey && (_mm_movemask_ps(_mm_castsi128_ps(keyed)) & all) == all) continue;
      if constexpr (kLinear) {
        // Keyed texels weigh in as black.
        c00 = _mm_and_si128(c00, pair), c01 = _mm_and_si128(c01, pair);
        c10 = _mm_and_si128(c10, pair), c11 = _mm_and_si128(c11, pair);
        c = lerp(lerp(c00, c01, f16x), lerp(c10, c11, f16x), f16y);
      } else {
        c = _mm_and_si128(c, pair);
      }
      uint16_t words[8] = {};
      if (lanes == 4)
        std::memcpy(words, o, 8);
      else
        for (int i = 0; i < lanes; ++i) words[i] = o[i];
      const __m128i present =
          _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words)), _mm_setzero_si128());
      if constexpr (kAdd) {
        const __m128i s = _mm_add_epi32(_mm_and_si128(_mm_or_si128(present, _mm_slli_epi32(present, 16)), pair), c);
        const __m128i carry = _mm_and_si128(s, carries);
        __m128i fill = _mm_sub_epi32(carry, _mm_srli_epi32(carry, 5));
        if constexpr (k565) fill = _mm_or_si128(fill, _mm_and_si128(_mm_srli_epi32(carry, 6), green));
        c = _mm_and_si128(_mm_or_si128(s, fill), pair);
      }
      c = _mm_or_si128(c, _mm_srli_epi32(c, 16));
      if constexpr (kKey) c = Select(keyed, present, c);
      // The lanes' low words side by side.
      const __m128i packed = _mm_shuffle_epi32(
          _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 2, 0)), _MM_SHUFFLE(3, 3, 2, 0)),
          _MM_SHUFFLE(3, 3, 2, 0));
      if (lanes == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), packed);
      } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(words), packed);
        for (int i = 0; i < lanes; ++i) o[i] = words[i];
      }
    }
    out += n;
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
const TexBlocksFn kSse2[16] = GAME_TEXEL_MODES(sse2);
const TexBlocksFn kAvx2[16] = GAME_TEXEL_MODES(avx2);
const TexBlocksFn kAvx512[16] = GAME_TEXEL_MODES(avx512);
#undef GAME_TEXEL_MODES
#endif

std::atomic<bool> g_perPixel{false};

}  // namespace

bool PerPixel() { return g_perPixel.load(std::memory_order_relaxed); }

TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key) {
  if (PerPixel()) return nullptr;
#if GAME_HAS_LEVELS
  const int mode = (is565 ? 8 : 0) | (linear ? 4 : 0) | (add ? 2 : 0) | (key ? 1 : 0);
  switch (cpu::Best()) {
    case cpu::Level::Avx512: return kAvx512[mode];
    case cpu::Level::Avx2: return kAvx2[mode];
    default: return kSse2[mode];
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
