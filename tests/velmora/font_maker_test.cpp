#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/font_glyphs.h"
#include "tests/support/test_support.h"
#include "tools/writers/font_writer.h"
#include "tools/writers/font_maker.h"
#include "velmora/font.h"

using testing_support::ReadFontGlyph;
using testing_support::TempDir;

TEST(FontWriterTest, GlyphOrderAndRuns) {
  EXPECT_EQ(writers::FontGlyphOfBig5(0xA1, 0x40), 0);
  EXPECT_EQ(writers::FontGlyphOfBig5(0xA1, 0x7E), 62);
  EXPECT_EQ(writers::FontGlyphOfBig5(0xA1, 0xA1), 63);
  EXPECT_EQ(writers::FontGlyphOfBig5(0xA4, 0xA4), 3 * 157 + 66);  // 中
  EXPECT_EQ(writers::FontGlyphOfBig5(0xF8, 0xFE), 88 * 157 - 1);
  EXPECT_EQ(writers::FontGlyphOfBig5(0xA4, 0x80), -1);
  EXPECT_EQ(writers::FontGlyphOfBig5(0xF9, 0x40), -1);
  EXPECT_EQ(writers::FontGlyphOfAscii('!'), 13816);
  EXPECT_EQ(writers::FontGlyphOfAscii(127), 13910);
  EXPECT_EQ(writers::FontGlyphOfAscii(' '), -1);
  // A 40-pixel row splits into runs of at most 31; levels above 7 are taken as 7.
  std::vector<uint8_t> levels(40, 9);
  levels[0] = 0;
  levels[1] = 3;
  EXPECT_EQ(writers::EncodeFontGlyph(levels, 40, 1), (std::vector<uint8_t>{1, 3 << 5 | 1, 7 << 5 | 31, 7 << 5 | 7}));
}

namespace {

// Draws one character of a made font on black and returns the lit pixels' bounds and count.
struct Ink {
  int lit = 0, levels = 0;
  int left = 1000, top = 1000, right = -1, bottom = -1;
};

template <class Font>
Ink Draw(Font& font, int cell, const char* text) {
  const int size = cell * 3;
  std::vector<uint16_t> px(static_cast<size_t>(size) * size, 0);
  Font_SetSurface(px.data());
  Font_SetScreenPitch(size * 2);
  FontRect clip{0, 0, size, size};
  Font_SetClipRect(&clip);
  font.SetColor(255, 255, 255);
  font.TextOutA(cell, cell, text);
  Ink ink;
  std::vector<bool> seen(32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint16_t p = px[static_cast<size_t>(y) * size + x];
      if (!p) continue;
      ++ink.lit;
      if (!seen[p & 31]) ink.levels++, seen[p & 31] = true;
      ink.left = std::min(ink.left, x - cell);
      ink.top = std::min(ink.top, y - cell);
      ink.right = std::max(ink.right, x - cell);
      ink.bottom = std::max(ink.bottom, y - cell);
    }
  Font_SetSurface(nullptr);
  return ink;
}

}  // namespace

TEST(FontMakerTest, MadeFilesLoadAndDraw) {
  // The two smaller of the game's files; the sample-data builder makes all four the same way.
  TempDir dir;
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  for (int i = 0; i < 2; ++i) {
    const writers::GameFontFile& f = writers::kGameFontFiles[i];
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writers::MakeFontFile(f.cell, f.asciiAdvance, bytes));
    dir.WriteFile(std::string("font/") + f.name, std::string(bytes.begin(), bytes.end()));
    auto load = [&](auto& font) {
      ASSERT_EQ(font.LoadFont((dir.path() + "/font/" + f.name).c_str()), 1);
      EXPECT_EQ(font.GetWidth(), f.cell);
      EXPECT_EQ(font.GetHeight(), f.cell);
      const Ink zhong = Draw(font, f.cell, "\xA4\xA4");  // 中
      EXPECT_GT(zhong.lit, f.cell);
      EXPECT_GE(zhong.levels, 3);  // anti-aliased
      EXPECT_GE(zhong.left, 0);
      EXPECT_LT(zhong.right, f.cell);
      EXPECT_GE(zhong.top, 0);
      EXPECT_LT(zhong.bottom, f.cell);
      // 中 is tall and centred: its stroke spans most of the cell.
      EXPECT_GE(zhong.bottom - zhong.top, f.cell / 2);
      const Ink a = Draw(font, f.cell, "A");
      EXPECT_GT(a.lit, 4);
      EXPECT_GE(a.left, 0);
      EXPECT_LE(a.right, f.asciiAdvance);  // inside its single-byte advance
      EXPECT_GT(Draw(font, f.cell, "\xB0\xEA").lit, f.cell);  // 國, from the traditional face
      EXPECT_EQ(Draw(font, f.cell, " ").lit, 0);
      font.Free();
    };
    if (f.cell == 12) {
      auto font = std::make_unique<TFont12>();
      load(*font);
    } else {
      auto font = std::make_unique<TFont16>();
      load(*font);
    }
  }
}

// The sample's 16-pixel font draws each traditional character as itself: pairs whose simplified
// forms coincide (遊 and 游 are both 游 in simplified writing) keep glyphs of their own. Both of
// each pair are Big5 characters.
TEST(SampleFontTest, TraditionalCharactersKeepTheirOwnGlyphs) {
  const TempDir* tree = testing_support::SampleTree();
  ASSERT_NE(tree, nullptr);
  const std::string file = tree->ReadFile("font/HZK16.FNT");
  const struct {
    const char* name;
    uint8_t a[2], b[2];
  } pairs[] = {
      {"遊/游", {0xB9, 0x43}, {0xB4, 0xE5}}, {"發/髮", {0xB5, 0x6F}, {0xBE, 0x76}},
      {"製/制", {0xBB, 0x73}, {0xA8, 0xEE}}, {"雲/云", {0xB6, 0xB3}, {0xA4, 0xAA}},
      {"臺/台", {0xBB, 0x4F}, {0xA5, 0x78}},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    const auto a = ReadFontGlyph(file, p.a[0], p.a[1]), b = ReadFontGlyph(file, p.b[0], p.b[1]);
    ASSERT_EQ(a.levels.size(), 16u * 16u);
    ASSERT_EQ(b.levels.size(), 16u * 16u);
    // Both drawn, and in different shapes: many pixels full in one are empty in the other.
    int inkA = 0, inkB = 0, apart = 0;
    for (size_t i = 0; i < a.levels.size(); ++i) {
      inkA += a.levels[i] >= 4;
      inkB += b.levels[i] >= 4;
      apart += (a.levels[i] >= 6 && b.levels[i] == 0) || (b.levels[i] >= 6 && a.levels[i] == 0);
    }
    EXPECT_GT(inkA, 16);
    EXPECT_GT(inkB, 16);
    EXPECT_GE(apart, 12);
  }
}
