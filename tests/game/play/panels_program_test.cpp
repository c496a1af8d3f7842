// The real program on the sample tree, driven by input files, in the states where the panels and
// the title's screens are drawn: a frame there holds nothing of the frames before it. Two runs
// that differ only in where the pointer went (swept across the screen, a slider's knob dragged and
// let go, the tab bar switched away and back, a tip shown and taken down) give the same frame once
// the pointer stands at the same place on the same frame; the game menu's quit dims the whole
// picture evenly; the title after the hero's death does not show his last words. The world under
// the panels holds none of the pointer that stood over it as they came up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/dirtygrid.h"
#include "tests/game/sample_program.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// New Game on the title; the town is up well before frame 150.
const std::string kNewGame = NewGameInput();
// From the town: Escape opens the goods screen, the tab bar's system tab the game menu.
constexpr const char* kGameMenu =
    "150 key down Escape\n151 key up Escape\n170 move 396 16\n172 button down left\n173 button up left\n";

// A click of the left button at (x, y) from frame f on.
// The pointer moved every frame from frame `from` to frame `to`, zigzagging over the whole screen
// (in and out of the panels, over their buttons and boxes).
std::string Sweep(int from, int to) {
  std::string s;
  for (int f = from; f < to; ++f) {
    const int k = f - from;
    const int x = (k * 53) % 800, y = (k * 97 + 40 * (k / 15)) % 600;
    s += std::to_string(f) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  return s;
}

// The snapshot's pixels as 5-6-5 rows, with the cursor's 24 x 24 box at (cx, cy) left out (its
// two frames take turns with time).
std::vector<uint16_t> Pixels565(const std::string& snap, int cx, int cy) {
  std::vector<uint16_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool cursor = x >= cx && x < cx + 24 && y >= cy && y < cy + 24;
      px[size_t(y) * 800 + x] = cursor ? 0 : SnapPixel565(snap, x, y);
    }
  return px;
}

// Pixels of the rectangle that are not black.
int Lit(const std::string& snap, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += BmpPixel(snap, x, y) != 0 ? 1 : 0;
  return n;
}

class PanelsProgramTest : public SampleProgramTest {
 protected:
  // The snapshot of frame `frame` of a run fed `input` (run for a few frames more).
  std::string SnapOf(const std::string& input, int frame) {
    std::filesystem::remove_all(m_root.path() + "/snaps");
    RunResult r = Run(input + std::to_string(frame) + " snap\n", frame + 5);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Snap(frame);
  }
};

// The option panel (220, 120, 360 x 300) over the title, which faded out to black before it:
// swept over and its music slider's knob dragged away and back and let go, the frame is that of a
// run whose pointer stood still until it moved to the same place.
TEST_F(PanelsProgramTest, TheOptionScreenFromTheTitleKeepsNoTrail) {
  const std::string open = ClickInput(10, 648, 380);  // 遊戲設定
  // The knob of the music slider (volume 0: position 100) at 502 to 518, 160 to 176.
  std::string drag = "110 move 510 168\n112 button down left\n";
  for (int f = 114; f < 130; ++f) drag += std::to_string(f) + " move " + std::to_string(510 - 4 * (f - 113)) + " 168\n";
  drag += "130 snap\n";
  for (int f = 131; f < 147; ++f) drag += std::to_string(f) + " move " + std::to_string(446 + 4 * (f - 130)) + " 168\n";
  drag += "150 button up left\n";
  const std::string end = "160 move 700 550\n";
  const std::string swept = SnapOf(open + Sweep(40, 100) + drag + end, 170);
  const std::string dragged = Snap(130);
  const std::string still = SnapOf(open + end, 170);
  ASSERT_FALSE(swept.empty());
  ASSERT_FALSE(dragged.empty());
  EXPECT_GT(Lit(still, 220, 120, 580, 420), 50000) << "the option panel is shown";
  EXPECT_EQ(Lit(still, 0, 0, 200, 600), 0) << "over black";
  EXPECT_GT(Changed(dragged, still, 440, 160, 520, 176), 100) << "the knob was dragged";
  EXPECT_TRUE(swept == still) << Changed(swept, still, 0, 0, 800, 600) << " pixels differ";
}

// The option panel opened from the game menu over the town, swept over.
TEST_F(PanelsProgramTest, TheOptionScreenFromTheGameMenuKeepsNoTrail) {
  const std::string open = std::string(kNewGame) + kGameMenu + ClickInput(190, 400, 318);  // the menu's Option
  const std::string end = "270 move 700 550\n";
  const std::string swept = SnapOf(open + Sweep(200, 260) + end, 280);
  const std::string still = SnapOf(open + end, 280);
  ASSERT_FALSE(swept.empty());
  EXPECT_GT(Lit(still, 0, 0, 200, 600), 10000) << "the town under the panel";
  EXPECT_TRUE(swept == still) << Changed(swept, still, 0, 0, 800, 600) << " pixels differ";
}

