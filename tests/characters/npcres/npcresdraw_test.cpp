// The draws of the animation resources: the frame of a direction, the overlay under the sprite,
// the stand picture of the fading slots, and the after-image trail.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/draw16.h"
#include "tests/characters/characters_root.h"

namespace {

class NpcResDrawTest : public CharactersRootTest {
 protected:
  void SetUp() override {
    CharactersRootTest::SetUp();
    WriteSprite("bars.mpc", BarSprite(4, 2, 100));
    Write("Gfx/Character/green.rpc", BlockOverlay(8, 4, 64, 0x07E0));
    WriteRes("d.ini", {{"Stand", "bars.mpc", "green.rpc"}, {"Walk", "bars.mpc"}});
    m_res.SetKind(0);
    ASSERT_EQ(m_res.Load("d.ini"), 1);
  }
  void TearDown() override {
    m_res.ReleaseAll();
    SetAlphaLevel(16);
    CharactersRootTest::TearDown();
  }
  // The frame that the bars in a row of the screen show.
  int FrameAt(int y) {
    int n = 0;
    for (int x = 0; x < W; ++x) n += Px(x, y) == MakeColor16(255, 0, 0);
    return FrameOfPixels(3 * n);
  }

  NpcRes m_res;
};

TEST_F(NpcResDrawTest, TheFrameOfTheDirectionIsDrawnOverItsOverlay) {
  // Bars at (x - (w - 64) / 2, y - 3 + 32); the 4 x 64 overlay at (x + 30, y - 32), under them.
  const struct { int dir, frame; } rows[] = {{0, 0}, {1, 2}, {3, 6}, {4, 0}, {-1, 0}, {200, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dir);
    ClearScreen(0);
    m_res.DrawNormal(100, 100, r.dir, 31, 1000, 0);
    EXPECT_EQ(FrameAt(129), r.frame);
    EXPECT_EQ(Px(130, 100), 0x07E0);
    EXPECT_EQ(Px(131, 129), MakeColor16(255, 0, 0));
  }
  // The second frame of a direction after the clock moves on.
  Wait(100);
  ASSERT_TRUE(m_res.Advance());
  ClearScreen(0);
  m_res.DrawOutlined(100, 100, 3, 31, 1000);
  EXPECT_EQ(FrameAt(129), 7);
  EXPECT_EQ(m_res.GetOutlinedFrame(), 7);
  // A slot without an overlay draws the bars alone; a fading one shows the stand bars alone.
  for (int slot : {int{NpcRes::kWalk}, int{NpcRes::kFadeOut}}) {
    m_res.SetAction(slot, 0);
    ClearScreen(0);
    SetAlphaLevel(32);
    m_res.DrawAlpha(100, 100, 1, 31, 1000, 0);
    EXPECT_EQ(FrameAt(129), 2);
    EXPECT_EQ(Px(130, 100), 0);
  }
  // Drawn behind scenery that is nearer: nothing of either.
  m_res.SetAction(NpcRes::kStand, 0);
  FillDepth(2000);
  ClearScreen(0);
  m_res.DrawNormal(100, 100, 0, 31, 1000, 0);
  EXPECT_EQ(Changed().count, 0);
}

TEST_F(NpcResDrawTest, TheTrailLeavesTenFadingImagesAtTheirWorldPlaces) {
  m_res.SetAction(NpcRes::kWalk, 0);  // no overlay
  m_res.SetTrail(1);
  // Three draws 100 pixels apart: the first two stay behind at alpha 16 and 18.
  for (int k = 0; k < 3; ++k) {
    ClearScreen(0);
    m_res.DrawNormal(100 + 100 * k, 100, 0, 31, 1000, 0);
  }
  EXPECT_EQ(m_res.GetTrailIndex(), 3);
  EXPECT_EQ(g_dwAlphaLevel, 16u);  // the caller's level comes back
  const std::vector<uint16_t> drawn = Block(100, 100, 400, 40);
  ClearScreen(0);
  SetAlphaLevel(16);
  gc_MpcLib.DrawAlpha(m_res.GetImage(0), 100, 100, 0, 31, 1000, 0);
  SetAlphaLevel(18);
  gc_MpcLib.DrawAlpha(m_res.GetImage(0), 200, 100, 0, 31, 1000, 0);
  gc_MpcLib.DrawDepth(m_res.GetImage(0), 300, 100, 0, 31, 1000, 0);
  SetAlphaLevel(16);
  EXPECT_EQ(drawn, Block(100, 100, 400, 40));

  // The images keep their places in the world when the camera moves.
  Map.SetCamera(64, 32);
  ClearScreen(0);
  m_res.DrawNormal(0, 0, 0, 31, 1000, 0);
  EXPECT_EQ(Px(31, 29), MakeColor16(255, 0, 0));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Px(100 + 100 * k + 31, 129), 0) << k;
    EXPECT_NE(Px(100 + 100 * k - 64 + 31, 100 - 32 + 29), 0) << k;
  }
  Map.SetCamera(0, 0);

  // The eleventh draw takes the first one's place.
  for (int k = 4; k <= 10; ++k) {
    Wait(100);
    m_res.Advance();
    m_res.DrawNormal(10 * k, 200, 1, 31, 1000, 0);
  }
  EXPECT_EQ(m_res.GetTrailIndex(), 1);
  EXPECT_EQ(m_res.GetTrailFrame(0), 2 + 1);  // direction 1, its second frame
  // Stopping: ten more draws and the trail is off and cleared.
  m_res.StopTrail();
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(m_res.IsTrailOn(), 1) << k;
    m_res.DrawFlash(100, 100, 0, 31, 1000, 0xFFFF, 0);
  }
  EXPECT_EQ(m_res.IsTrailOn(), 0);
  EXPECT_EQ(m_res.GetTrailIndex(), 0);
  for (int i = 0; i < NpcRes::kTrail; ++i) EXPECT_EQ(m_res.GetTrailImage(i), 0);
  // Tinted and outlined draws leave no trail.
  m_res.SetTrail(1);
  m_res.DrawTinted(0, 0, 0, 31, 1000, 1, 0);
  m_res.DrawOutlined(0, 0, 0, 31, 1000);
  m_res.DrawAlpha(0, 0, 0, 31, 1000, 0);
  EXPECT_EQ(m_res.GetTrailIndex(), 0);
}

}  // namespace
