/*
 * Loads a bitmap font once, then blends text from it into RPC pixel pictures. The constructor
 * reads the header and sets m_ok, without which Glyph returns nothing and Draw leaves the picture
 * unchanged. Draw turns each character into a glyph number, unpacks its coverage levels and mixes
 * the colour in.
 */
#include "tools/sample/lettering.h"

#include <fstream>
#include <iterator>

#include "tools/writers/font_writer.h"

namespace sample {
namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to unsigned before its shift, as 0x80 or more would not fit a signed
  // int. The caller makes sure that at + 3 is inside b.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Stretches a channel to 0..255: a 5-bit 16 becomes 16 * 255 / 31 = 131.
int Channel565(uint16_t c, int shift, int bits) { return (c >> shift & ((1 << bits) - 1)) * 255 / ((1 << bits) - 1); }

}  // namespace

Lettering::Lettering(const Context& ctx) {
  std::ifstream in(ctx.Path("\\font\\HZK16.FNT"), std::ios::binary);
  m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened also ends here, as an empty buffer.
  if (m_file.size() < 64) return;
  m_count = Le32(m_file, 36);
  m_cell = Le32(m_file, 40);
  m_data = 64 + 4 * m_count;
  m_ok = m_cell == kHeight && Le32(m_file, 44) == kHeight && m_count > 0 && m_data <= m_file.size() &&
         m_data + Le32(m_file, 32) <= m_file.size();
}

int Lettering::Width(const char* text) {
  int w = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // A lead byte right before the terminator counts as a single 8-pixel byte, so the loop can't
    // step past the end. Draw uses the same test to keep its advance equal to this width.
    if (*p >= 0x80 && p[1]) {
      w += 16;
      ++p;
    } else {
      w += 8;
    }
  }
  return w;
}

std::vector<uint8_t> Lettering::Glyph(int n) const {
  if (!m_ok || n < 0 || static_cast<uint32_t>(n) >= m_count) return {};
  size_t at = m_data + Le32(m_file, 64 + 4 * static_cast<size_t>(n));
  std::vector<uint8_t> levels(m_cell * m_cell, 0);
  for (uint32_t y = 0; y < m_cell; ++y)
    for (uint32_t x = 0; x < m_cell;) {
      if (at >= m_file.size()) return {};
      const uint8_t b = m_file[at++];
      // Below 32 a byte is a run of empty pixels; otherwise the top three bits are the level and
      // the low five the run: 0x45 is five pixels of level 2.
      const uint32_t run = b < 32 ? b : (b & 31u), level = b < 32 ? 0 : b >> 5;
      // A zero run would never advance x, and a run may not cross the row's end.
      if (run == 0 || x + run > m_cell) return {};
      for (uint32_t i = 0; i < run; ++i) levels[y * m_cell + x + i] = static_cast<uint8_t>(level);
      x += run;
    }
  return levels;
}

void Lettering::Draw(std::vector<writers::RpcPixel>& px, int w, int h, int x, int y, const char* text, uint8_t r,
                     uint8_t g, uint8_t b) const {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const bool wide = *p >= 0x80 && p[1];
    const int n = wide ? writers::FontGlyphOfBig5(p[0], p[1]) : writers::FontGlyphOfAscii(p[0]);
    const std::vector<uint8_t> levels = Glyph(n);
    for (size_t k = 0; k < levels.size(); ++k) {
      const int gx = x + static_cast<int>(k % m_cell), gy = y + static_cast<int>(k / m_cell);
      if (!levels[k] || gx < 0 || gy < 0 || gx >= w || gy >= h) continue;
      writers::RpcPixel& q = px[static_cast<size_t>(gy * w + gx)];
      // Coverage level l is l * 4 / 32 of the glyph's colour over what lies there.
      const int a = levels[k] * 4;
      const auto mix = [a](int top, int under) { return (top * a + under * (32 - a)) / 32; };
      const int qr = q.a ? Channel565(q.colour, 11, 5) : 0, qg = q.a ? Channel565(q.colour, 5, 6) : 0,
                qb = q.a ? Channel565(q.colour, 0, 5) : 0;
      const int mr = mix(r, qr), mg = mix(g, qg), mb = mix(b, qb);
      q.colour = static_cast<uint16_t>((mr & 0xF8) << 8 | (mg & 0xFC) << 3 | mb >> 3);
      q.a = 31;
    }
    x += wide ? 16 : 8;
    if (wide) ++p;
  }
}

}  // namespace sample