// The state screen (C) switched by the tab bar to the goods screen, which the pointer sweeps
// over and rests on its first quick slot (a potion) until its tip shows, and back to the state
// screen: nothing of the goods screen, the tip or the pointer's path is left.
TEST_F(PanelsProgramTest, TheTabBarSwitchedAwayAndBackLeavesNothing) {
  const std::string state = std::string(kNewGame) + "150 key down C\n151 key up C\n";
  std::string away = ClickInput(160, 220, 16) + Sweep(170, 200);                        // the goods tab
  away += "200 move 440 336\n240 snap\n" + Sweep(241, 250) + ClickInput(255, 292, 16);  // the state tab
  const std::string end = "265 move 700 550\n";
  const std::string switched = SnapOf(state + away + end, 280);
  const std::string tip = Snap(240);
  const std::string still = SnapOf(state + end, 280);
  ASSERT_FALSE(switched.empty());
  ASSERT_FALSE(tip.empty());
  EXPECT_GT(Changed(tip, still, 400, 0, 800, 600), 10000) << "the goods screen was shown";
  EXPECT_TRUE(switched == still) << Changed(switched, still, 0, 0, 800, 600) << " pixels differ";
}

// The goods screen (Escape) opened over the town with the pointer standing over the water, over
// the road or over the title's button it came from: the town under the screen is the same, none
// of the pointers in it.
TEST_F(PanelsProgramTest, TheGoodsScreenOverTheTownKeepsNoPointer) {
  const std::string open = "150 key down Escape\n151 key up Escape\n";
  const std::string end = "160 move 700 550\n";
  const std::string still = SnapOf(std::string(kNewGame) + open + end, 170);
  ASSERT_FALSE(still.empty());
  EXPECT_GT(Lit(still, 0, 300, 200, 600), 10000) << "the town under the screen";
  for (const char* at : {"140 move 500 60\n", "140 move 260 300\n"}) {
    SCOPED_TRACE(at);
    const std::string moved = SnapOf(std::string(kNewGame) + at + open + end, 170);
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(moved == still) << Changed(moved, still, 0, 0, 800, 600) << " pixels differ";
  }
}

// Quit in the game menu: every frame of the fade is the menu's frame before the click, the world
// under the menu and the menu alike, dimmed to one level.
TEST_F(PanelsProgramTest, TheGameMenusQuitDimsTheWholePictureEvenly) {
  std::string input = std::string(kNewGame) + kGameMenu + "190 move 400 366\n200 snap\n";
  input += "202 button down left\n203 button up left\n206 snap\n215 snap\n";
  RunResult r = Run(input, 225);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string menu = Snap(200);
  ASSERT_FALSE(menu.empty());
  const std::vector<uint16_t> before = Pixels565(menu, 400, 366);
  int last = 31;
  for (int frame : {206, 215}) {
    SCOPED_TRACE(frame);
    const std::vector<uint16_t> fading = Pixels565(Snap(frame), 400, 366);
    int level = -1;
    for (int k = 0; k < 31 && level < 0; ++k) {
      std::vector<uint16_t> dimmed = before;
      DimPixels(dimmed.data(), static_cast<int>(dimmed.size()), k);
      if (dimmed == fading) level = k;
    }
    EXPECT_GE(level, 0) << "the menu's frame dimmed to one level";
    EXPECT_LT(level, last) << "darker than the frame before";
    last = level;
  }
}

// The hero falls (Shift+U of the developer keys, with GodMode=1) and his death script brings the
// title back; the title's load screen shows the same as on a fresh title, without the line the
// game showed as he fell.
TEST_F(PanelsProgramTest, TheTitleAfterTheHerosDeathShowsNoLineOfTheGame) {
  const std::string fresh = SnapOf(ClickInput(40, 648, 324), 80);  // 讀取進度
  AddInitKey("GodMode=1");
  std::string input = kNewGame;
  input += "140 key down Left_Shift\n142 key down U\n144 key up U\n146 key up Left_Shift\n";
  input += ClickInput(300, 648, 324);
  const std::string after = SnapOf(input, 340);
  ASSERT_FALSE(fresh.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(Pixels565(after, 648, 324) == Pixels565(fresh, 648, 324))
      << Changed(after, fresh, 0, 0, 800, 600) << " pixels differ";
}

}  // namespace
