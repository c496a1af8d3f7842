// Inside the video layer only: what the screens of its backends share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video.h"

namespace plat::video {

// The screen of one backend, open at the size and format it was made with. The caller checks
// what every backend refuses (a lost screen or surface, a surface of another format or too small).
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Whether presents wait for the refresh.
  virtual bool Vsync() const = 0;
  // Shows the top-left screen-sized part of src.
  virtual bool Present(const Surface& src) = 0;
  // The last presented frame as 24-bit RGB, rows top to bottom.
  virtual bool ReadFrame(std::vector<uint8_t>& rgb) = 0;
};

// The SDL backend's screen on the main window; null when SDL cannot make one.
std::unique_ptr<ScreenBackend> OpenSdlScreen(int width, int height, PixelFormat format, bool vsync);
// The null backend's screen: the frame kept in memory, shown nowhere.
std::unique_ptr<ScreenBackend> OpenNullScreen(int width, int height, PixelFormat format);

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
