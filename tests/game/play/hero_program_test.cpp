// The real program on the sample tree, driven by input files through the hero's life: a fight in
// the town won with the ice ring, which kills the bandit and gives the hero his first level; the
// spikes, a potion, boots put on and a dart thrown away; the bow shooting its arrows away; the
// hero's death and his death script, back to the title, also in the middle of a talk; and
// quitting from the game menu to the title and its closing picture.
// Checked by the saved game (unpacked by the game's own package reader), the log and snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"
#include "tools/writers/goods_writer.h"

using namespace testing_support;

namespace {

// New Game on the title.
const std::string kNewGame = NewGameInput();
using sample_save::SaveFrom;

using Rgb = uint32_t;

// The filled lengths of the portrait's bars in the top left corner: Life red, Mana blue.
int LifeBar(const std::string& snap) {
  return CountPixels(snap, 60, 30, 200, 31, [](Rgb c) { return Red(c) > 150 && Green(c) < 100; });
}
int ManaBar(const std::string& snap) {
  return CountPixels(snap, 60, 46, 200, 47, [](Rgb c) { return Blue(c) > 150 && Red(c) < 100; });
}

// The goods id of a slot (from 1) in a goods stream: a version byte, then per slot a 16-bit id
// and the 176-byte item; 0 past the end.
constexpr int kGoodsEntry = 2 + 176;
int StreamId(const std::string& stream, int slot) {
  const size_t at = 1 + size_t(slot - 1) * kGoodsEntry;
  if (slot < 1 || at + 2 > stream.size()) return 0;
  return static_cast<uint8_t>(stream[at]) | static_cast<uint8_t>(stream[at + 1]) << 8;
}

class HeroProgramTest : public SampleProgramTest {
 protected:
  void TearDown() override {
    gc_PackSet.Reset();
    SetDataDir("\\");
    plat::SetRootDir("");
  }
  // The files of save slot 1, unpacked into Save/Unpacked by the game's own package reader.
  bool UnpackSave() {
    std::filesystem::create_directories(m_root.path() + "/Save/Unpacked");
    SetRootPath(m_root.path() + "\\game");
    gc_PackSet.Reset();
    return ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Unpacked") == 1;
  }
  // A number of the hero's record in the unpacked player.ini; -1 when it cannot be read.
  static int32_t Saved(const char* key) {
    SetDataDir("\\Save\\Unpacked");
    TIniFile ini;
    int32_t v = -1;
    if (ini.LoadPacked("player.ini")) ini.GetInt("Init", key, -1, &v);
    SetDataDir("\\");
    return v;
  }
  std::string Log() const { return m_root.ReadFile("debug.txt"); }
  // Keys of the new game's hero (\\ini\\GameInit\\player.ini [Init], packed) set to new values.
  void EditNewHero(const std::vector<std::pair<const char*, int32_t>>& keys) {
    SetRootPath(m_root.path() + "\\game");
    TIniFile hero;
    ASSERT_EQ(hero.LoadPacked("\\ini\\GameInit\\player.ini"), 1);
    for (const auto& [key, value] : keys) hero.SetInt("Init", key, value);
    ASSERT_EQ(hero.SavePacked(), 1);
    hero.Close();
    plat::SetRootDir("");
  }
};

// Ctrl+1 and Ctrl+2 pick the hero's two spells on the bottom bar, the fireball and the ice ring,
// whose icons the bar's magic box shows, without drinking the potions of quick slots 1 and 2; a
// right click casts the one picked: the mana falls each time, and the ice ring's shards fly out
// around the hero. Cast again and again where the bandits of the south gate keep watch, the ring
// kills them, and the bandit's experience gives the hero his first level, with its effect; the
// saved game keeps the level.
TEST_F(HeroProgramTest, TheHerosSpellsAndTheIceRingKillingTheBanditForALevel) {
  std::string input = kNewGame;
  input += "140 snap\n150 key down Left_Ctrl\n152 key down 1\n154 key up 1\n156 key up Left_Ctrl\n160 snap\n";
  input += "170 move 600 300\n172 button down right\n174 button up right\n230 snap\n";  // the fireball
  input += "250 key down Left_Ctrl\n252 key down 2\n254 key up 2\n256 key up Left_Ctrl\n260 snap\n";
  input += "270 move 560 300\n272 button down right\n274 button up right\n300 snap\n";  // the ring
  // Down the road into the bandits' beat by the south gate, casting the ring over and over.
  input += "320 key down Keypad_2\n460 key up Keypad_2\n470 move 430 250\n";
  for (int f = 480; f < 1200; f += 40)
    input += std::to_string(f) + " button down right\n" + std::to_string(f + 2) + " button up right\n";
  input += SaveFrom(1260);
  RunResult r = Run(input, 1340);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string none = Snap(140), fire = Snap(160), fired = Snap(230), ring = Snap(260), cast = Snap(300);
  for (const std::string* s : {&none, &fire, &fired, &ring, &cast}) ASSERT_FALSE(s->empty());
  // The magic box left of the quick slots: empty, then the fireball's orange disc, then the ring's
  // pale blue one.
  auto orange = [](Rgb c) { return Red(c) > 200 && Green(c) > 80 && Green(c) < 200 && Blue(c) < 100; };
  auto pale = [](Rgb c) { return Blue(c) > 200 && Green(c) > 150 && Red(c) < 160; };
  EXPECT_EQ(CountPixels(none, 290, 535, 340, 580, orange) + CountPixels(none, 290, 535, 340, 580, pale), 0);
  EXPECT_GT(CountPixels(fire, 290, 535, 340, 580, orange), 100);
  EXPECT_GT(CountPixels(ring, 290, 535, 340, 580, pale), 100);
  EXPECT_LT(ManaBar(fired), ManaBar(fire));
  EXPECT_LT(ManaBar(cast), ManaBar(ring));
  // The shards: pale blue light on the grass and road around the hero, below the pond.
  auto ice = [](Rgb c) { return Blue(c) > 200 && Green(c) > 180 && Red(c) < 200 && Red(c) > 90; };
  EXPECT_GT(CountPixels(cast, 150, 150, 700, 500, ice), CountPixels(ring, 150, 150, 700, 500, ice) + 40);
  // Quick slots 1 and 2 still hold their potions (the bar's eight slots from x 340, 32 apart).
  EXPECT_LT(Changed(none, cast, 340, 544, 400, 572), 20);

  ASSERT_TRUE(m_root.Exists("Save/s1/Save1.dat")) << Log();
  ASSERT_TRUE(UnpackSave());
  EXPECT_EQ(Saved("Level"), 2);
  EXPECT_GE(Saved("Exp"), 100);
  EXPECT_EQ(Saved("LifeMax"), 220);
  EXPECT_EQ(Saved("LevelUpExp"), 300);
  // The level-up launched one of the hero's level-up effects.
  EXPECT_EQ(Log().find("FlyDrs::Load("), std::string::npos) << Log();
}

// The hero walks onto the spikes by the fountain and back, hurt; key 1 drinks the potion of quick
// slot 1 and his life comes back. In the panels he lifts the boots (the new game's gift) from his
// bag onto the boots' place, and his agility rises by theirs; a dart lifted from the quick slots
// dropped on the throwing well lies on the ground beside him. The saved game keeps all of it.
TEST_F(HeroProgramTest, APotionBootsPutOnAndADartThrownAway) {
  std::string input = kNewGame;
  input += "100 snap\n150 move 606 240\n152 button down left\n153 button up left\n";  // the spikes
  input += "310 move 420 300\n312 button down left\n313 button up left\n400 snap\n";  // away again
  input += "410 key down 1\n411 key up 1\n500 snap\n";
  input += "510 key down Escape\n511 key up Escape\n530 snap\n";
  input += "540 move 454 82\n542 button down left\n543 button up left\n";             // the boots, from the bag
  input += "550 move 215 236\n552 button down left\n553 button up left\n560 snap\n";  // on the feet
  input += "570 move 560 336\n572 button down left\n573 button up left\n";            // a dart, quick slot 5
  input += "580 move 48 544\n582 button down left\n583 button up left\n590 snap\n";   // into the well
  input += "600 key down Escape\n601 key up Escape\n";
  input += SaveFrom(620);
  RunResult r = Run(input, 700);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const int full = LifeBar(Snap(100)), hurt = LifeBar(Snap(400)), healed = LifeBar(Snap(500));
  EXPECT_LT(hurt, full);
  EXPECT_GT(healed, hurt);
  // Agility is the sixth value on the equipment screen; the boots' place is empty before and
  // shows them after.
  EXPECT_GT(Changed(Snap(530), Snap(560), 290, 204, 380, 220), 10) << "the agility shown";
  EXPECT_GT(Changed(Snap(530), Snap(560), 186, 208, 244, 264), 200) << "the boots in their place";

  ASSERT_TRUE(m_root.Exists("Save/s1/Save1.dat")) << Log();
  ASSERT_TRUE(UnpackSave());
  EXPECT_EQ(Saved("Evade"), 25);  // 15 and the boots' 10
  // The bag as saved: bag slot 95 (the boots' place, 90 and their Kind 5) holds the boots, and two
  // of the three darts are left in the quick slots.
  const std::string bag = m_root.ReadFile("Save/Unpacked/Goods.dat");
  EXPECT_EQ(StreamId(bag, 95), 5);
  int darts = 0;
  for (int slot = 83; slot <= 90; ++slot) darts += StreamId(bag, slot) == 8 ? 1 : 0;
  EXPECT_EQ(darts, 2);
  // The town's goods on the ground (its goods file, named by the map's name hash): the dart.
  std::string ground;
  for (const auto& e : std::filesystem::directory_iterator(m_root.path() + "/Save/Unpacked"))
    if (e.path().extension() == ".Itm") ground = m_root.ReadFile("Save/Unpacked/" + e.path().filename().string());
  bool dart = false;
  for (int slot = 1; 1 + slot * kGoodsEntry <= int(ground.size()); ++slot) dart = dart || StreamId(ground, slot) == 8;
  EXPECT_TRUE(dart) << "a dart lies in the town";
}

// The hero falls (Shift+U of the developer keys, on in this run's Game.ini, strikes him down):
// his life bar empties, his death script shows its word, fades the scene out and brings the
// title back, whose New Game starts the town again with the hero alive.
TEST_F(HeroProgramTest, TheFallenHeroGoesBackToTheTitleAndPlaysAgain) {
  AddInitKey("GodMode=1");
  std::string input = kNewGame;
  input += "100 snap\n140 key down Left_Shift\n142 key down U\n144 key up U\n146 key up Left_Shift\n";
  input += "160 snap\n280 snap\n" + NewGameInput(300);
  RunResult r = Run(input, 450);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  EXPECT_GT(LifeBar(Snap(100)), 80);
  EXPECT_EQ(LifeBar(Snap(160)), 0);
  EXPECT_TRUE(ShowsPicture(Snap(280), m_root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 480, 600, 31));
  // The second new game loads the town afresh, the hero at his full life.
  const std::string log = Log();
  const size_t first = log.find("Map::Load(\"town.map\",0)");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("Map::Load(\"town.map\",0)", first + 1), std::string::npos) << log;
  EXPECT_EQ(LifeBar(Snap(450)), LifeBar(Snap(100)));
}

