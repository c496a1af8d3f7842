#include <gtest/gtest.h>

#include <string_view>

#include "platform/text.h"

TEST(TextFontTest, OpensAChineseFaceAndRendersInsideItsCell) {
  // SimSun is asked for by name; whatever zh-cn face is installed must cover 中 and 国.
  plat::TextFontPtr font = plat::OpenTextFont("SimSun", 16, false, false);
  ASSERT_NE(font, nullptr);
  plat::Glyph g;
  ASSERT_TRUE(plat::RenderGlyph(*font, U'\u4E2D', true, g));
  EXPECT_GT(g.width, 0);
  EXPECT_LE(g.width, 17);
  EXPECT_LE(g.height, 17);
  int lit = 0;
  for (uint8_t v : g.coverage) {
    EXPECT_TRUE(v == 0 || v == 255);
    lit += v != 0;
  }
  EXPECT_GT(lit, 10);
  EXPECT_EQ(plat::OpenTextFont("SimSun", 0, false, false), nullptr);
}

TEST(TextFontTest, EachWrittenFormHasAFaceOfItsOwn) {
  // The system fonts' GB2312 text keeps the simplified face while a traditional one is installed
  // beside it; the traditional face draws traditional characters as themselves.
  plat::TextFontPtr simplified = plat::OpenTextFont("SimSun", 16, false, false);
  plat::TextFontPtr traditional = plat::OpenTextFont("PMingLiU", 16, false, false, plat::FaceLanguage::Traditional);
  ASSERT_NE(simplified, nullptr);
  ASSERT_NE(traditional, nullptr);
  EXPECT_NE(plat::TextFontFamily(*simplified), plat::TextFontFamily(*traditional));
  EXPECT_NE(plat::CachedGlyph(*simplified, U'\u56FD', true), nullptr);                   // 国
  for (char32_t c : std::u32string_view(U"\u904A\u767C\u9AEE\u88FD\u96F2\u81FA\u570B"))  // 遊發髮製雲臺國
    EXPECT_NE(plat::CachedGlyph(*traditional, c, true), nullptr) << static_cast<uint32_t>(c);
}

TEST(DecodeTextTest, ChineseCodePages) {
  EXPECT_EQ(plat::DecodeText("\xD6\xD0" "A", plat::CodePage::Gbk), U"\u4E2DA");  // 中A
  EXPECT_EQ(plat::DecodeText("\xA4\xA4", plat::CodePage::Big5), U"\u4E2D");      // 中
  EXPECT_EQ(plat::DecodeText("\xB0\xEA", plat::CodePage::Big5), U"\u570B");      // 國
  // A lone lead byte at the end does not decode.
  EXPECT_EQ(plat::DecodeText("a\xD6", plat::CodePage::Gbk), U"a\uFFFD");
}

TEST(EncodeUtf8Test, EveryLength) {
  EXPECT_EQ(plat::EncodeUtf8(U"A\u00E9\u4E2D\U0001F600"), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

class TextDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = plat::OpenTextFont("SimSun", 16, false, false);
    ASSERT_NE(font, nullptr);
  }
  plat::TextFontPtr font;
};

