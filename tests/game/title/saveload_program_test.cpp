// The real program on the sample tree, driven by input files: a new game, the hero walked away
// away from where the town starts him, the panels, the game menu and the save screen saving slot 1;
// then a second start that loads slot 1 from the title and finds the hero where he was saved.
// The save's stamp is the clock's local time, fixed for the run. And the town's objects, changed
// by the new game's script, come back from a save exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// The scroll of the map picture (BM16-like: 32 header bytes, the width at 4 and the height at 8,
// then 5-6-5 pixels) that the snapshot shows: the offset at which most of a grid of points over
// the upper screen (above the bar) hold the picture's pixels.
std::optional<std::pair<int, int>> MapScroll(const std::string& snap, const std::string& picture) {
  const std::optional<Bm16Picture> map = ReadBm16(picture);
  if (snap.empty() || !map || map->w < 800 || map->h < 600) return std::nullopt;
  const int w = map->w, h = map->h;
  auto at = [&map](int x, int y) { return map->At(x, y); };
  std::vector<std::pair<int, int>> points;
  for (int y = 41; y < 500; y += 53)
    for (int x = 29; x < 800; x += 71) points.emplace_back(x, y);
  std::vector<uint16_t> seen;
  for (auto [x, y] : points) seen.push_back(SnapPixel565(snap, x, y));
  std::optional<std::pair<int, int>> best;
  size_t bestHits = points.size() * 2 / 3;
  for (int oy = 0; oy + 600 <= h; ++oy)
    for (int ox = 0; ox + 800 <= w; ++ox) {
      size_t hits = 0;
      for (size_t i = 0; i < points.size(); ++i) hits += at(ox + points[i].first, oy + points[i].second) == seen[i];
      if (hits > bestHits) {
        bestHits = hits;
        best = std::make_pair(ox, oy);
      }
    }
  return best;
}

class SaveLoadProgramTest : public SampleProgramTest {
 protected:
  // Each run's snapshots on their own: those of the run before go first.
  RunResult Run(const std::string& input, int frames, const std::map<std::string, std::string>& extra = {}) {
    std::filesystem::remove_all(m_root.path() + "/snaps");
    return SampleProgramTest::Run(input, frames, extra);
  }
};