// The pixels of the arrow's shaft (the sample's arrow picture, tools/sample/flights.cpp: 150, 100,
// 60 in 5-6-5) in the view above the bottom bar: nothing else in the town has that colour.
int ArrowPixels(const std::string& snap) {
  return CountPixels(snap, 0, 0, 800, 520,
                     [](Rgb c) { return Red(c) >> 3 == 18 && Green(c) >> 2 == 25 && Blue(c) >> 3 == 7; });
}

// The new game's hero also carries the town's bow (its wear of one in a hundred, so that every
// shot wears it) and a quiver of two arrows. The bottom bar's bow button draws the bow, whose
// button then shows the arrows left; four right clicks toward the pond shoot: the first two spend
// the arrows, whose count falls to 0, and each flies an arrow, the last one too; the next two are
// made with the bow's second slot, the Attack1 animation instead of the shot's, and fly none. The
// saved game: no arrows, the quiver empty, the bow worn by four.
TEST_F(HeroProgramTest, TheBowsArrowsRunOutAndTheHeroFightsOnWithItsSecondSlot) {
  writers::GoodsRecord bow;
  bow.slot = 93;
  bow.fretPercent = 1;
  bow.attack = 25;
  bow.solidityMax = bow.solidity = 80;
  writers::GoodsRecord arrows;
  arrows.slot = 97;
  arrows.fretPercent = 100;
  arrows.attack = 5;
  arrows.defend = 2;
  std::string bag = m_root.ReadFile("ini/GameInit/Goods.dat");
  for (const auto& [slot, id, record] : {std::tuple{93, 3, bow}, std::tuple{97, 7, arrows}}) {
    const size_t at = 1 + size_t(slot - 1) * kGoodsEntry;
    ASSERT_LE(at + kGoodsEntry, bag.size());
    ASSERT_EQ(StreamId(bag, slot), 0);
    bag[at] = char(id);
    bag.replace(at + 2, 176, writers::GoodsRecordBytes(record));
  }
  m_root.WriteFile("ini/GameInit/Goods.dat", bag);
  EditNewHero({{"ArrowNum", 2}});

  std::string input = kNewGame;
  input += "100 move 25 559\n102 button down left\n103 button up left\n150 move 400 150\n158 snap\n";
  for (int shot = 0; shot < 4; ++shot) {
    const int f = 160 + 80 * shot;
    input += std::to_string(f) + " button down right\n" + std::to_string(f + 2) + " button up right\n";
    input += std::to_string(f + 8) + " snap\n" + std::to_string(f + 70) + " snap\n";
    input += std::to_string(f + 30) + " snap\n" + std::to_string(f + 50) + " snap\n";
  }
  input += SaveFrom(500);
  RunResult r = Run(input, 600);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The arrows left on the bow's button: 2 before, then 1, then 0, and 0 again.
  const std::string two = Snap(158), one = Snap(230), none = Snap(310), still = Snap(390);
  for (const std::string* s : {&two, &one, &none, &still}) ASSERT_FALSE(s->empty());
  EXPECT_GT(Changed(two, one, 26, 540, 60, 570), 10);
  EXPECT_GT(Changed(one, none, 26, 540, 60, 570), 10);
  EXPECT_LT(Changed(none, still, 26, 540, 60, 570), 3);
  // The hero's pose early in each attack (the hero in the middle of the view): the two shots
  // alike, the second slot's blows alike, and unlike the shots.
  const std::string shot1 = Snap(168), shot2 = Snap(248), blow1 = Snap(328), blow2 = Snap(408);
  const int shots = Changed(shot1, shot2, 360, 220, 440, 320), blows = Changed(blow1, blow2, 360, 220, 440, 320);
  const int between = Changed(shot2, blow1, 360, 220, 440, 320);
  EXPECT_GT(between, 4 * std::max({shots, blows, 25})) << shots << " " << blows << " " << between;
  // What flies on each shot: an arrow on the two that spend one, while it is on its way; none on
  // the second slot's blows.
  for (int shot = 0; shot < 4; ++shot) {
    const int f = 160 + 80 * shot;
    for (int after : {30, 50}) {
      const int arrow = ArrowPixels(Snap(f + after));
      if (shot < 2)
        EXPECT_GT(arrow, 30) << "shot " << shot + 1 << ", frame " << f + after;
      else
        EXPECT_EQ(arrow, 0) << "shot " << shot + 1 << ", frame " << f + after;
    }
  }

  sample_save::SavedSlot saved(m_root.path(), 1);
  ASSERT_TRUE(saved.ok()) << Log();
  EXPECT_EQ(saved.Player("ArrowNum"), 0);
  EXPECT_EQ(saved.Player("EquipAttack"), 3);
  EXPECT_EQ(saved.Slot(97).number, 0);
  EXPECT_EQ(saved.Slot(93).number, 3);
  EXPECT_EQ(saved.Slot(93).solidity, 76);
}

