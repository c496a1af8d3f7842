// The sample town as the play state draws its background: the picture at the camera, the water
// layer through the pond, and sprites in front of and behind a house tested against the depth
// buffer built from the town's records. Expected pixels come from the sample's files themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/display/blit.h"
#include "engine/display/depthview.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "tests/support/sample_root.h"
#include "tests/world/background_root.h"
#include "tools/writers/frame_writer.h"

namespace {

class SampleTownTest : public BackgroundRootTest {
 protected:
  void SetUp() override {
    BackgroundRootTest::SetUp();
    // The sample tree itself is the root: nothing here writes to it.
    s_sample = testing_support::UseSampleTreeAsRoot();
    ASSERT_NE(s_sample, nullptr);
    ASSERT_EQ(Map.Load("town.map", 0), 1) << DebugLogText();
  }
  void TearDown() override {
    BackgroundRootTest::TearDown();
    gc_GamePath.Load();
  }
  // The town's picture pixel at world (x, y), read from its file.
  uint16_t Picture(int x, int y) {
    if (m_picture.empty()) m_picture = s_sample->ReadFile("Map/town");
    const uint32_t w = plat::Le32(reinterpret_cast<const uint8_t*>(m_picture.data()) + 4);
    return plat::Le16(reinterpret_cast<const uint8_t*>(m_picture.data()) + 32 + 2 * (size_t(y) * w + x));
  }
  const testing_support::TempDir* s_sample = nullptr;
  std::string m_picture;
};

TEST_F(SampleTownTest, PictureLayerAndASpriteBehindAHouse) {
  EXPECT_EQ(MapRes.Width(), Map.GetPixelWidth());
  ASSERT_EQ(MapRes.LayerCount(), 1);
  ASSERT_GT(gc_ZBuffer.RecordCount(), 3);
  ASSERT_TRUE(LittleMap.HasPicture());

  Map.SetCamera(576, 32);
  TTileRange range;
  Map.GetVisibleTiles(&range);
  gc_ZBuffer.Build(range.firstX, range.firstY, range.lastX, range.lastY);
  MapRes.DrawPicture(Map.GetCameraX(), Map.GetCameraY());
  MapRes.DrawLayerObjects();

  // Every pixel is the picture's, or the water layer's where the picture is pure blue.
  const TLayerObject& water = *MapRes.Layer(0);
  int pond = 0, wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int wx = x + 576, wy = y + 32;
      uint16_t want = Picture(wx, wy);
      if (want == 0x001F) {
        ++pond;
        want = water.pixels[size_t(wy - water.imageY) * water.imageWidth + (wx - water.imageX)];
      }
      wrong += Px(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(pond, 10000);

  // The inn (house 0, tiles 4..11 x 10..21) stands at world x 224..767, y 96..351, its front on
  // row 21 (world y 320). A figure on row 9, behind it, shows only above the roof; one on row 22,
  // in front, shows whole.
  const std::vector<int> solid(20 * 80, 0);
  const std::string frame = writers::ByteRunFrame(20, 80, solid);
  const SpriteFrame f{reinterpret_cast<const uint8_t*>(frame.data()), static_cast<uint32_t>(frame.size())};
  const uint16_t colour = 0xF81F;
  const Palette16 pal{&colour, 1};
  const TDepthView& d = g_DepthView;
  BltSpriteDepth(100, 30, f, d.values, pal, 16 * 9 - 16, d.columns, d.rows);     // world y 62..141
  BltSpriteDepth(140, 230, f, d.values, pal, 16 * 22 - 16, d.columns, d.rows);   // over the front
  for (int y = 30; y < 110; ++y)
    for (int x = 100; x < 120; ++x) {
      const bool overRoof = y + 32 >= 96;
      ASSERT_EQ(Px(x, y), overRoof ? Picture(x + 576, y + 32) : colour) << x << "," << y;
    }
  for (int y = 230; y < 310; ++y)
    for (int x = 140; x < 160; ++x) ASSERT_EQ(Px(x, y), colour) << x << "," << y;
}

}  // namespace
