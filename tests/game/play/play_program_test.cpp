// The real program on the sample tree, driven by an input file from the title's New Game on:
// the town loads behind the loading window within one frame, whose snapshots (one per loading
// message) show one of its pictures with the bar as far as the messages have moved it, and in
// the town the hero walks down the map while keypad 2 is held, the camera following it, and down
// through the south gate to the field.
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
#include "tests/game/play/loading_frame.h"
#include "tests/game/sample_program.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// A snapshot's pixels in 5-6-5 (the present widens 5-6-5 exactly, so this gives it back).
std::vector<uint16_t> Snap565(const std::string& snap) {
  std::vector<uint16_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) px[size_t(y) * 800 + x] = SnapPixel565(snap, x, y);
  return px;
}

// The scroll at which the snapshot shows the town's picture (a BM16-like file: 32 header bytes
// with the width at 4 and the height at 8, then 5-6-5 pixels) on most of a grid of points above
// the bottom bar (people, objects, the water's layer and the cursor cover the rest); none when no
// scroll does.
std::optional<std::pair<int, int>> MapScroll(const std::vector<uint16_t>& snap, const std::string& picture) {
  const std::optional<Bm16Picture> map = ReadBm16(picture);
  if (!map || map->w < 800 || map->h < 600) return std::nullopt;
  const int w = map->w, h = map->h;
  std::vector<std::pair<int, int>> points;
  for (int y = 37; y < 500; y += 53)
    for (int x = 23; x < 800; x += 67) points.emplace_back(x, y);
  // Scattered, so that the first few points are not all on one covered part of the screen.
  std::shuffle(points.begin(), points.end(), std::mt19937(7));
  for (int oy = 0; oy + 600 <= h; ++oy)
    for (int ox = 0; ox + 800 <= w; ++ox) {
      size_t hits = 0, tried = 0;
      for (auto [x, y] : points) {
        hits += map->At(ox + x, oy + y) == snap[size_t(y) * 800 + x];
        if (++tried == 8 && hits < 3) break;  // most scrolls fail at once
      }
      if (tried == points.size() && hits * 2 >= points.size()) return std::make_pair(ox, oy);
    }
  return std::nullopt;
}

// The first frame of an MPC picture of opaque byte runs as 5-6-5 pixels, rows top first (the
// palette's 8-bit channels cut to 5-6-5, as the screen takes them); no pixels for other bytes.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint16_t> px;
};
Picture OpaqueMpc(const std::string& file) {
  const auto* p = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < 128) return {};
  const uint32_t w = plat::Le32(p + 68), h = plat::Le32(p + 72), frames = plat::Le32(p + 76);
  const uint32_t colours = plat::Le32(p + 84);
  const size_t table = 128 + 4 * size_t{colours}, first = table + 4 * size_t{frames};
  if (w == 0 || h == 0 || w > 1024 || h > 1024 || frames == 0 || colours > 256 || first > file.size()) return {};
  size_t at = first + plat::Le32(p + table) + 20;  // past the frame's header
  Picture pic{int(w), int(h), {}};
  while (pic.px.size() < size_t{w} * h) {
    if (at >= file.size() || p[at] >= 128 || at + 1 + p[at] > file.size()) return {};
    for (int n = p[at++]; n > 0; --n, ++at) {
      if (p[at] >= colours) return {};
      const uint8_t* c = p + 128 + 4 * size_t{p[at]};  // blue, green, red, 0
      pic.px.push_back(static_cast<uint16_t>((c[2] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | c[0] >> 3));
    }
  }
  return pic.px.size() == size_t{w} * h ? pic : Picture{};
}

