// The real program on the sample tree, driven by an input file from the title's New Game on:
// the town loads behind the loading window within one frame, and in the town the hero walks down
// the map while keypad 2 is held, the camera following it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// A snapshot's pixels in 5-6-5 (the present widens 5-6-5 exactly, so this gives it back).
std::vector<uint16_t> Snap565(const std::string& snap) {
  std::vector<uint16_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t c = BmpPixel(snap, x, y);
      px[size_t(y) * 800 + x] = static_cast<uint16_t>((c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31));
    }
  return px;
}

// The scroll at which the snapshot shows the town's picture (a BM16-like file: 32 header bytes
// with the width at 4 and the height at 8, then 5-6-5 pixels) on most of a grid of points above
// the bottom bar (people, objects, the water's layer and the cursor cover the rest); none when no
// scroll does.
std::optional<std::pair<int, int>> MapScroll(const std::vector<uint16_t>& snap, const std::string& picture) {
  if (picture.size() < 32) return std::nullopt;
  const auto* p = reinterpret_cast<const uint8_t*>(picture.data());
  const int w = static_cast<int>(plat::Le32(p + 4)), h = static_cast<int>(plat::Le32(p + 8));
  if (picture.size() < 32 + size_t(w) * h * 2 || w < 800 || h < 600) return std::nullopt;
  std::vector<std::pair<int, int>> points;
  for (int y = 37; y < 500; y += 53)
    for (int x = 23; x < 800; x += 67) points.emplace_back(x, y);
  // Scattered, so that the first few points are not all on one covered part of the screen.
  std::shuffle(points.begin(), points.end(), std::mt19937(7));
  for (int oy = 0; oy + 600 <= h; ++oy)
    for (int ox = 0; ox + 800 <= w; ++ox) {
      size_t hits = 0, tried = 0;
      for (auto [x, y] : points) {
        hits += plat::Le16(p + 32 + 2 * (size_t(oy + y) * w + ox + x)) == snap[size_t(y) * 800 + x];
        if (++tried == 8 && hits < 3) break;  // most scrolls fail at once
      }
      if (tried == points.size() && hits * 2 >= points.size()) return std::make_pair(ox, oy);
    }
  return std::nullopt;
}

class PlayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TempDir* sample = SampleTree();
    ASSERT_NE(sample, nullptr);
    std::filesystem::copy(sample->path(), m_root.path(), std::filesystem::copy_options::recursive);
  }
  RunResult Run(const std::string& input, int frames) {
    m_root.WriteFile("input.txt", input);
    return RunProgram(GAME_BINARY, {"--root", m_root.path()},
                      {{"GAME_EXIT_AFTER", std::to_string(frames)},
                       {"GAME_FIXED_TICK", "20"},
                       {"GAME_NULL", "audio"},
                       {"GAME_SNAP", m_root.path() + "/snaps"},
                       {"GAME_TRACE", m_root.path() + "/trace.txt"},
                       {"GAME_INPUT", m_root.path() + "/input.txt"}});
  }
  std::string Snap(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "snaps/frame-%05d.bmp", frame);
    return m_root.Exists(name) ? m_root.ReadFile(name) : std::string();
  }
  // The frames in which the queue took a message of this code.
  std::vector<int> TraceFrames(uint32_t code) const {
    std::vector<int> frames;
    std::istringstream in(m_root.ReadFile("trace.txt"));
    uint32_t frame, target, c, p1, p2, p3;
    while (in >> frame >> target >> c >> p1 >> p2 >> p3)
      if (c == code) frames.push_back(static_cast<int>(frame));
    return frames;
  }

  TempDir m_root;
};

TEST_F(PlayProgramTest, ANewGamesTownLoadsInOneFrameAndTheHeroWalksOnKeys) {
  std::string input = "10 move 648 268\n12 button down left\n13 button up left\n";  // New Game
  input += "70 snap\n72 key down Keypad_2\n110 key up Keypad_2\n150 snap\n";
  RunResult r = Run(input, 160);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The load posted its messages from its first step to the full bar within one frame.
  const std::vector<int> steps = TraceFrames(1101), full = TraceFrames(1105);
  ASSERT_FALSE(steps.empty());
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(steps.front(), full.front());
  const int loadFrame = full.front();
  EXPECT_GT(loadFrame, 14);  // after the click
  EXPECT_LT(loadFrame, 70);

  // In the town, keypad 2 held from frame 72 to 110 took the hero down the map, and the camera
  // followed it: the town's picture is seen lower down, at the same column.
  const std::string town = m_root.ReadFile("Map/town");
  const auto before = MapScroll(Snap565(Snap(70)), town), after = MapScroll(Snap565(Snap(150)), town);
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(after->first, before->first, 2);
  EXPECT_GE(after->second, before->second + 32);
}

}  // namespace
