// Inside the video layer only: what the screens of its backends share.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace plat::video {

// With GAME_SNAP set, writes the last frame of a run that GAME_EXIT_AFTER ends; called when a
// screen opens (the frame hook is added once).
void WatchFramesForSnapshots();

// Where the 8-bit channels of a 32-bit pixel lie: red in bits 16..23 and blue in 0..7, or the
// other way round; green in 8..15 and the top byte 0xFF either way.
enum class Layout32 : uint8_t { Rgb, Bgr };

// Widens width x height pixels of the 16-bit format (rows srcPitch bytes apart) into 32-bit
// pixels of the layout (rows dstPitch bytes apart), each channel as the host's blitter widens
// it (widen.cpp).
void WidenTo32(const uint16_t* src, int srcPitch, PixelFormat format, void* dst, int dstPitch, int width, int height,
               Layout32 layout);

}  // namespace plat::video
