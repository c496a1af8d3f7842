// Inside the platform layer only: what the surfaces and the screen share.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace plat::video {
// Marks the screen lost (the test hook that marks every surface lost).
void MarkScreenLost();

// Where the 8-bit channels of a 32-bit pixel lie: red in bits 16..23 and blue in 0..7, or the
// other way round; green in 8..15 and the top byte 0xFF either way.
enum class Layout32 : uint8_t { Rgb, Bgr };

// Widens width x height pixels of the 16-bit format (rows srcPitch bytes apart) into 32-bit
// pixels of the layout (rows dstPitch bytes apart), each channel as the host's blitter widens
// it (widen.cpp).
void WidenTo32(const uint16_t* src, int srcPitch, PixelFormat format, void* dst, int dstPitch, int width, int height,
               Layout32 layout);
}  // namespace plat::video
