// 16-bit surfaces in memory: plain pixel code, no host calls.
//
// A surface is a block of 16-bit pixels with its size, its pitch in bytes, a pixel format, an
// optional source colour key and a lost flag. Memory surfaces are never lost by themselves; a
// display that takes its memory back (the null video backend can) marks them lost, and every
// operation on a lost surface then fails (draws nothing) until RestoreSurface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rect.h"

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

// The number of living surfaces.
size_t LiveSurfaceCount();

}  // namespace plat
