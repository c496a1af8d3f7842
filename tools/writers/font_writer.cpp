/*
 * Turns coverage levels into run bytes and assembles a font file in memory. The two lookup
 * functions give the glyph numbers that callers pass to the writer's setters. A setter stores the
 * runs in one shared data block and points the glyph's entry in the offset table at them. Bytes
 * only joins header, table and data, so it can be called at any stage.
 */
#include "tools/writers/font_writer.h"

#include <algorithm>
#include <utility>

namespace writers {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

int FontGlyphOfBig5(uint8_t lead, uint8_t trail) {
  if (lead < 0xA1 || lead > 0xF8) return -1;
  int cell;
  // The two trail ranges close up into consecutive cells: 0x7E gives 62 and 0xA1 gives 63, so the
  // pair A4 A1 is glyph 3 * 157 + 63 = 534.
  if (trail >= 0x40 && trail <= 0x7E) cell = trail - 0x40;
  else if (trail >= 0xA1 && trail <= 0xFE) cell = 63 + (trail - 0xA1);
  else return -1;
  return (lead - 0xA1) * kFontCells + cell;
}

int FontGlyphOfAscii(uint8_t c) { return c >= 33 && c <= 127 ? kFontAsciiGlyph + (c - 33) : -1; }

std::vector<uint8_t> FontFileBytes(const FontHeader& head, const std::vector<uint32_t>& offsets,
                                   const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(32, 0);
  std::copy_n(head.text.begin(), std::min<size_t>(head.text.size(), 32), out.begin());
  PutU32(out, head.dataSize);
  PutU32(out, head.count);
  PutU32(out, head.cellWidth);
  PutU32(out, head.cellHeight);
  // Text and four words fill 48 bytes; zeros pad the rest so that the offset table starts at byte
  // 64.
  out.resize(64, 0);
  for (uint32_t o : offsets) PutU32(out, o);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> EncodeFontGlyph(const std::vector<uint8_t>& levels, int width, int height) {
  std::vector<uint8_t> runs;
  runs.reserve(static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = levels.data() + static_cast<size_t>(y) * width;
    int x = 0;
    while (x < width) {
      // Levels above 7 are clamped to fit the top three bits, in the comparison below too, so 7
      // and 9 share a run. The length has five bits: 40 pixels of level 3 become 127 (3 << 5 | 31)
      // and 105 (3 << 5 | 9).
      const uint8_t level = row[x] > 7 ? 7 : row[x];
      int n = 1;
      while (x + n < width && n < 31 && (row[x + n] > 7 ? 7 : row[x + n]) == level) ++n;
      runs.push_back(static_cast<uint8_t>(level << 5 | n));
      x += n;
    }
  }
  return runs;
}

FontFileWriter::FontFileWriter(int cellWidth, int cellHeight, uint32_t glyphCount)
    : m_width(cellWidth), m_height(cellHeight) {
  // The blank is stored first, at offset 0, and each table entry starts there.
  const uint32_t blank =
      Store(EncodeFontGlyph(std::vector<uint8_t>(static_cast<size_t>(cellWidth) * cellHeight, 0), cellWidth, cellHeight));
  m_offsets.assign(glyphCount, blank);
}

uint32_t FontFileWriter::Store(const std::vector<uint8_t>& runs) {
  std::string key(runs.begin(), runs.end());
  auto it = m_stored.find(key);
  if (it != m_stored.end()) return it->second;
  // Offsets count from the start of the glyph data, not of the file.
  const auto offset = static_cast<uint32_t>(m_data.size());
  m_data.insert(m_data.end(), runs.begin(), runs.end());
  m_stored.emplace(std::move(key), offset);
  return offset;
}

void FontFileWriter::SetGlyphRuns(uint32_t n, const std::vector<uint8_t>& runs) {
  // A number past the table is ignored. Setting a glyph again only moves its offset; the earlier
  // runs stay in the data.
  if (n < m_offsets.size()) m_offsets[n] = Store(runs);
}

void FontFileWriter::SetGlyphLevels(uint32_t n, const std::vector<uint8_t>& levels) {
  SetGlyphRuns(n, EncodeFontGlyph(levels, m_width, m_height));
}

std::vector<uint8_t> FontFileWriter::Bytes() const {
  FontHeader head;
  head.dataSize = static_cast<uint32_t>(m_data.size());
  head.count = static_cast<uint32_t>(m_offsets.size());
  head.cellWidth = static_cast<uint32_t>(m_width);
  head.cellHeight = static_cast<uint32_t>(m_height);
  return FontFileBytes(head, m_offsets, m_data);
}

}  // namespace writers