TEST_F(SaveLoadProgramTest, AGameSavedThroughTheMenuLoadsFromTheTitle) {
  // New Game; the hero walks to a place clicked on the right; Esc opens the panels, the System tab the game menu,
  // Save the save screen, S saves the selected row 0 (slot 1).
  RunResult r = Run(NewGameInput() +
                        "120 snap\n"
                        "130 move 600 400\n132 button down left\n133 button up left\n"
                        "300 snap\n"
                        "310 key down Escape\n311 key up Escape\n320 snap\n"
                        "330 move 396 16\n332 button down left\n333 button up left\n340 snap\n"
                        "350 move 400 270\n352 button down left\n353 button up left\n360 snap\n"
                        "370 key down S\n371 key up S\n390 snap\n",
                    400, {{"GAME_FIXED_TIME", "2003-03-07 09:05:00"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(m_root.Exists("Save/s1/GameSave.ini")) << m_root.ReadFile("debug.txt");
  // The stamp is the clock's local time: the fixed start, some seconds of play later.
  const std::string about = m_root.ReadFile("Save/s1/GameSave.ini");
  EXPECT_NE(about.find("WriteTime=09:0"), std::string::npos) << about;
  EXPECT_NE(about.find(" 03/07/03 "), std::string::npos) << about;
  ASSERT_TRUE(m_root.Exists("Save/Shot/S0.bmp"));
  const std::string shot = m_root.ReadFile("Save/Shot/S0.bmp");
  ASSERT_EQ(shot.size(), 16u + 467u * 348u * 2u);
  const auto* s = reinterpret_cast<const uint8_t*>(shot.data());
  EXPECT_EQ(plat::Le32(s + 4), 467u);
  EXPECT_EQ(plat::Le32(s + 8), 348u);
  const std::string town = m_root.ReadFile("Map/town");
  const auto start = MapScroll(Snap(120), town), saved = MapScroll(Snap(300), town);
  ASSERT_TRUE(start && saved);
  EXPECT_GT(std::abs(start->first - saved->first) + std::abs(start->second - saved->second), 100);
  EXPECT_EQ(MapScroll(Snap(390), town), saved) << "back in the game after the save";

  // A second start: Load on the title opens the load screen on row 0; L loads it.
  r = Run("10 move 648 324\n12 button down left\n13 button up left\n40 snap\n"
          "50 key down L\n51 key up L\n150 snap\n",
          160);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The view comes back around the hero where he was saved, far from where a new game starts
  // him. The game keeps no view: the load centres it on his tile on the 32 x 16 grid, while in
  // play it followed him by the pixel once he passed the middle, so the two differ by up to a tile.
  const auto loaded = MapScroll(Snap(150), town);
  ASSERT_TRUE(loaded) << m_root.ReadFile("debug.txt");
  auto near = [](std::pair<int, int> a, std::pair<int, int> b) {
    return std::abs(a.first - b.first) <= 32 && std::abs(a.second - b.second) <= 48;
  };
  EXPECT_TRUE(near(*loaded, *saved)) << loaded->first << "," << loaded->second;
  EXPECT_FALSE(near(*loaded, *start));
}

TEST_F(SaveLoadProgramTest, TownObjectsAScriptChangedComeBackExactlyFromASave) {
  // The new game's script, once the game is loaded, changes the town's objects: of the map's own
  // loops the fire is made a body and cleared away and the fountain moved; the tree is deleted
  // and the chest moved.
  std::string script = m_root.ReadFile("script/common/NewGame.txt");
  const std::string after = "Assign($Chapter, 1);";
  const size_t at = script.find(after);
  ASSERT_NE(at, std::string::npos);
  script.insert(
      at + after.size(),
      " SetObjKind(\"\", 2); ClearBody; SetObjPos(\"\", 30, 44); DelObj(\"tree\"); SetObjPos(\"chest\", 24, 31);");
  m_root.WriteFile("script/common/NewGame.txt", script);

  // New Game, then saved through the menu.
  RunResult r = Run(NewGameInput() + sample_save::SaveFrom(300), 400, {{"GAME_FIXED_TIME", "2003-03-07 09:05:00"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> saved = sample_save::SavedSlot(m_root.path(), 1).Objects();
  auto has = [](const std::vector<std::string>& v, const std::string& line) {
    return std::find(v.begin(), v.end(), line) != v.end();
  };
  EXPECT_TRUE(has(saved, "|fountain.ini| kind 0 at 30,44")) << testing::PrintToString(saved);
  EXPECT_TRUE(has(saved, "chest|chest.ini| kind 1 at 24,31"));
  EXPECT_TRUE(has(saved, "fire||fire.wav kind 3 at 26,42"));
  for (const char* gone :
       {"|fire.ini| kind 0 at 26,42", "|fire.ini| kind 2 at 26,42", "tree|tree.ini| kind 5 at 27,36"})
    EXPECT_FALSE(has(saved, gone)) << gone;

  // A second start loads the slot from the title and saves it again: the same objects.
  r = Run("10 move 648 324\n12 button down left\n13 button up left\n50 key down L\n51 key up L\n" +
              sample_save::SaveFrom(150),
          250, {{"GAME_FIXED_TIME", "2004-04-08 10:00:00"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_NE(m_root.ReadFile("Save/s1/GameSave.ini").find(" 04/08/04 "), std::string::npos) << "saved again";
  EXPECT_EQ(sample_save::SavedSlot(m_root.path(), 1).Objects(), saved) << m_root.ReadFile("debug.txt");
}

}  // namespace
