// The real program on the sample tree: the title's buttons and a message line, read off the
// presented frames, are drawn with the glyphs of the sample's 16-pixel font, each traditional
// character as itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/sample_program.h"
#include "tests/support/frame_glyphs.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

class GlyphsProgramTest : public SampleProgramTest {};

TEST_F(GlyphsProgramTest, TheTitleAndAMessageLineShowTheFontsTraditionalGlyphs) {
  // The title at rest; New Game, a click on the knight, who asks his question above the answers;
  // the duel chosen: the arena greets the hero with a message along the bottom.
  RunResult r = Run("8 snap\n" + NewGameInput() +
                        "150 move 545 270\n152 button down left\n153 button up left\n196 snap\n"
                        "200 move 300 181\n202 button down left\n203 button up left\n"
                        "206 move 328 343\n208 button down left\n209 button up left\n300 snap\n",
                    310);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string font = m_root.ReadFile("font/HZK16.FNT");

  const InkMap title(Snap(8), 0xFAF0D2);  // the buttons' caption colour, 250,240,210
  const struct {
    const char* name;
    std::string shown, merged;  // the caption, and the same with a character of the same simplified form
  } captions[] = {
      {"新遊戲", "\xB7\x73\xB9\x43\xC0\xB8", "\xB7\x73\xB4\xE5\xC0\xB8"},                    // 新游戲
      {"遊戲設定", "\xB9\x43\xC0\xB8\xB3\x5D\xA9\x77", "\xB4\xE5\xC0\xB8\xB3\x5D\xA9\x77"},  // 游戲設定
      {"製作群", "\xBB\x73\xA7\x40\xB8\x73", "\xA8\xEE\xA7\x40\xB8\x73"},                    // 制作群
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ShowsLine(title, font, c.shown));
    EXPECT_FALSE(ShowsLine(title, font, c.merged));
  }
  EXPECT_TRUE(ShowsLine(title, font, "\xC5\xAA\xA8\xFA\xB6\x69\xAB\xD7"));  // 讀取進度
  EXPECT_TRUE(ShowsLine(title, font, "\xC2\xF7\xB6\x7D\xB9\x43\xC0\xB8"));  // 離開遊戲

  // The knight's words in the message box's colour, 255,255,200: his question, a section of the
  // town's Talk.txt, while the answers wait, and his greeting in the arena.
  const InkMap asked(Snap(196), 0xFFFFC8);
  EXPECT_TRUE(ShowsLine(asked, font, "\xA8\xD3\xA4\xF1\xA4\x40\xB3\xF5\xA7\x61\xA1\x48"));  // 來比一場吧？
  const InkMap arena(Snap(300), 0xFFFFC8);
  EXPECT_TRUE(ShowsLine(arena, font, "\xA4\xF1\xAA\x5A\xB3\xF5\xA8\xA3\xA1\x49"));   // 比武場見！
  EXPECT_FALSE(ShowsLine(arena, font, "\xA4\xF1\xAA\x5A\xB3\xF5\xA8\xA3\xA1\x48"));  // 比武場見？
}

}  // namespace
