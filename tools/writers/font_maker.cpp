#include "tools/writers/font_maker.h"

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

}  // namespace

bool MakeFontFile(int cell, int asciiAdvance, std::vector<uint8_t>& out, FontMakeCounts* counts) {
  // Big5 text is traditional Chinese: each character is drawn from a traditional face. The other
  // installed face may fill in a character it lacks, but only with that same character.
  const plat::TextFontPtr traditional = plat::OpenTextFont("", cell, false, false, plat::FaceLanguage::Traditional);
  if (!traditional) return false;
  const plat::TextFontPtr simplified = plat::OpenTextFont("", cell, false, false, plat::FaceLanguage::Simplified);
  // Each face's glyphs sit on the baseline that centres its 中 in the cell.
  struct Face {
    const plat::TextFont* font;
    int baseline;
  };
  std::vector<Face> faces;
  for (const plat::TextFont* f : {traditional.get(), simplified.get()}) {
    plat::Glyph g;
    if (f && plat::RenderGlyph(*f, U'\u4E2D', false, g)) faces.push_back({f, (cell - g.height) / 2 + g.top});
  }
  if (faces.empty() || faces[0].font != traditional.get()) return false;

  FontMakeCounts made;
  FontFileWriter writer(cell, cell, kFontAsciiGlyph + 95);
  // The glyph of a character from the first of the faces that has it, centred in advance; blank
  // and counted when none has it.
  auto draw = [&](int glyph, char32_t code, int advance, const std::vector<const Face*>& order) {
    plat::Glyph g;
    for (const Face* f : order) {
      if (!plat::RenderGlyph(*f->font, code, false, g)) continue;
      writer.SetGlyphLevels(static_cast<uint32_t>(glyph), CellLevels(g, cell, (advance - g.advance) / 2, f->baseline));
      ++made.drawn;
      return;
    }
    ++made.blank;
  };
  std::vector<const Face*> chinese, latin;
  for (const Face& f : faces) chinese.push_back(&f);
  // Letters and digits as the system fonts draw them: the simplified face's Latin glyphs are
  // solid at these sizes, the traditional face's thin serifs.
  latin.assign(chinese.rbegin(), chinese.rend());
  for (const Big5Char& c : Big5Characters()) draw(c.glyph, c.code, cell, chinese);
  for (int c = 33; c < 127; ++c)
    draw(FontGlyphOfAscii(static_cast<uint8_t>(c)), static_cast<char32_t>(c), asciiAdvance, latin);
  out = writer.Bytes();
  if (counts) *counts = made;
  return true;
}

}  // namespace writers
