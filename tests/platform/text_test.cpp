#include <gtest/gtest.h>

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

TEST(DecodeTextTest, ChineseCodePages) {
  EXPECT_EQ(plat::DecodeText("\xD6\xD0" "A", plat::CodePage::Gbk), U"\u4E2DA");  // 中A
  EXPECT_EQ(plat::DecodeText("\xA4\xA4", plat::CodePage::Big5), U"\u4E2D");      // 中
  EXPECT_EQ(plat::DecodeText("\xB0\xEA", plat::CodePage::Big5), U"\u570B");      // 國
  // A lone lead byte at the end does not decode.
  EXPECT_EQ(plat::DecodeText("a\xD6", plat::CodePage::Gbk), U"a\uFFFD");
}
