// The real program on the sample tree: a new game's hero talks to the white knight in the town,
// chooses the duel in the selection box, goes to the arena and challenges the knight there; in
// the duel Shift+F12 shows the rate, Alt+Enter goes full screen and back, Ctrl defends, the
// bottom bar's system button asks the give-up question and its OK ends the duel as a retreat,
// whose end script takes the duel down and brings the hero back to the town; a save through the
// menu then holds the duel's record. In a second game the hero takes the knight as his target in
// the charge and fells him, and the defeat's end script brings him back; a save then holds the
// experience the win gave. A hero who falls in the duel goes back to the title, and the new game
// after it plays without the duel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "platform/bytes.h"
#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

constexpr uint32_t kGiveUp = 800, kDuelRequest = 0x4455;  // the duel notice's OK

// The largest share, over the scrolls of the map picture (BM16-like: 32 header bytes, the width at
// 4 and the height at 8, then 5-6-5 pixels), of a grid of points above the bottom bar where the
// snapshot shows the picture.
double PictureShare(const std::string& snap, const std::string& picture) {
  const std::optional<Bm16Picture> map = ReadBm16(picture);
  if (snap.empty() || !map || map->w < 800 || map->h < 520) return 0;
  const int w = map->w, h = map->h;
  std::vector<std::pair<int, int>> points;
  std::vector<uint16_t> seen;
  for (int y = 41; y < 500; y += 53)
    for (int x = 29; x < 800; x += 71) {
      points.emplace_back(x, y);
      seen.push_back(SnapPixel565(snap, x, y));
    }
  size_t best = 0;
  for (int oy = 0; oy + 520 <= h; ++oy)
    for (int ox = 0; ox + 800 <= w; ++ox) {
      size_t hits = 0;
      for (size_t i = 0; i < points.size(); ++i)
        hits += map->At(ox + points[i].first, oy + points[i].second) == seen[i];
      best = std::max(best, hits);
    }
  return double(best) / points.size();
}

// Pixels of a rectangle light in every channel: the white text of the fonts, blended at the
// edges of the glyphs.
int LightPixels(const std::string& snap, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = BmpPixel(snap, x, y);
      n += (c >> 16 & 255) > 200 && (c >> 8 & 255) > 200 && (c & 255) > 200;
    }
  return n;
}

class DuelProgramTest : public SampleProgramTest {
 protected:
  RunResult Run(const std::string& input, int frames) {
    return SampleProgramTest::Run(input, frames, {{"GAME_TRACE", m_root.path() + "/trace.txt"}});
  }
  // The frames in which the queue took a message of this code and first parameter.
  std::vector<int> TraceFrames(uint32_t code, uint32_t p1) const {
    std::vector<int> frames;
    std::istringstream in(m_root.ReadFile("trace.txt"));
    uint32_t frame, target, c, a, b, d;
    while (in >> frame >> target >> c >> a >> b >> d)
      if (c == code && a == p1) frames.push_back(static_cast<int>(frame));
    return frames;
  }
  // A file of the game saved in slot 1, read from the unpacked package: 1 when read.
  int ReadSaved(const std::string& file, TIniFile* ini) const {
    const std::string root = GetRootPath();
    SetRootPath(m_root.path());
    const int unpacked = ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Load");
    const int read = unpacked ? ini->LoadPacked(("\\Save\\Load\\" + file).c_str()) : 0;
    SetRootPath(root);
    return read;
  }
  // Where a log line first appears at or after from, npos when it does not.
  static size_t Find(const std::string& log, const std::string& line, size_t from = 0) {
    return from == std::string::npos ? std::string::npos : log.find(line, from);
  }
};