class PlayProgramTest : public SampleProgramTest {
 protected:
  // A run with the queue's messages traced to trace.txt.
  RunResult Run(const std::string& input, int frames) {
    return SampleProgramTest::Run(input, frames, {{"GAME_TRACE", m_root.path() + "/trace.txt"}});
  }
  std::string LoadingSnap(int load, int message) const {
    char name[40];
    std::snprintf(name, sizeof name, "snaps/loading-%02d-%03d.bmp", load, message);
    return m_root.Exists(name) ? m_root.ReadFile(name) : std::string();
  }
  // The loading messages (1101 to 1109) the queue took, in order: code and p1.
  std::vector<std::pair<uint32_t, int32_t>> LoadingMessages() const {
    std::vector<std::pair<uint32_t, int32_t>> out;
    std::istringstream in(m_root.ReadFile("trace.txt"));
    uint32_t frame, target, c, p1, p2, p3;
    while (in >> frame >> target >> c >> p1 >> p2 >> p3)
      if (c >= 1101 && c <= 1109) out.emplace_back(c, static_cast<int32_t>(p1));
    return out;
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

};

TEST_F(PlayProgramTest, ANewGamesTownLoadsInOneFrameAndTheHeroWalksOnKeys) {
  std::string input = NewGameInput();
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

  // The loading window wrote the frame it drew after each of the load's loading messages, and no
  // more. After the 1109 (before which the bar only moves on the messages) the bar's step picture
  // covers exactly as many columns as the messages say, after the last the whole bar; the rest
  // of the screen is one of the six pictures.
  const auto messages = LoadingMessages();
  // The map's loading messages in the order it posts them, as the window took them.
  const std::vector<std::pair<uint32_t, int32_t>> posted = {
      {1104, 5}, {1101, 0}, {1101, 0}, {1101, 0}, {1101, 0}, {1104, 3}, {1106, 0},
      {1109, 90}, {1107, 0}, {1104, 5}, {1108, 93}, {1108, 96}, {1105, 0},
  };
  EXPECT_EQ(messages, posted);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_FALSE(LoadingSnap(1, int(messages.size())).empty());
  EXPECT_TRUE(LoadingSnap(1, int(messages.size()) + 1).empty());
  EXPECT_TRUE(LoadingSnap(2, 1).empty());
  const size_t cap =
      std::find_if(messages.begin(), messages.end(), [](auto& m) { return m.first == 1109; }) - messages.begin();
  ASSERT_LT(cap, messages.size());
  const Picture back = OpaqueMpc(m_root.ReadFile("Gfx/ui/Progress/Back.mpc"));
  const Picture step = OpaqueMpc(m_root.ReadFile("Gfx/ui/Progress/Step.mpc"));
  ASSERT_EQ(std::make_pair(back.w, back.h), std::make_pair(400, 40));
  ASSERT_EQ(std::make_pair(step.w, step.h), std::make_pair(384, 24));
  const int total = step.w - 2 * 8;  // the bar at (200, 530), its steps 8 pixels inside
  int position = 0, stepSize = 10;
  for (size_t i = 0; i <= cap; ++i) {
    const auto [code, p1] = messages[i];
    if (code == 1101) position += stepSize;
    if (code == 1103) position += total * p1 / 100;
    if (code == 1104) stepSize = p1;
    if (code == 1108) position = total * p1 / 100;
    if (code == 1105) position = total;
    position = std::min(position, total);
  }
  ASSERT_GT(position, 0);
  ASSERT_LT(position, total);
  for (const auto& [n, filled] :
       {std::make_pair(int(cap) + 1, position), std::make_pair(int(messages.size()), total)}) {
    SCOPED_TRACE("loading message " + std::to_string(n));
    const std::string snap = LoadingSnap(1, n);
    ASSERT_FALSE(snap.empty());
    const std::vector<uint16_t> shown = Snap565(snap);
    int wrongBar = 0;
    for (int y = 0; y < back.h; ++y)
      for (int x = 0; x < back.w; ++x) {
        const bool onStep = x >= 8 && x < 8 + filled && y >= 8 && y < 8 + step.h;
        const uint16_t want = onStep ? step.px[size_t(y - 8) * step.w + x - 8] : back.px[size_t(y) * back.w + x];
        wrongBar += shown[size_t(530 + y) * 800 + 200 + x] != want;
      }
    EXPECT_EQ(wrongBar, 0);
    EXPECT_NE(loading_frame::PictureShown(shown, m_root), 0) << "the frame is none of the loading pictures";
  }

  // In the town, keypad 2 held from frame 72 to 110 took the hero down the map, and the camera
  // followed it: the town's picture is seen lower down, at the same column.
  const std::string town = m_root.ReadFile("Map/town");
  const auto before = MapScroll(Snap565(Snap(70)), town), after = MapScroll(Snap565(Snap(150)), town);
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(after->first, before->first, 2);
  EXPECT_GE(after->second, before->second + 32);
}

// Keypad 2 held takes the hero from the town's middle down the road to the south gate, whose
// trap runs its script: the field loads, the hero is set down at its north end, and the frame
// shows the field's picture (through the snow) where the town's was.
TEST_F(PlayProgramTest, TheHeroWalksDownThroughTheSouthGateToTheField) {
  std::string input = NewGameInput();
  input += "70 snap\n72 key down Keypad_2\n400 key up Keypad_2\n";
  RunResult r = Run(input, 560);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = m_root.ReadFile("debug.txt");
  const size_t town = log.find("Map::Load(\"town.map\",0)"), field = log.find("Map::Load(\"field.map\"");
  ASSERT_NE(town, std::string::npos) << log;
  ASSERT_NE(field, std::string::npos) << log;
  EXPECT_LT(town, field);
  EXPECT_TRUE(MapScroll(Snap565(Snap(70)), m_root.ReadFile("Map/town")));
  const auto out = MapScroll(Snap565(Snap(560)), m_root.ReadFile("Map/field"));
  ASSERT_TRUE(out);
  // The hero stands at the field's north end (tile row 6): the camera is at the map's top.
  EXPECT_LT(out->second, 200);
}

}  // namespace
