// The real program on the sample tree, driven by input files through the town's people: the
// doctor's talk with its portraits and the selection box, answered "no" and then "cure" (the cure
// is paid once); the grocer's talk and shop, with a purchase, a sale and a repair (the money
// changes by each price and the sword comes back whole); the field's tune after the south gate;
// and the elder's reward, the story movie. Checked by the saved game, the log and snapshots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"

using namespace testing_support;
using sample_save::SavedSlot;

namespace {

// New Game on the title.
const std::string kNewGame = NewGameInput();

std::string Line(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }
// Two clicks at (x, y) from frame on, a double click (the hero runs there).
std::string DoubleClick(int frame, int x, int y) {
  return ClickInput(frame, x, y) + Line(frame + 4, "button down left") + Line(frame + 5, "button up left");
}
// A key that no play control uses, pressed n times 6 frames apart: each press shows the rest of
// the talk's line or moves to the next.
std::string Presses(int frame, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Line(frame + 6 * i, "key down X") + Line(frame + 6 * i + 1, "key up X");
  return s;
}

// The selection box of the sample (Selection\Window.ini at (240, 150), rows 26 pixels apart from
// 20 down, BtnYes at (40, 180)): a press on option n, then BtnYes.
std::string Choose(int frame, int n) { return ClickInput(frame, 400, 157 + 26 * n) + ClickInput(frame + 10, 328, 344); }

// Whether the snapshot's pixel is within a few steps of the colour (the screen's 5-6-5 rounds).
bool Near(const std::string& snap, int x, int y, uint32_t rgb) {
  const uint32_t c = BmpPixel(snap, x, y);
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>(c >> shift & 255) - static_cast<int>(rgb >> shift & 255)) > 12) return false;
  return true;
}
// Pixels of a square of side n at (x, y) that equal those at (x2, y2) in the same snapshot.
int SameSquare(const std::string& snap, int x, int y, int x2, int y2, int n) {
  int same = 0;
  for (int dy = 0; dy < n; ++dy)
    for (int dx = 0; dx < n; ++dx) same += BmpPixel(snap, x + dx, y + dy) == BmpPixel(snap, x2 + dx, y2 + dy);
  return same;
}

// The new game's money: 200 of the hero's own and 300 of the gifts.
constexpr int kNewGameMoney = 500;
// The bag's first free cell of a new game, right of the boots: where a purchase goes.
constexpr int kBoughtX = 426 + 2 * 30;

// The portraits' backgrounds (hudscreens.cpp) and the selection's row highlight, (0, 25, 25).
constexpr uint32_t kHeroBack = 0x283C6E, kDoctorBack = 0x46465A, kRowHighlight = 0x001919;

class TownProgramTest : public SampleProgramTest {
 protected:
  std::string Log() const { return m_root.ReadFile("debug.txt"); }
};

