// 16-bit surfaces in memory: plain code, no host calls.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/cpu.h"
#include "platform/raster/surface-internal.h"
#include "platform/surface.h"
#include "platform/system.h"

namespace plat {
namespace {

namespace base {
#include "platform/raster/keyrow-inl.h"
}  // namespace base

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace avx2 {
#include "platform/raster/keyrow-inl.h"
}  // namespace avx2
GAME_LEVEL_REGION_END

GAME_LEVEL_REGION_AVX512
namespace avx512 {
#include "platform/raster/keyrow-inl.h"
}  // namespace avx512
GAME_LEVEL_REGION_END
#endif

using KeyedRowFn = void (*)(uint16_t*, const uint16_t*, int, uint16_t);

KeyedRowFn ChooseKeyedRow() {
#if GAME_HAS_LEVELS
  switch (cpu::Best()) {
    case cpu::Level::Avx512: return avx512::KeyedRow;
    case cpu::Level::Avx2: return avx2::KeyedRow;
    default: break;
  }
#endif
  return base::KeyedRow;
}

std::mutex g_registryMutex;
// Every surface alive, for a display that loses them all. Never destroyed: surfaces held by static
// objects go after every function-local static.
std::set<Surface*>& Registry() {
  static auto* live = new std::set<Surface*>;
  return *live;
}

// A rectangle clipped to {0, 0, w, h}; may come out empty.
Rect ClipTo(const Rect& r, int w, int h) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One row of n pixels, skipping the key colour when keyed (through the level's keyed row).
void CopyRow(uint16_t* d, const uint16_t* s, int n, KeyedRowFn keyed, uint16_t key) {
  if (!keyed) {
    std::memmove(d, s, size_t(n) * 2);
    return;
  }
  keyed(d, s, n, key);
}

}  // namespace

PixelMasks MasksOf(PixelFormat format) {
  if (format == PixelFormat::Rgb555) return PixelMasks{16, 0x7C00, 0x03E0, 0x001F};
  return PixelMasks{16, 0xF800, 0x07E0, 0x001F};
}

PixelFormat DefaultPixelFormat() {
  return GetEnv("GAME_PIXEL_FORMAT") == "555" ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
}

uint32_t ScreenBitCount() {
  std::string bits = GetEnv("GAME_SCREEN_BPP");
  return bits.empty() ? 16u : static_cast<uint32_t>(std::strtoul(bits.c_str(), nullptr, 10));
}

Surface::~Surface() {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  Registry().erase(this);
}

SurfacePtr CreateSurface(int width, int height, PixelFormat format) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return nullptr;
  SurfacePtr s(new Surface());
  s->width = width;
  s->height = height;
  s->pitch = (width * 2 + 3) & ~3;
  s->format = format;
  size_t words = size_t(s->pitch / 2) * size_t(height);
  s->m_storage.reset(new (std::nothrow) uint16_t[words]());
  if (!s->m_storage) return nullptr;
  s->pixels = s->m_storage.get();
  std::lock_guard<std::mutex> lock(g_registryMutex);
  Registry().insert(s.get());
  return s;
}

bool FillRect(Surface& dst, const Rect* rect, uint16_t colour) {
  if (dst.lost) return false;
  Rect r = ClipTo(rect ? *rect : Rect{0, 0, dst.width, dst.height}, dst.width, dst.height);
  if (Empty(r)) return true;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(dst.Row(y) + r.left, r.right - r.left, colour);
  return true;
}

bool CopyRect(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useSrcKey) {
  if (dst.lost || src.lost) return false;
  // Clip the source to its surface, then the destination to its own, moving both together.
  Rect c = ClipTo(srcRect, src.width, src.height);
  if (Empty(c)) return true;
  long long sl = c.left, st = c.top, sr = c.right, sb = c.bottom;
  long long dx = (long long)x + (sl - srcRect.left), dy = (long long)y + (st - srcRect.top);
  if (dx < 0) { sl -= dx; dx = 0; }
  if (dy < 0) { st -= dy; dy = 0; }
  sr = std::min(sr, sl + (dst.width - dx));
  sb = std::min(sb, st + (dst.height - dy));
  if (sr <= sl || sb <= st) return true;
  Rect s{int(sl), int(st), int(sr), int(sb)};
  const int w = s.right - s.left, h = s.bottom - s.top;
  const KeyedRowFn keyed = useSrcKey && src.hasColorKey ? ChooseKeyedRow() : nullptr;
  // An unkeyed copy never reads the key: the map's loader sets the back buffer's on its own
  // thread while the loading window presents.
  const uint16_t key = keyed ? src.colorKey : 0;
  Rect d{int(dx), int(dy), int(dx) + w, int(dy) + h};
  if (&dst == &src && Overlap(d, s)) {
    // Within one surface the rows may overlap: take the source aside first.
    std::vector<uint16_t> tmp(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row) std::memcpy(&tmp[size_t(row) * w], src.Row(s.top + row) + s.left, size_t(w) * 2);
    for (int row = 0; row < h; ++row) CopyRow(dst.Row(d.top + row) + d.left, &tmp[size_t(row) * w], w, keyed, key);
    return true;
  }
  for (int row = 0; row < h; ++row) CopyRow(dst.Row(d.top + row) + d.left, src.Row(s.top + row) + s.left, w, keyed, key);
  return true;
}

bool StretchRect(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect, bool useSrcKey) {
  if (dst.lost || src.lost) return false;
  auto inside = [](const Rect& r, const Surface& sf) {
    return !Empty(r) && r.left >= 0 && r.top >= 0 && r.right <= sf.width && r.bottom <= sf.height;
  };
  if (!inside(dstRect, dst) || !inside(srcRect, src)) return false;
  const int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
  const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  if (dw == sw && dh == sh) return CopyRect(dst, dstRect.left, dstRect.top, src, srcRect, useSrcKey);
  // Scaled: read every source pixel from a copy, so overlapping rectangles of one surface work.
  std::vector<uint16_t> tmp(size_t(sw) * size_t(sh));
  for (int row = 0; row < sh; ++row) std::memcpy(&tmp[size_t(row) * sw], src.Row(srcRect.top + row) + srcRect.left, size_t(sw) * 2);
  const bool keyed = useSrcKey && src.hasColorKey;
  for (int row = 0; row < dh; ++row) {
    const uint16_t* s = &tmp[size_t((long long)row * sh / dh) * sw];
    uint16_t* d = dst.Row(dstRect.top + row) + dstRect.left;
    for (int col = 0; col < dw; ++col) {
      uint16_t p = s[(long long)col * sw / dw];
      if (!keyed || p != src.colorKey) d[col] = p;
    }
  }
  return true;
}

uint16_t* LockSurface(Surface& s) { return s.lost ? nullptr : s.pixels; }

bool RestoreSurface(Surface& s) {
  if (s.lost) std::memset(s.pixels, 0, size_t(s.pitch) * size_t(s.height));
  s.lost = false;
  return true;
}

void MarkEverySurfaceLost() {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  for (Surface* s : Registry()) s->lost = true;
}

size_t LiveSurfaceCount() {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  return Registry().size();
}

}  // namespace plat