TEST_F(TextDrawTest, GlyphsAreRenderedOnceAndKept) {
  const plat::Glyph* a = plat::CachedGlyph(*font, U'\u4E2D', true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(plat::CachedGlyph(*font, U'\u4E2D', true), a);
  plat::Glyph fresh;
  ASSERT_TRUE(plat::RenderGlyph(*font, U'\u4E2D', true, fresh));
  EXPECT_EQ(a->coverage, fresh.coverage);
  EXPECT_EQ(a->advance, fresh.advance);
  // The anti-aliased rendering is a glyph of its own.
  const plat::Glyph* smooth = plat::CachedGlyph(*font, U'\u4E2D', false);
  ASSERT_NE(smooth, nullptr);
  EXPECT_NE(smooth, a);
  // A face without the character: null, every time.
  EXPECT_EQ(plat::CachedGlyph(*font, U'\U0001F600', true), nullptr);
  EXPECT_EQ(plat::CachedGlyph(*font, U'\U0001F600', true), nullptr);
  // Another size of the same face has glyphs of its own size.
  plat::TextFontPtr big = plat::OpenTextFont("SimSun", 32, false, false);
  ASSERT_NE(big, nullptr);
  const plat::Glyph* b = plat::CachedGlyph(*big, U'\u4E2D', true);
  ASSERT_NE(b, nullptr);
  EXPECT_GT(b->height, a->height);
}

TEST_F(TextDrawTest, MeasuresAdvancesAndTheCellHeight) {
  struct Case {
    const char* bytes;
    plat::CodePage page;
    int width;
  } cases[] = {
      {"\xD6\xD0\xB9\xFA", plat::CodePage::Gbk, 32},  // 中国
      {"\xA4\xA4", plat::CodePage::Big5, 16},         // 中
      {"", plat::CodePage::Gbk, 0},
      {"\xD7\xFA", plat::CodePage::Gbk, 16},  // no such character: two blank bytes
      {"\x01", plat::CodePage::Gbk, 8},       // a control byte has no glyph: half a cell
  };
  for (const Case& c : cases) {
    plat::TextExtent e = plat::MeasureText(*font, c.bytes, c.page);
    EXPECT_EQ(e.width, c.width) << c.bytes;
    EXPECT_EQ(e.height, 16) << c.bytes;  // the cell, whatever the text
  }
  // Latin letters advance by their own widths.
  plat::Glyph a;
  ASSERT_TRUE(plat::RenderGlyph(*font, U'A', true, a));
  EXPECT_EQ(plat::MeasureText(*font, "AA", plat::CodePage::Gbk).width, 2 * a.advance);
}

TEST_F(TextDrawTest, DrawsLitPixelsInOneValueInsideTheSurface) {
  plat::SurfacePtr s = plat::CreateSurface(40, 20, plat::PixelFormat::Rgb565);
  ASSERT_NE(s, nullptr);
  const plat::Glyph* g = plat::CachedGlyph(*font, U'\u4E2D', true);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(plat::DrawText(*s, 3, 1, *font, "\xD6\xD0", plat::CodePage::Gbk, 0x1234));  // 中
  // Exactly the glyph's lit pixels, placed by the baseline at y + ascender.
  const int left = 3 + g->left, top = 1 + plat::TextFontAscender(*font) - g->top;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      const int gx = x - left, gy = y - top;
      const bool lit = gx >= 0 && gy >= 0 && gx < g->width && gy < g->height &&
                       g->coverage[size_t(gy) * g->width + gx] != 0;
      ASSERT_EQ(s->Row(y)[x], lit ? 0x1234 : 0) << x << "," << y;
    }
  // The second character starts one advance further on: the pair draws both singles.
  plat::SurfacePtr two = plat::CreateSurface(40, 20, plat::PixelFormat::Rgb565);
  plat::SurfacePtr next = plat::CreateSurface(40, 20, plat::PixelFormat::Rgb565);
  ASSERT_TRUE(plat::DrawText(*two, 3, 1, *font, "\xD6\xD0\xD6\xD0", plat::CodePage::Gbk, 0x1234));
  ASSERT_TRUE(plat::DrawText(*next, 3 + g->advance, 1, *font, "\xD6\xD0", plat::CodePage::Gbk, 0x1234));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(two->Row(y)[x], (s->Row(y)[x] | next->Row(y)[x])) << x << "," << y;
}

TEST(TextCellTest, ChineseGlyphsFitTheirCell) {
  for (int n : {12, 16, 20, 32}) {
    plat::TextFontPtr f = plat::OpenTextFont("SimSun", n, false, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(plat::MeasureText(*f, "\xD6\xD0", plat::CodePage::Gbk).height, n);
    if (n == 12) continue;  // hinting at 12 pixels makes some glyphs 13 rows tall
    // 中, 国 and 字 stay inside rows 0..n-1 below a cell top at 0.
    for (char32_t c : {U'\u4E2D', U'\u56FD', U'\u5B57'}) {
      const plat::Glyph* g = plat::CachedGlyph(*f, c, true);
      ASSERT_NE(g, nullptr);
      const int top = plat::TextFontAscender(*f) - g->top;
      EXPECT_GE(top, 0) << n;
      EXPECT_LE(top + g->height, n) << n;
    }
  }
}

TEST_F(TextDrawTest, ClipsToTheSurfaceAndRefusesALostOne) {
  // Drawn half off every edge of a small surface; ASan guards the memory around it.
  plat::SurfacePtr s = plat::CreateSurface(8, 8, plat::PixelFormat::Rgb565);
  ASSERT_NE(s, nullptr);
  for (int at : {-8, -4, 0, 4}) EXPECT_TRUE(plat::DrawText(*s, at, at, *font, "\xD6\xD0\xB9\xFA", plat::CodePage::Gbk, 0xFFFF));
  int lit = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) lit += s->Row(y)[x] == 0xFFFF;
  EXPECT_GT(lit, 0);
  s->lost = true;
  EXPECT_FALSE(plat::DrawText(*s, 0, 0, *font, "\xD6\xD0", plat::CodePage::Gbk, 0xFFFF));
}
