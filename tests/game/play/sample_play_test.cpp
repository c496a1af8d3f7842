// The program started in process on the sample town and run through the play state's frames:
// the presented frame shows the town's picture at the camera, and the town's people are drawn
// where they stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "engine/shell/debuglog.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

class SamplePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    fs::copy(sample->path(), m_root.path(), fs::copy_options::recursive);
    ClearDebugLogForTest();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    m_picture = m_root.ReadFile("Map/town");
    ASSERT_GT(m_picture.size(), 32u);
  }
  void TearDown() override {
    sample_play::Stop();
    plat::ClearTestTick();
  }
  // Frames of play 31 ms apart, each ending as the engine ends it.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
  }
  // The presented frame in 5-6-5.
  static std::vector<uint16_t> Presented() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    std::vector<uint16_t> out;
    if (!plat::ReadPresentedFrame(rgb, w, h) || w != 800 || h != 600) return out;
    out.resize(size_t(w) * h);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
    return out;
  }
  uint16_t Picture(int x, int y) const {
    const auto* p = reinterpret_cast<const uint8_t*>(m_picture.data());
    const uint32_t w = plat::Le32(p + 4), h = plat::Le32(p + 8);
    if (x < 0 || y < 0 || uint32_t(x) >= w || uint32_t(y) >= h) return 0;
    return plat::Le16(p + 32 + 2 * (size_t(y) * w + x));
  }
  // The screen boxes of the people standing in view: a sprite, its shadow and its board stand on
  // its tile and rise above it.
  static std::vector<plat::Rect> PeopleBoxes() {
    std::vector<plat::Rect> boxes;
    for (int i = 1; i < TNpc::kCount; ++i) {
      if (!g_Npc[i].IsLive()) continue;
      int x = g_Npc[i].m_MapX, y = g_Npc[i].m_MapY;
      Map.TileToScreen(x, y);
      if (x > -200 && x < 1000 && y > -200 && y < 800) boxes.push_back({x - 160, y - 256, x + 224, y + 96});
    }
    return boxes;
  }

  testing_support::TempDir m_root;
  std::string m_picture;
  uint32_t m_tick = 1000;
};

TEST_F(SamplePlayTest, TheTownIsDrawnWithItsPeopleWhereTheyStand) {
  ASSERT_EQ(GetGameState(), GS_PLAY);
  Play(3);
  const std::vector<uint16_t> withPeople = Presented();
  ASSERT_EQ(withPeople.size(), 800u * 600u);

  // The town's picture at the camera, but for what stands on it and the water under the picture's blue.
  const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
  int same = 0, shown = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint16_t want = Picture(x + cx, y + cy);
      if (want == 0x001F) continue;
      ++shown;
      same += withPeople[size_t(y) * 800 + x] == want;
    }
  ASSERT_GT(shown, 100000);
  EXPECT_GT(same, shown * 6 / 10) << same << " of " << shown;

  // The same frame without the people differs only inside their boxes, and somewhere.
  const std::vector<plat::Rect> boxes = PeopleBoxes();
  ASSERT_FALSE(boxes.empty());
  gc_NpcSet.Clear();
  Play(2);
  const std::vector<uint16_t> without = Presented();
  ASSERT_EQ(without.size(), withPeople.size());
  int inside = 0, outside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (withPeople[size_t(y) * 800 + x] == without[size_t(y) * 800 + x]) continue;
      bool in = false;
      for (const plat::Rect& b : boxes) in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

}  // namespace
