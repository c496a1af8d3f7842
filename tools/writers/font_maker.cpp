#include "tools/writers/font_maker.h"

#include <iconv.h>

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "tools/writers/font_writer.h"

namespace writers {

const GameFontFile kGameFontFiles[4] = {
    {"ASC12.FNT", 12, 7},
    {"HZK16.FNT", 16, 8},
    {"LIBIAN20.FNT", 20, 10},
    {"Hzk32.fnt", 32, 16},
};

namespace {

// Places a rendered glyph with its pen at (penX, baseline) into a cell of levels 0..7.
std::vector<uint8_t> CellLevels(const plat::Glyph& g, int cell, int penX, int baseline) {
  std::vector<uint8_t> levels(static_cast<size_t>(cell) * cell, 0);
  const int left = penX + g.left;
  const int x0 = std::max(0, left), x1 = std::min(cell, left + g.width);
  for (int gy = 0; gy < g.height; ++gy) {
    const int y = baseline - g.top + gy;
    if (y < 0 || y >= cell || x0 >= x1) continue;
    const uint8_t* from = g.coverage.data() + static_cast<size_t>(gy) * g.width + (x0 - left);
    uint8_t* to = levels.data() + static_cast<size_t>(y) * cell + x0;
    for (int i = 0; i < x1 - x0; ++i) to[i] = static_cast<uint8_t>((from[i] * 7 + 127) / 255);
  }
  return levels;
}

// Every Big5 pair with a cell, each followed by a newline so that a pair that does not decode
// cannot pull the next one out of step.
struct Big5Char {
  int glyph;
  char32_t code;
};

std::vector<Big5Char> Big5Characters() {
  std::string text;
  std::vector<int> glyphs;
  for (int lead = 0xA1; lead <= 0xF8; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const int glyph = FontGlyphOfBig5(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      if (glyph < 0) continue;
      text += static_cast<char>(lead);
      text += static_cast<char>(trail);
      text += '\n';
      glyphs.push_back(glyph);
    }
  }
  const std::u32string decoded = plat::DecodeText(text, plat::CodePage::Big5);
  std::vector<Big5Char> out;
  size_t at = 0;
  for (int glyph : glyphs) {
    const size_t nl = decoded.find(U'\n', at);
    if (nl == std::u32string::npos) break;
    if (nl - at == 1 && decoded[at] != U'\uFFFD') out.push_back({glyph, decoded[at]});
    at = nl + 1;
  }
  return out;
}

// The face is a simplified-Chinese one: a traditional character it lacks is drawn in its
// simplified form, which glibc's direct Big5 to GB2312 conversion gives.
class SimplifiedForms {
 public:
  SimplifiedForms() : m_cd(iconv_open("GB2312", "BIG5")) {}
  ~SimplifiedForms() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  SimplifiedForms(const SimplifiedForms&) = delete;
  SimplifiedForms& operator=(const SimplifiedForms&) = delete;

  // The Unicode character of a glyph's GB2312 form, or 0.
  char32_t Of(int glyph) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[2] = {static_cast<char>(0xA1 + glyph / kFontCells), 0};
    const int cell = glyph % kFontCells;
    in[1] = static_cast<char>(cell < 63 ? 0x40 + cell : 0xA1 + (cell - 63));
    char out[4];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof(out);
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || op - out != 2) return 0;
    const std::u32string u = plat::DecodeText(std::string_view(out, 2), plat::CodePage::Gbk);
    return u.size() == 1 && u[0] != U'\uFFFD' ? u[0] : 0;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

bool MakeFontFile(int cell, int asciiAdvance, std::vector<uint8_t>& out) {
  plat::TextFontPtr font = plat::OpenTextFont("", cell, false, false);
  if (!font) return false;
  plat::Glyph g;
  // The baseline that centres 中 in the cell holds for every glyph.
  if (!plat::RenderGlyph(*font, U'\u4E2D', false, g)) return false;
  const int baseline = (cell - g.height) / 2 + g.top;

  FontFileWriter writer(cell, cell, kFontAsciiGlyph + 95);
  SimplifiedForms simplified;
  for (const Big5Char& c : Big5Characters()) {
    if (!plat::RenderGlyph(*font, c.code, false, g)) {
      const char32_t alt = simplified.Of(c.glyph);
      if (!alt || !plat::RenderGlyph(*font, alt, false, g)) continue;
    }
    writer.SetGlyphLevels(static_cast<uint32_t>(c.glyph), CellLevels(g, cell, (cell - g.advance) / 2, baseline));
  }
  for (int c = 33; c < 127; ++c) {
    if (!plat::RenderGlyph(*font, static_cast<char32_t>(c), false, g)) continue;
    writer.SetGlyphLevels(static_cast<uint32_t>(FontGlyphOfAscii(static_cast<uint8_t>(c))),
                          CellLevels(g, cell, (asciiAdvance - g.advance) / 2, baseline));
  }
  out = writer.Bytes();
  return true;
}

}  // namespace writers
