// 16-bit pixels widened to 32-bit ones with 8-bit channels, for a software screen that takes
// the frame straight into its window. Plain code, no host calls.
//
// The channels widen as the host's own blitter widens them, so a frame looks the same on either
// present path: a 5-bit channel v becomes floor(v * 255 / 31); the 6-bit green of 5-6-5 is
// widened as its high and low three bits apart, floor(8h * 255 / 63) + 4l.
#include <cstdint>
#include <cstring>

#include "platform/cpu.h"
#include "platform/video/video-internal.h"

#if GAME_HAS_LEVELS
#include <immintrin.h>
#endif

namespace plat::video {
namespace {

// floor(8h * 255 / 63) for h = 0..7, as a byte-shuffle table for each 16-byte lane.
#define GAME_GREEN_HIGH 0, 32, 64, 97, char(129), char(161), char(194), char(226), 0, 0, 0, 0, 0, 0, 0, 0
[[maybe_unused]] constexpr char kGreenHigh[64] = {GAME_GREEN_HIGH, GAME_GREEN_HIGH, GAME_GREEN_HIGH, GAME_GREEN_HIGH};
#undef GAME_GREEN_HIGH

using RowsFn = void (*)(const uint8_t*, int, uint8_t*, int, int, int, bool);

namespace base {
#define GAME_WIDEN_BYTES 16
#include "platform/video/widen-inl.h"
#undef GAME_WIDEN_BYTES
}  // namespace base

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#define GAME_WIDEN_BYTES 32
#include "platform/video/widen-inl.h"
#undef GAME_WIDEN_BYTES
}  // namespace avx2
GAME_LEVEL_REGION_END

GAME_LEVEL_REGION_AVX512
namespace avx512 {
#define GAME_WIDEN_BYTES 64
#include "platform/video/widen-inl.h"
#undef GAME_WIDEN_BYTES
}  // namespace avx512
GAME_LEVEL_REGION_END
#endif

template <bool k565>
RowsFn Choose() {
#if GAME_HAS_LEVELS
  switch (cpu::Best()) {
    case cpu::Level::Avx512: return avx512::Rows<k565>;
    case cpu::Level::Avx2: return avx2::Rows<k565>;
    default: break;
  }
#endif
  return base::Rows<k565>;
}

}  // namespace

void WidenTo32(const uint16_t* src, int srcPitch, PixelFormat format, void* dst, int dstPitch, int width, int height,
               Layout32 layout) {
  const RowsFn rows = format == PixelFormat::Rgb565 ? Choose<true>() : Choose<false>();
  rows(reinterpret_cast<const uint8_t*>(src), srcPitch, static_cast<uint8_t*>(dst), dstPitch, width, height,
       layout == Layout32::Bgr);
}

}  // namespace plat::video
