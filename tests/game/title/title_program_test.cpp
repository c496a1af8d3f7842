// The real program on the sample tree, driven by an input file: from the start to the title, a
// click on New Game and the new game's town; the work group's movie; and a click on Quit, the closing
// picture and the program's own end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tests/game/sample_program.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Whether the snapshot shows the map picture (a BM16-like file: 32 header bytes with the width
// at 4 and the height at 8, then 5-6-5 pixels) at some scroll: at least half of a grid of points
// over the screen hold the picture's pixel (the rest may be covered by the HUD, people, objects,
// the water's layer and the cursor).
bool ShowsMapPicture(const std::string& snap, const std::string& picture) {
  const std::optional<Bm16Picture> map = ReadBm16(picture);
  if (!map || map->w < 800 || map->h < 600) return false;
  const int w = map->w, h = map->h;
  auto at = [&map](int x, int y) { return map->At(x, y); };
  std::vector<std::pair<int, int>> points;
  for (int y = 37; y < 600; y += 61)
    for (int x = 23; x < 800; x += 67) points.emplace_back(x, y);
  // Scattered, so that the first few points are not all on one covered part of the screen.
  std::shuffle(points.begin(), points.end(), std::mt19937(7));
  std::vector<uint16_t> seen;
  for (auto [x, y] : points) seen.push_back(SnapPixel565(snap, x, y));
  for (int oy = 0; oy + 600 <= h; ++oy)
    for (int ox = 0; ox + 800 <= w; ++ox) {
      size_t hits = 0, tried = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        hits += at(ox + points[i].first, oy + points[i].second) == seen[i] ? 1 : 0;
        if (++tried == 12 && hits < 3) break;  // most scrolls fail at once
      }
      if (tried == points.size() && hits * 2 >= points.size()) return true;
    }
  return false;
}

class TitleProgramTest : public SampleProgramTest {};

// Quit's middle and the work group's (NewGameInput presses New Game).
constexpr const char* kQuit = "648 436";
constexpr const char* kWorkGroup = "648 492";

// Whether a snapshot's pixel is the colour, within what the movie's coding leaves of it.
bool Near(const std::string& snap, int x, int y, uint32_t rgb) {
  const uint32_t c = BmpPixel(snap, x, y);
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>(c >> shift & 255) - static_cast<int>(rgb >> shift & 255)) > 12) return false;
  return true;
}

TEST_F(TitleProgramTest, TheStartShowsTheTitleAndNewGameOpensTheTown) {
  RunResult r = Run("8 snap\n" + NewGameInput() + "20 snap\n", 200);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string title = m_root.ReadFile("Gfx/ui/title/title.bmp");
  // The title at its fade level 31 (below the cursor's first place, left of the buttons).
  EXPECT_TRUE(ShowsPicture(Snap(8), title, 0, 40, 480, 600, 31));
  // Read on frame 13, the press fades the title out by 2 levels a frame, the picture and the
  // screen together: at frame 20 both are at 17.
  EXPECT_TRUE(ShowsPicture(Snap(20), title, 0, 40, 480, 600, 17 * 17 / 32));
  // The new game's script filled the working directory and the town came up with its people.
  const std::string log = m_root.ReadFile("debug.txt");
  EXPECT_NE(log.find("Map::Load(\"town.map\",0)...\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("LoadState"), std::string::npos) << log;
  EXPECT_TRUE(ShowsMapPicture(Snap(200), m_root.ReadFile("Map/town")));
  // The window's close removed the working directory.
  EXPECT_FALSE(m_root.Exists("Save/Game"));
}

TEST_F(TitleProgramTest, QuitShowsAClosingPictureAndEndsTheProgram) {
  // A key while the picture fades in ends it as soon as the fade-in is over.
  RunResult r = Run(std::string("10 move ") + kQuit +
                        "\n12 button down left\n13 button up left\n"
                        "36 key down Space\n37 key up Space\n"
                        "40 snap\n150 snap\n",
                    400);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Frame 30 runs the action, 31 to 46 fade the picture in, 47 reads the key and 47 to 62 fade
  // it out; the program ended there, long before the 5 s of showing or the frame limit.
  const std::string snap = Snap(40);
  const bool first = ShowsPicture(snap, m_root.ReadFile("Gfx/Image001.bmp"), 0, 0, 800, 600, 20, 24);
  const bool second = ShowsPicture(snap, m_root.ReadFile("Gfx/Image002.bmp"), 0, 0, 800, 600, 20, 24);
  EXPECT_TRUE(first != second) << "one of the two closing pictures, fading in";
  EXPECT_TRUE(Snap(150).empty());
  EXPECT_FALSE(m_root.Exists("snaps/frame-00400.bmp"));
}

// The work group's button plays its movie over the title, full screen: a second each of red,
// green and blue; when it ends the title comes back as it was.
TEST_F(TitleProgramTest, TheWorkGroupButtonPlaysItsMovieAndReturnsToTheTitle) {
  RunResult r = Run(std::string("8 snap\n10 move ") + kWorkGroup +
                        "\n12 button down left\n13 button up left\n"
                        "50 snap\n100 snap\n150 snap\n250 snap\n",
                    260);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const struct {
    int frame;
    uint32_t rgb;
  } shown[] = {{50, 0xFF0000}, {100, 0x00FF00}, {150, 0x0000FF}};
  for (const auto& c : shown) {
    const std::string snap = Snap(c.frame);
    ASSERT_FALSE(snap.empty()) << c.frame;
    for (auto [x, y] : {std::pair{60, 60}, std::pair{400, 300}, std::pair{740, 540}})
      EXPECT_TRUE(Near(snap, x, y, c.rgb)) << "frame " << c.frame << " at " << x << "," << y;
  }
  const std::string title = m_root.ReadFile("Gfx/ui/title/title.bmp");
  EXPECT_TRUE(ShowsPicture(Snap(8), title, 0, 40, 480, 600, 31));
  EXPECT_TRUE(ShowsPicture(Snap(250), title, 0, 40, 480, 600, 31)) << "the title again";
}

}  // namespace
