// The real program on the sample tree, driven by input files from the title's New Game on, seen
// in its snapshots: the character under the mouse is outlined, and a hero who starts the game
// poisoned has a green life bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tests/game/sample_program.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// New Game on the title.
const std::string kNewGame = NewGameInput();

using Rgb = uint32_t;

class PeopleProgramTest : public SampleProgramTest {
 protected:
  void TearDown() override {
    gc_PackSet.Reset();
    SetDataDir("\\");
    plat::SetRootDir("");
  }
  // Keys of the new game's hero (its record in \ini\GameInit\player.ini) set as given.
  void EditNewHero(const std::function<void(TIniFile&)>& edit) {
    SetRootPath(m_root.path() + "\\game");
    gc_PackSet.Reset();
    TIniFile ini;
    ASSERT_EQ(ini.LoadPacked("\\ini\\GameInit\\player.ini"), 1);
    edit(ini);
    ASSERT_EQ(ini.Save(), 1);  // plain text reads as well as packed
  }
};

// The smith, who stands in white (he wears the doctor's robe) left of the hero's start: with the
// mouse on him he is outlined in the friends' colour; the outline goes with the mouse.
TEST_F(PeopleProgramTest, TheCharacterUnderTheMouseIsOutlined) {
  std::string input = kNewGame;
  input += "140 snap\n150 move 158 240\n160 snap\n170 move 600 420\n180 snap\n";
  RunResult r = Run(input, 190);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = Snap(140), over = Snap(160), after = Snap(180);
  for (const std::string* s : {&before, &over, &after}) ASSERT_FALSE(s->empty());
  // The outline: MakeColor16(200, 200, 0) as the screen shows it.
  auto outline = [](Rgb c) { return Red(c) > 195 && Red(c) < 215 && Green(c) > 192 && Green(c) < 212 && Blue(c) < 20; };
  EXPECT_EQ(CountPixels(before, 100, 180, 230, 310, outline), 0);
  EXPECT_GT(CountPixels(over, 100, 180, 230, 310, outline), 60);
  EXPECT_EQ(CountPixels(after, 100, 180, 230, 310, outline), 0);
}

// A new game whose hero is poisoned (the record's State bit 4, with long to run): his life bar
// in the column, the top left corner's upper bar, is drawn green, not red (a fresh hero's is red,
// HeroProgramTest reads it).
TEST_F(PeopleProgramTest, APoisonedHerosLifeBarIsGreen) {
  EditNewHero([](TIniFile& ini) {
    ini.SetInt("Init", "State", 4);
    ini.SetInt("Init", "LastFrame1", 100000);
    ini.SetInt("Init", "PastFrame1", 0);
    ini.SetInt("Init", "SpInterval1", 40);
    ini.SetInt("Init", "SpDamage1", 1);
  });
  std::string input = kNewGame;
  input += "140 snap\n";
  RunResult r = Run(input, 150);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string snap = Snap(140);
  ASSERT_FALSE(snap.empty());
  // The bar's middle row: (255, 165, 164) when red, (0, 165, 0) when green.
  auto red = [](Rgb c) { return Red(c) > 200 && Green(c) < 200; };
  auto green = [](Rgb c) { return Green(c) > 150 && Red(c) < 60 && Blue(c) < 60; };
  EXPECT_EQ(CountPixels(snap, 70, 26, 190, 27, red), 0);
  EXPECT_GT(CountPixels(snap, 70, 26, 190, 27, green), 80);
}

}  // namespace