// The doctor stands north-east of the hero's start: a run there, a click on him, and his talk:
// the hero's portrait at the left with the first line, the doctor's at the right with the second,
// then the question. "No" first; a second talk answers "cure", which costs the new game's money
// 50 once.
TEST_F(TownProgramTest, TheDoctorTalksAsksAndCuresForMoney) {
  std::string input = kNewGame;
  input += DoubleClick(130, 780, 30) + DoubleClick(295, 705, 45);  // the talk opens at about 410
  input += SnapInput(440) + Presses(450, 2) + SnapInput(459) + Presses(462, 2);
  input += ClickInput(490, 400, 209) + SnapInput(496) + ClickInput(500, 328, 344);  // 2-不用了
  input += Presses(520, 2);
  input += ClickInput(545, 448, 255) + Presses(570, 4) + Choose(610, 1) + Presses(640, 2);  // 1-請大夫醫治
  input += sample_save::SaveFrom(670);
  RunResult r = Run(input, 740);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Line 1 with the hero's portrait (Head1 at (4, 284)), line 2 with the doctor's (Head2 at
  // (676, 284)); each side shows only on its own lines.
  const std::string line1 = Snap(440), line2 = Snap(459);
  ASSERT_FALSE(line1.empty());
  ASSERT_FALSE(line2.empty());
  EXPECT_TRUE(Near(line1, 10, 290, kHeroBack));
  EXPECT_FALSE(Near(line1, 682, 290, kDoctorBack));
  EXPECT_TRUE(Near(line2, 682, 290, kDoctorBack));
  EXPECT_FALSE(Near(line2, 10, 290, kHeroBack));
  // The pressed second row is highlighted, the first is not.
  const std::string chosen = Snap(496);
  EXPECT_TRUE(Near(chosen, 300, 205, kRowHighlight));
  EXPECT_FALSE(Near(chosen, 300, 180, kRowHighlight));

  SavedSlot saved(m_root.path(), 1);
  ASSERT_TRUE(saved.ok()) << Log();
  EXPECT_EQ(saved.Player("Money"), kNewGameMoney - 50);
  EXPECT_EQ(saved.Player("Life"), saved.Player("LifeMax"));
}

// The grocer stands by the inn, north-west: a run up there and a double click on him bring his
// talk, and "buy" opens his shop beside the goods screen. A right click on the stock's potion
// buys it (4, a fifth of its worth, 20) into the bag's first free cell, beside the boots; dragged
// from there onto the shop it is sold back at a tenth (2) and shows at the stock's end; the repair
// button, the equipment tab and a click on the worn sword repair it (30). Esc leaves the shop.
TEST_F(TownProgramTest, TheGrocersShopSellsBuysAndRepairs) {
  std::string input = kNewGame;
  input += DoubleClick(130, 30, 30) + DoubleClick(295, 230, 100) + DoubleClick(405, 182, 205);
  input += Presses(480, 4) + Choose(505, 1);  // the talk opens at about 465; 1-買東西
  input += SnapInput(535) + ClickInput(540, 40, 68, "right") + SnapInput(550);
  input += ClickInput(560, kBoughtX + 14, 68) + ClickInput(570, 180, 200) + ClickInput(580, 118, 229) + SnapInput(590);
  input += ClickInput(600, 590, 24) + ClickInput(620, 70, 553) + ClickInput(630, 439, 75) + ClickInput(640, 377, 104);
  input += Line(660, "key down Escape") + Line(661, "key up Escape");
  input += sample_save::SaveFrom(690);
  RunResult r = Run(input, 760);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The stock's cells from (26, 54) and the bag's from (426, 54), 30 pixels apart: the bought
  // potion shows in the bag as in the stock's first cell, the sold one in the first free cell,
  // the second of the second row (the first row is full up to the bow, the arrows stand below
  // the potion).
  const std::string open = Snap(535), bought = Snap(550), sold = Snap(590);
  ASSERT_FALSE(open.empty());
  ASSERT_FALSE(bought.empty());
  ASSERT_FALSE(sold.empty());
  constexpr int kCell = 28, kPixels = kCell * kCell;
  EXPECT_LT(SameSquare(open, kBoughtX, 54, 26, 54, kCell), kPixels / 2);
  EXPECT_GT(SameSquare(bought, kBoughtX, 54, 26, 54, kCell), kPixels * 3 / 4);
  EXPECT_LT(SameSquare(open, 56, 84, 26, 54, kCell), kPixels / 2);
  EXPECT_GT(SameSquare(sold, 56, 84, 26, 54, kCell), kPixels * 3 / 4);

  SavedSlot saved(m_root.path(), 1);
  ASSERT_TRUE(saved.ok()) << Log();
  EXPECT_EQ(saved.Player("Money"), kNewGameMoney - 4 + 2 - 30);
  const SavedSlot::Goods sword = saved.Slot(91);
  EXPECT_EQ(sword.number, 1);
  EXPECT_EQ(sword.solidityMax, 100);
  EXPECT_EQ(sword.solidity, 100);
}

// Keypad 2 held takes the hero down the road and through the south gate, whose script plays the
// field's tune: the game saved out there names it (a new game's town plays its own).
TEST_F(TownProgramTest, TheFieldPlaysItsOwnTune) {
  std::string input = kNewGame;
  input += Line(72, "key down Keypad_2") + Line(400, "key up Keypad_2");  // the field loads at about 430
  input += sample_save::SaveFrom(500);
  RunResult r = Run(input, 570);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  SavedSlot saved(m_root.path(), 1);
  ASSERT_TRUE(saved.ok()) << Log();
  EXPECT_EQ(saved.State("Map"), "field.map");
  EXPECT_EQ(saved.State("Bgm"), "field.wav");
}

// The token lies by the pond, north of the hero's start, beside a chest: a run to the chest, a
// click on the token, then a run west along the pond to the elder. His thanks, and then the story
// movie in its band across the middle of the screen, red, green and blue a second each, over the
// town, which comes back whole when it ends.
TEST_F(TownProgramTest, TheElderRewardsTheTokenWithTheStoryMovie) {
  std::string input = kNewGame;
  input += DoubleClick(130, 780, 30) + DoubleClick(295, 320, 105) + ClickInput(385, 318, 262);  // the token
  input += DoubleClick(455, 60, 215) + DoubleClick(585, 60, 260) + DoubleClick(655, 220, 365);
  input += Presses(705, 4);  // the thanks open at about 700; the movie starts at about 725
  input += SnapInput(745) + SnapInput(805) + SnapInput(850) + SnapInput(900);
  RunResult r = Run(input, 900);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string red = Snap(745), green = Snap(805), blue = Snap(850), after = Snap(900);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(green.empty());
  ASSERT_FALSE(blue.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(Near(red, 400, 200, 0xFF0000));
  EXPECT_TRUE(Near(green, 400, 200, 0x00FF00));
  EXPECT_TRUE(Near(blue, 400, 200, 0x0000FF));
  for (uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) EXPECT_FALSE(Near(after, 400, 200, colour));
  // Above the band the town stays as it was.
  EXPECT_EQ(BmpPixel(red, 400, 100), BmpPixel(after, 400, 100));
}

}  // namespace
