// Writer of the bitmap font files ("Fontfx Ver 1.0"): a 64-byte header, the glyph offset table
// and the glyphs' run bytes, little-endian.
//
// Glyph order: Big5 lead 0xA1..0xF8 are rows 0..87 of 157 cells (trails 0x40..0x7E at cells
// 0..62, trails 0xA1..0xFE at 63..156); row 88 holds ASCII 33..127 (glyphs 13816..13910).
// A glyph is cell-height rows of run bytes adding up to the cell width: b < 32 is b transparent
// pixels, (level << 5) | n is n pixels at coverage level 1..7 (level * 4 / 32).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace writers {

constexpr int kFontRows = 89;
constexpr int kFontCells = 157;
constexpr int kFontAsciiGlyph = 88 * kFontCells;  // glyph of ASCII 33

// The glyph number of a Big5 pair, or -1 when the pair has no cell (lead outside 0xA1..0xF8,
// trail outside 0x40..0x7E and 0xA1..0xFE).
int FontGlyphOfBig5(uint8_t lead, uint8_t trail);
// The glyph number of an ASCII character 33..127, else -1.
int FontGlyphOfAscii(uint8_t c);

// Header fields as written; tests give wrong ones on purpose.
struct FontHeader {
  std::string text = "Fontfx Ver 1.0";  // NUL-padded to 32 bytes (cut at 32)
  uint32_t dataSize = 0;
  uint32_t count = 0;
  uint32_t cellWidth = 0;
  uint32_t cellHeight = 0;
};

// The file's bytes from its parts as given: header, offsets (all of them written, whatever the
// header's count says) and glyph data.
std::vector<uint8_t> FontFileBytes(const FontHeader& head, const std::vector<uint32_t>& offsets,
                                   const std::vector<uint8_t>& data);

// Run bytes of one glyph from coverage levels (0..7), width * height, row by row. Runs of one
// level longer than 31 pixels are split.
std::vector<uint8_t> EncodeFontGlyph(const std::vector<uint8_t>& levels, int width, int height);

// Builds a well-formed font file glyph by glyph. Glyphs never set are blank; glyphs with the same
// run bytes are stored once and share an offset.
class FontFileWriter {
 public:
  FontFileWriter(int cellWidth, int cellHeight, uint32_t glyphCount);

  // Glyph n's run bytes (as given: a test may store runs that do not fill the cell).
  void SetGlyphRuns(uint32_t n, const std::vector<uint8_t>& runs);
  // Glyph n from coverage levels (0..7), cell width * height.
  void SetGlyphLevels(uint32_t n, const std::vector<uint8_t>& levels);

  std::vector<uint8_t> Bytes() const;

 private:
  uint32_t Store(const std::vector<uint8_t>& runs);

  int m_width, m_height;
  std::vector<uint32_t> m_offsets;
  std::vector<uint8_t> m_data;
  std::map<std::string, uint32_t> m_stored;  // run bytes -> offset
};

}  // namespace writers
