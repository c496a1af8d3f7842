// Lines of text read off a presented frame in a bitmap font file's own glyphs: where the frame is
// lit in the text's colour, and whether a line of Big5 characters stands anywhere on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/font_glyphs.h"
#include "tests/support/test_support.h"

namespace testing_support {

// Where an 800 x 600 frame is lit in a text colour: every channel at least three quarters of the
// colour's, as the font's two fullest coverage levels leave it over any background.
class InkMap {
 public:
  // A snapshot (a 24-bit BMP file's bytes).
  InkMap(const std::string& snap, uint32_t rgb) : m_ink(800 * 600) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) m_ink[static_cast<size_t>(y) * 800 + x] = Lit(BmpPixel(snap, x, y), rgb);
  }
  // A frame read in process: red, green and blue bytes, row by row.
  InkMap(const std::vector<uint8_t>& frame, uint32_t rgb) : m_ink(800 * 600) {
    for (size_t i = 0; i < m_ink.size() && 3 * i + 2 < frame.size(); ++i)
      m_ink[i] = Lit(uint32_t{frame[3 * i]} << 16 | uint32_t{frame[3 * i + 1]} << 8 | frame[3 * i + 2], rgb);
  }
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < 800 && y < 600 && m_ink[size_t(y) * 800 + x]; }

 private:
  static bool Lit(uint32_t c, uint32_t rgb) {
    for (int shift : {16, 8, 0})
      if (static_cast<int>(c >> shift & 255) < static_cast<int>(rgb >> shift & 255) * 3 / 4 - 12) return false;
    return true;
  }
  std::vector<bool> m_ink;
};

// Whether the frame shows a line of Big5 characters in the font file's glyphs (16 or 20 pixels
// square, as the file has them), one glyph's width apart, with its top left anywhere on the
// screen: every pixel a glyph covers at level 6 or 7 lit, every pixel it leaves empty unlit.
inline bool ShowsLine(const InkMap& ink, const std::string& font, const std::string& text) {
  struct Point {
    int x, y;
    bool lit;
  };
  std::vector<Point> full, empty;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const FontGlyph g = ReadFontGlyph(font, static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
    if (g.width == 0 || g.height != g.width) return false;
    const int left = static_cast<int>(i / 2) * g.width;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        if (g.At(x, y) >= 6) full.push_back({left + x, y, true});
        if (g.At(x, y) == 0) empty.push_back({left + x, y, false});
      }
  }
  if (full.size() < 8 * text.size() / 2) return false;  // a line of blank glyphs proves nothing
  std::vector<Point> points = full;
  points.insert(points.end(), empty.begin(), empty.end());
  for (int oy = 0; oy < 600; ++oy)
    for (int ox = 0; ox < 800; ++ox) {
      bool all = true;
      for (const Point& p : points)
        if (ink.At(ox + p.x, oy + p.y) != p.lit) {
          all = false;
          break;
        }
      if (all) return true;
    }
  return false;
}

}  // namespace testing_support
