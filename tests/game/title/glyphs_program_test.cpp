// The real program on the sample tree: the title's buttons and a message line, read off the
// presented frames, are drawn with the glyphs of the sample's 16-pixel font, each traditional
// character as itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/sample_program.h"
#include "tests/support/font_glyphs.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Where a snapshot is lit in a text colour: every channel at least three quarters of the
// colour's, as the font's two fullest coverage levels leave it over any background.
class InkMap {
 public:
  InkMap(const std::string& snap, uint32_t rgb) : m_ink(800 * 600) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint32_t c = BmpPixel(snap, x, y);
        bool lit = true;
        for (int shift : {16, 8, 0})
          lit = lit && static_cast<int>(c >> shift & 255) >= static_cast<int>(rgb >> shift & 255) * 3 / 4 - 12;
        m_ink[static_cast<size_t>(y) * 800 + x] = lit;
      }
  }
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < 800 && y < 600 && m_ink[size_t(y) * 800 + x]; }

 private:
  std::vector<bool> m_ink;
};

// Whether the frame shows a line of Big5 characters in the font file's glyphs, 16 pixels apart,
// with its top left anywhere on the screen: every pixel a glyph covers at level 6 or 7 lit, every
// pixel it leaves empty unlit.
bool ShowsLine(const InkMap& ink, const std::string& font, const std::string& text) {
  struct Point {
    int x, y;
    bool lit;
  };
  std::vector<Point> full, empty;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const FontGlyph g = ReadFontGlyph(font, static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
    if (g.width != 16 || g.height != 16) return false;
    const int left = static_cast<int>(i / 2) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (g.At(x, y) >= 6) full.push_back({left + x, y, true});
        if (g.At(x, y) == 0) empty.push_back({left + x, y, false});
      }
  }
  if (full.size() < 8 * text.size() / 2) return false;  // a line of blank glyphs proves nothing
  std::vector<Point> points = full;
  points.insert(points.end(), empty.begin(), empty.end());
  for (int oy = 0; oy + 16 <= 600; ++oy)
    for (int ox = 0; ox < 800; ++ox) {
      bool all = true;
      for (const Point& p : points)
        if (ink.At(ox + p.x, oy + p.y) != p.lit) {
          all = false;
          break;
        }
      if (all) return true;
    }
  return false;
}

class GlyphsProgramTest : public SampleProgramTest {};

TEST_F(GlyphsProgramTest, TheTitleAndAMessageLineShowTheFontsTraditionalGlyphs) {
  // The title at rest; New Game, a click on the knight, the duel chosen: the arena greets the
  // hero with a message along the bottom.
  RunResult r =
      Run("8 snap\n10 move 648 268\n12 button down left\n13 button up left\n"
          "150 move 545 270\n152 button down left\n153 button up left\n"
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

  // The knight's words in the message box's colour, 255,255,200.
  const InkMap arena(Snap(300), 0xFFFFC8);
  EXPECT_TRUE(ShowsLine(arena, font, "\xA4\xF1\xAA\x5A\xB3\xF5\xA8\xA3\xA1\x49"));   // 比武場見！
  EXPECT_FALSE(ShowsLine(arena, font, "\xA4\xF1\xAA\x5A\xB3\xF5\xA8\xA3\xA1\x48"));  // 比武場見？
}

}  // namespace
