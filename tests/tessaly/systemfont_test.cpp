/*
 * Opens and closes system fonts through the code-page library and draws with the handle through
 * the text layer. Each opened font is closed by its test.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tessaly/tessaly.h"

TEST(SystemFontTest, OpensTheTextLayersFontByAsciiOrBig5Name) {
  // A null face must still give a usable font.
  const char* faces[] = {"SimSun", "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", nullptr};  // 新細明體
  for (const char* face : faces) {
    for (int flag : {0, 1}) {
      void* font = fnOpenSystemFont(face, 16, flag);
      ASSERT_NE(font, nullptr) << (face ? face : "null") << " " << flag;
      plat::Glyph g;
      // The cast holds only because the opaque handle is the text layer's own TextFont.
      EXPECT_TRUE(plat::RenderGlyph(*static_cast<plat::TextFont*>(font), U'\u4E2D', true, g));  // 中
      EXPECT_GT(g.width, 0);
      EXPECT_EQ(fnCloseSystemFont(font), 1);
    }
  }
  // A face name longer than 31 bytes is cut, not overrun.
  std::string longName(300, 'x');
  void* font = fnOpenSystemFont(longName.c_str(), 12, 0);
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(fnCloseSystemFont(font), 1);
}

TEST(SystemFontTest, NoFontForASizeBelowOne) {
  EXPECT_EQ(fnOpenSystemFont("SimSun", 0, 0), nullptr);
  EXPECT_EQ(fnCloseSystemFont(nullptr), 1);
}