// A hero carrying a poison that takes all his life at its 250th tick (some eight seconds into
// the game) talks to the knight beside him, whose talk (here the doctor's words) waits for the
// player to read on; the poison fells him in the middle of it. His death script runs all the
// same: the talk is gone, the scene fades and the title comes back.
TEST_F(HeroProgramTest, TheHeroFallingInTheMiddleOfATalkStillGoesToTheTitle) {
  EditNewHero({{"State", 4}, {"LastFrame1", 1000}, {"PastFrame1", 0}, {"SpInterval1", 250}, {"SpDamage1", 100}});
  m_root.WriteFile("script/map/town/Knight.txt", "Talk(\"HealerTalk\");\r\nReturn;\r\n");
  std::string input = kNewGame;
  input += "100 snap\n150 move 545 270\n152 button down left\n153 button up left\n300 snap\n";
  input += "560 snap\n700 snap\n";
  RunResult r = Run(input, 720);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The talk's box over the lower part of the scene (its gold frame), the hero still standing:
  // his life bar full, tinted green by the poison.
  const auto poisoned = [](const std::string& snap) {
    return CountPixels(snap, 60, 26, 200, 27, [](Rgb c) { return Green(c) > 140 && Red(c) < 60 && Blue(c) < 60; });
  };
  const auto talkFrame = [](const std::string& snap) {
    return CountPixels(snap, 100, 404, 700, 405, [](Rgb c) {
      return Red(c) > 190 && Green(c) > 130 && Green(c) < 170 && Blue(c) > 60 && Blue(c) < 100;
    });
  };
  const std::string talk = Snap(300), fallen = Snap(560);
  ASSERT_FALSE(talk.empty());
  EXPECT_GT(talkFrame(talk), 500);
  EXPECT_GT(poisoned(talk), 80);
  // Fallen: the life bar empty, the talk gone, and the title back.
  EXPECT_EQ(poisoned(fallen) + LifeBar(fallen), 0);
  EXPECT_LT(talkFrame(fallen), 50);
  EXPECT_TRUE(ShowsPicture(Snap(700), m_root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 480, 600, 31)) << Log();
}

