// Words drawn into the screens' pictures as their art would carry them: the glyphs of the tree's
// own 16-pixel bitmap font (\font\HZK16.FNT, made by the fonts step before any picture), so that
// a picture's words are the characters the game's text shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/sprite_writer.h"

namespace sample {

class Lettering {
 public:
  static constexpr int kHeight = 16;

  // The font file of the tree being made; Ok() is false when it cannot be read whole.
  explicit Lettering(const Context& ctx);
  bool Ok() const { return m_ok; }

  // Pixels across a Big5 text: 16 a character, 8 an ASCII byte.
  static int Width(const char* text);
  // The text in colour (r, g, b) with its top left at (x, y) of a w x h picture, each pixel
  // mixed over what lies there by its glyph coverage and made opaque; clipped to the picture.
  void Draw(std::vector<writers::RpcPixel>& px, int w, int h, int x, int y, const char* text, uint8_t r, uint8_t g,
            uint8_t b) const;

 private:
  // Coverage levels 0..7 of glyph n, cell x cell, or empty.
  std::vector<uint8_t> Glyph(int n) const;

  std::vector<uint8_t> m_file;
  uint32_t m_count = 0, m_cell = 0, m_data = 0;
  bool m_ok = false;
};

}  // namespace sample