TEST_F(DuelProgramTest, ADuelWithTheKnightEndsAsARetreatAndIsRecordedInTheSave) {
  const std::string input =
      // New Game; a click on the knight east of the hero, the first row of the selection and OK.
      NewGameInput() +
      "150 move 545 270\n152 button down left\n153 button up left\n"
      "200 move 300 181\n202 button down left\n203 button up left\n"
      "206 move 328 343\n208 button down left\n209 button up left\n"
      // The arena; Space challenges the knight ahead.
      "300 snap\n320 key down Space\n321 key up Space\n"
      // The duel: the developer switch, full screen and back, Ctrl.
      "340 key down Left_Shift\n341 key down F12\n342 key up F12\n343 key up Left_Shift\n350 snap\n"
      "360 key down Left_Alt\n361 key down Return\n362 key up Return\n363 key up Left_Alt\n"
      "370 key down Left_Control\n371 key up Left_Control\n"
      "400 key down Left_Alt\n401 key down Return\n402 key up Return\n403 key up Left_Alt\n"
      // The system button asks the give-up question; its OK.
      "420 move 748 541\n422 button down left\n423 button up left\n440 snap\n"
      "450 move 338 330\n452 button down left\n453 button up left\n600 snap\n"
      // Back in the town: Esc, the System tab, Save, S saves slot 1.
      "610 key down Escape\n611 key up Escape\n"
      "630 move 396 16\n632 button down left\n633 button up left\n"
      "650 move 400 270\n652 button down left\n653 button up left\n"
      "670 key down S\n671 key up S\n";
  RunResult r = Run(input, 700);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = m_root.ReadFile("debug.txt");

  // To the arena, the screen full and windowed again in the duel, back to the town.
  const size_t arena = Find(log, "Map::Load(\"arena.map\",1)...");
  ASSERT_NE(arena, std::string::npos) << log;
  const size_t full = Find(log, "SetScreenMode(1)...", arena);
  const size_t windowed = Find(log, "SetScreenMode(0)...", full);
  EXPECT_NE(windowed, std::string::npos) << log;
  EXPECT_NE(Find(log, "Map::Load(\"town.map\",1)...", arena), std::string::npos) << log;
  EXPECT_EQ(log.find("Failed", arena), std::string::npos) << log;

  // The arena before the duel, seen as the knight's script placed the view.
  const std::string picture = m_root.ReadFile("Map/arena");
  EXPECT_GT(PictureShare(Snap(300), picture), 0.8);
  // The duel's frame with the switch on: the rate in white at the top right, nowhere else above.
  EXPECT_GT(LightPixels(Snap(350), 700, 0, 800, 16), 20);
  EXPECT_EQ(LightPixels(Snap(300), 700, 0, 800, 16), 0);
  // The give-up question in the middle: the box dims the arena behind its white text.
  const std::string notice = Snap(440);
  EXPECT_GT(LightPixels(notice, 265, 260, 540, 285), 20);
  EXPECT_LT(PictureShare(notice, picture), 0.95);
  // Its OK was the duel's own give-up, taken once.
  EXPECT_EQ(TraceFrames(kGiveUp, kDuelRequest).size(), 1u);
  // The retreat's end script brought the hero back to the town.
  EXPECT_LT(PictureShare(Snap(600), picture), 0.2);

  // The saved game holds one duel record: the roster's first knight, on his map.
  ASSERT_TRUE(m_root.Exists("Save/s1/Save1.dat")) << log;
  TIniFile records;
  ASSERT_EQ(ReadSaved("KinghtRecord.ini", &records), 1);
  int32_t count = 0;
  records.GetInt("Init", "Count", 0, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(records.GetString("Knight0", "Name"), "\xA5\xD5\xC3\x4D\xA4\x68");  // 白騎士
  EXPECT_EQ(records.GetString("Knight0", "MapName"), "arena.map");
}

// The same way into the duel; in the charge the pointer rests (but for a pixel's jiggle, which
// keeps it hovering) where the knight comes within reach on his lane and the left button takes
// him as the target, so the hero's blow fells him. The defeat's end script brings the hero back,
// and a save in the town holds the experience the win gave. The lane comes from the clock when
// the duel starts, the same in every run of this input.
TEST_F(DuelProgramTest, TheHeroFellsTheKnightAndTheDefeatsEndScriptReturnsToTheTown) {
  std::string input = NewGameInput() +
                      "150 move 545 270\n152 button down left\n153 button up left\n"
                      "200 move 300 181\n202 button down left\n203 button up left\n"
                      "206 move 328 343\n208 button down left\n209 button up left\n"
                      "320 key down Space\n321 key up Space\n";
  for (int f = 330; f < 560; ++f) {
    input += std::to_string(f) + " move " + std::to_string(400 + f % 2) + " 215\n";
    if (f % 4 == 0) input += std::to_string(f) + " button down left\n";
    if (f % 4 == 2) input += std::to_string(f) + " button up left\n";
  }
  // Back in the town: the game saved to slot 1 through the menu.
  input +=
      "700 snap\n710 key down Escape\n711 key up Escape\n730 move 396 16\n732 button down left\n"
      "733 button up left\n750 move 400 270\n752 button down left\n753 button up left\n"
      "770 key down S\n771 key up S\n";
  RunResult r = Run(input, 800);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = m_root.ReadFile("debug.txt");
  const size_t arena = Find(log, "Map::Load(\"arena.map\",1)...");
  ASSERT_NE(arena, std::string::npos) << log;
  EXPECT_NE(Find(log, "Map::Load(\"town.map\",1)...", arena), std::string::npos)
      << "the knight did not fall: the duel's lane (from the clock at its start) moved from the "
         "pointer's place\n"
      << log;
  EXPECT_TRUE(TraceFrames(kGiveUp, kDuelRequest).empty());
  // The arena is left behind.
  EXPECT_LT(PictureShare(Snap(700), m_root.ReadFile("Map/arena")), 0.2);
  // The win brought the kill's experience, three times the knight's 20 in an early bout: the
  // saved game's player file holds it.
  ASSERT_TRUE(m_root.Exists("Save/s1/Save1.dat")) << log;
  TIniFile player;
  ASSERT_EQ(ReadSaved("player.ini", &player), 1);
  int32_t exp = -1;
  player.GetInt("Init", "Exp", -1, &exp);
  EXPECT_EQ(exp, 60);
}

// The same way into the duel; there the developer switch is turned on and Shift+U strikes the
// hero down. His death script takes him to the title with the duel never finished. The New Game
// after it plays as any new game does: Ctrl+2 picks the ice ring, which kills the bandits by the
// south gate for their experience and a level, and the game menu saves the game.
TEST_F(DuelProgramTest, AHeroFallenInTheDuelPlaysTheNextNewGameWithoutIt) {
  std::string input = NewGameInput() +
                      "150 move 545 270\n152 button down left\n153 button up left\n"
                      "200 move 300 181\n202 button down left\n203 button up left\n"
                      "206 move 328 343\n208 button down left\n209 button up left\n"
                      "320 key down Space\n321 key up Space\n"
                      "340 key down Left_Shift\n341 key down F12\n342 key up F12\n343 key up Left_Shift\n350 snap\n"
                      "360 key down Left_Shift\n361 key down U\n362 key up U\n363 key up Left_Shift\n"
                      // The title again; its New Game.
                      "540 move 648 268\n560 snap\n572 button down left\n573 button up left\n";
  // The ring, picked and cast again and again down the road by the south gate.
  input += "700 key down Left_Ctrl\n702 key down 2\n704 key up 2\n706 key up Left_Ctrl\n";
  input += "720 key down Keypad_2\n860 key up Keypad_2\n870 move 430 250\n";
  for (int f = 880; f < 1600; f += 40)
    input += std::to_string(f) + " button down right\n" + std::to_string(f + 2) + " button up right\n";
  input += sample_save::SaveFrom(1660);
  RunResult r = Run(input, 1740);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = m_root.ReadFile("debug.txt");
  const size_t arena = Find(log, "Map::Load(\"arena.map\",1)...");
  ASSERT_NE(arena, std::string::npos) << log;
  // The duel ran (the rate at the top right), and the hero's fall brought the title back.
  EXPECT_GT(LightPixels(Snap(350), 700, 0, 800, 16), 20);
  EXPECT_TRUE(ShowsPicture(Snap(560), m_root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 480, 600, 31)) << log;
  EXPECT_NE(Find(log, "Map::Load(\"town.map\",0)", arena), std::string::npos) << log;

  // The new game's kill paid its experience, and the menu's save was written.
  sample_save::SavedSlot saved(m_root.path(), 1);
  ASSERT_TRUE(saved.ok()) << log;
  EXPECT_EQ(saved.State("Map"), "town.map");
  EXPECT_GE(saved.Player("Exp"), 100);
  EXPECT_EQ(saved.Player("Level"), 2);
}

}  // namespace