// Quit in the game menu fades the scene out to the title; the title's Quit shows one of the two
// closing pictures, and a key fades it out and ends the program before the run's last frame.
TEST_F(HeroProgramTest, QuitFromTheGameMenuReachesTheClosingPicture) {
  std::string input = kNewGame;
  input += "150 key down Escape\n151 key up Escape\n170 move 396 16\n172 button down left\n173 button up left\n";
  input += "190 move 400 366\n192 button down left\n193 button up left\n300 snap\n";
  input += "320 move 648 436\n322 button down left\n323 button up left\n370 snap\n";
  input += "380 key down Space\n381 key up Space\n";
  RunResult r = Run(input, 600);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ShowsPicture(Snap(300), m_root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 380, 600, 31));
  const std::string closing = Snap(370);
  const bool first = ShowsPicture(closing, m_root.ReadFile("Gfx/Image001.bmp"), 0, 0, 800, 600, 30, 24);
  const bool second = ShowsPicture(closing, m_root.ReadFile("Gfx/Image002.bmp"), 0, 0, 800, 600, 30, 24);
  EXPECT_TRUE(first != second) << "one of the two closing pictures";
  EXPECT_FALSE(m_root.Exists("snaps/frame-00600.bmp")) << "the program ended by itself";
}

}  // namespace
