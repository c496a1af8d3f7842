// 16-bit surfaces in memory and the screen they are presented to.
//
// A surface is a block of 16-bit pixels with its size, its pitch in bytes, a pixel format, an
// optional source colour key and a lost flag. The host never loses a surface; the test hook
// MarkSurfacesLostForTest does, and every operation on a lost surface then fails (draws nothing)
// until RestoreSurface.
//
// The screen is the main window (platform/app.h) showing one width x height frame of the same
// 16-bit format through a texture: RGB565, or RGB555 when GAME_PIXEL_FORMAT=555 is set. In full
// screen the window covers the desktop and the frame is scaled to it with its aspect kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"

namespace plat {

enum class PixelFormat : uint8_t { Rgb565, Rgb555 };

struct PixelMasks {
  uint32_t bitCount, red, green, blue;
};
PixelMasks MasksOf(PixelFormat format);

// The screen format of this process: RGB555 when GAME_PIXEL_FORMAT=555, else RGB565.
PixelFormat DefaultPixelFormat();
// The bit count of the screen's pixels: 16. Test support: GAME_SCREEN_BPP=N makes the screen
// report N bits, as a desktop that cannot give 16-bit pixels would.
uint32_t ScreenBitCount();

class Surface;
using SurfacePtr = std::unique_ptr<Surface>;

// Pixel (x, y) is the 16-bit word at pixels + y * pitch + 2x. The pixels stay where they are for
// the surface's life.
class Surface {
 public:
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width = 0, height = 0;
  int pitch = 0;  // bytes per row: width * 2 rounded up to a multiple of 4
  uint16_t* pixels = nullptr;
  PixelFormat format = PixelFormat::Rgb565;
  bool hasColorKey = false;
  uint16_t colorKey = 0;  // with hasColorKey, keyed copies from this surface skip this colour
  bool lost = false;

  uint16_t* Row(int y) { return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t{y} * pitch); }
  const uint16_t* Row(int y) const {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + ptrdiff_t{y} * pitch);
  }

 private:
  Surface() = default;
  friend SurfacePtr CreateSurface(int width, int height, PixelFormat format);
  std::unique_ptr<uint16_t[]> m_storage;
};

// A new surface with zeroed pixels; null when width or height is below 1 or above 16384.
SurfacePtr CreateSurface(int width, int height, PixelFormat format);

// Fills the rectangle (null: the whole surface), clipped to the surface. False when lost.
bool FillRect(Surface& dst, const Rect* rect, uint16_t colour);

// Copies srcRect of src to (x, y) of dst, clipped to both surfaces; with useSrcKey the pixels of
// src's colour key are skipped (a src without a key copies every pixel). dst and src may be the
// same surface, with overlapping rectangles. False when either is lost.
bool CopyRect(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useSrcKey);

// Copies srcRect of src into dstRect of dst, scaled to it by nearest pixel when the sizes differ.
// Both rectangles must be non-empty and lie inside their surfaces, else nothing is copied and the
// result is false (also when either surface is lost).
bool StretchRect(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect, bool useSrcKey);

// The pixels for direct access, or null when the surface is lost.
uint16_t* LockSurface(Surface& s);

// Clears the lost flag; the pixels of a restored surface are zero. True.
bool RestoreSurface(Surface& s);

// Tests: marks every living surface and the screen lost; the number of living surfaces.
void MarkSurfacesLostForTest();
size_t LiveSurfaceCount();

// ---- The screen ----

// Sizes the main window for a mode: full screen on the desktop, or a window of width x height
// placed at (0, 0) with a caption. False without a main window or when the host refuses.
bool SetWindowMode(bool fullScreen, int width, int height);
// Leaves desktop full screen when the window is in it.
void RestoreWindowMode();

// Opens the screen on the main window: a width x height frame of the format; with vsync the
// presents wait for the display's refresh where the host can. False without a main window.
bool OpenScreen(int width, int height, PixelFormat format, bool vsync);
// Closes the screen (also done when the main window goes away).
void CloseScreen();
bool ScreenIsOpen();
PixelFormat ScreenFormat();
// Whether presents wait for the refresh.
bool ScreenVsync();
bool ScreenLost();
void RestoreScreen();

// Shows the top-left screen-sized part of the surface (of the screen's format) in the window.
// False when the screen is not open or lost, or the surface is lost, smaller or of another format.
bool PresentSurface(const Surface& src);
// Waits for the start of the display's blank. With a vsync screen the next present does the
// waiting; without one there is nothing to wait for.
void WaitVBlank();

// The last presented frame as the window shows it, read back through the host: width x height
// pixels of 24-bit RGB, rows top to bottom. False when nothing was presented.
bool ReadPresentedFrame(std::vector<uint8_t>& rgb, int& width, int& height);
// Writes the last presented frame as a 24-bit BMP file. False when there is none or the file
// cannot be written.
bool SnapPresentedFrame(const std::string& hostPath);

// GAME_SNAP=DIR: the directory that snapshots go to ("" when unset), the file of frame n in it
// ("DIR/frame-00030.bmp"), and writing that file for frame n (nothing when unset).
std::string SnapDirectory();
std::string SnapFramePath(uint32_t frame);
void SnapFrameIfAsked(uint32_t frame);

// Writes width x height 24-bit RGB pixels (rows top to bottom) as a bottom-up 24-bit BMP.
bool WriteBmp24(const std::string& hostPath, const uint8_t* rgb, int width, int height);

}  // namespace plat
