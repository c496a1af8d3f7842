// The texel loop of power-of-two textures built for the wide instruction sets (texels-inl.h);
// the baseline keeps the per-pixel loop of fill.cpp.
#include <algorithm>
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
const TexBlocksFn kAvx2[16] = GAME_TEXEL_MODES(avx2);
const TexBlocksFn kAvx512[16] = GAME_TEXEL_MODES(avx512);
#undef GAME_TEXEL_MODES
#endif

}  // namespace

TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key) {
#if GAME_HAS_LEVELS
  const int mode = (is565 ? 8 : 0) | (linear ? 4 : 0) | (add ? 2 : 0) | (key ? 1 : 0);
  switch (cpu::Best()) {
    case cpu::Level::Avx512: return kAvx512[mode];
    case cpu::Level::Avx2: return kAvx2[mode];
    default: break;
  }
#endif
  (void)is565, (void)linear, (void)add, (void)key;
  return nullptr;
}

}  // namespace plat::raster::detail
