// A bitmap font file's glyphs read back as coverage levels, independently of the font library: the
// 64-byte header (cell width at 40, height at 44, count at 36), the offset table from 64, then
// the run bytes (b < 32: b empty pixels; else b >> 5 is the level of b & 31 pixels).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct FontGlyph {
  int width = 0, height = 0;
  std::vector<uint8_t> levels;  // width * height, row by row; empty when the glyph cannot be read

  int At(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }
};

// The glyph of a Big5 pair in the file's bytes.
inline FontGlyph ReadFontGlyph(const std::string& file, uint8_t lead, uint8_t trail) {
  FontGlyph g;
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(file[at + i]);
    return v;
  };
  if (file.size() < 64 || lead < 0xA1 || lead > 0xF8) return g;
  int cell;
  if (trail >= 0x40 && trail <= 0x7E)
    cell = trail - 0x40;
  else if (trail >= 0xA1 && trail <= 0xFE)
    cell = 63 + (trail - 0xA1);
  else
    return g;
  const uint32_t count = u32(36), width = u32(40), height = u32(44);
  const size_t glyph = static_cast<size_t>(lead - 0xA1) * 157 + cell;
  if (width == 0 || height == 0 || width > 64 || height > 64 || glyph >= count) return g;
  const size_t data = 64 + 4 * static_cast<size_t>(count);
  if (file.size() < data) return g;
  size_t p = data + u32(64 + 4 * glyph);
  std::vector<uint8_t> levels;
  for (uint32_t row = 0; row < height; ++row) {
    uint32_t x = 0;
    while (x < width) {
      if (p >= file.size()) return g;
      const auto b = static_cast<uint8_t>(file[p++]);
      const uint32_t n = b & 31;
      if (n == 0 || x + n > width) return g;
      levels.insert(levels.end(), n, static_cast<uint8_t>(b >> 5));
      x += n;
    }
  }
  g.width = static_cast<int>(width);
  g.height = static_cast<int>(height);
  g.levels = std::move(levels);
  return g;
}

}  // namespace testing_support
