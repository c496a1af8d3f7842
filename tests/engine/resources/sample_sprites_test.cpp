// The sample tree's sprites, images and shadows, loaded through the libraries and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/input/mouse.h"
#include "platform/system.h"
#include "tests/engine/sprite_root.h"

class SampleSpritesTest : public SpriteRootTest {
 protected:
  void SetUp() override {
    SpriteRootTest::SetUp();
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    SetRootPath(sample->path() + "\\game");
    ClearDebugLog();
  }
};

TEST_F(SampleSpritesTest, TheWalkerWalksInEightDirectionsOverItsShadow) {
  const int walker = gc_MpcLib.Load("\\Gfx\\Character\\Walker.mpc");
  const int shadow = gc_ShdLib.Load("\\Gfx\\Character\\Walker.shd");
  ASSERT_TRUE(walker && shadow);
  EXPECT_EQ(gc_MpcLib.GetDirCount(walker), 8);
  EXPECT_EQ(gc_MpcLib.GetDirFrames(walker), 4);
  std::set<std::vector<uint16_t>> looks;
  const uint16_t ground = MakeColor16(90, 140, 60);
  for (int frame = 0; frame < gc_MpcLib.GetFrameCount(walker); ++frame) {
    ClearScreen(ground);
    gc_ShdLib.Draw(shadow, 368, 268, 0, 0);
    gc_MpcLib.DrawDepth(walker, 368, 268, frame, 31, 0, 0);
    // The figure stands on the cell whose left edge is x, inside its 40 x 72 frame.
    const Box b = Changed(ground);
    EXPECT_GE(b.left, 368);
    EXPECT_LE(b.right, 368 + 63);
    EXPECT_GE(b.top, 268 + 8 - 72 + 32);
    EXPECT_GT(b.count, 400) << frame;
    looks.insert(Block(368 + 12, 268 + 8 - 72 + 32, 40, 72));
    // The shadow halves the ground beside the feet.
    EXPECT_EQ(Px(368 + 4, 268 + 8 - 32 + 32 + 16), MakeColor16(45, 70, 30)) << frame;
  }
  EXPECT_EQ(looks.size(), 32u);
}

TEST_F(SampleSpritesTest, TheSparkAndThePanelBlendWithWhatLiesUnder) {
  const int spark = gc_MpcLib.Load("\\Gfx\\Effects\\Spark.mpc");
  const int panel = gc_Rle16Lib.Load("\\Gfx\\ui\\common\\Panel.rpc", 2);
  ASSERT_TRUE(spark && panel);
  const uint16_t bg = MakeColor16(0, 0, 255);
  for (int frame = 0; frame < 6; ++frame) {
    ClearScreen(bg);
    gc_MpcLib.DrawDepth(spark, 400, 300, frame, 31, 0, 0);
    // Between the opaque core and the untouched screen lie blended edge pixels.
    const uint16_t* opaque = gc_MpcLib.Item(spark)->ShadeLevel(31);
    int blended = 0;
    for (uint16_t p : Block(400 + 8, 300 - 48 + 32, 48, 48))
      if (p != bg && std::find(opaque, opaque + 16, p) == opaque + 16) ++blended;
    EXPECT_GT(blended, 20) << frame;
  }
  ClearScreen(0xFFFF);
  gc_Rle16Lib.Draw(panel, 100, 100, 0);
  EXPECT_EQ(Px(100, 100), 0xFFFF);  // a cut corner
  EXPECT_EQ(Px(180, 101), MakeColor16(200, 190, 150));
  const uint16_t body = Px(180, 150);
  EXPECT_NE(body, 0xFFFF);
  EXPECT_GE(body & 0x1F, 15);  // half the white below shows through
}

TEST_F(SampleSpritesTest, TheCursorShapesAnimate) {
  // A cursor as the program starts with it: its animation timer has not fired yet (another
  // test's cursor may have run it on a later clock).
  gc_Mouse = TMouse();
  // The shapes come from the directories of the game paths.
  gc_GamePath.Load();
  ASSERT_EQ(gc_Mouse.Init(), 1);
  EXPECT_EQ(DebugLogText(), "");
  for (int shape = 0; shape < 4; ++shape) {
    gc_Mouse.m_wShape = static_cast<uint16_t>(shape);
    plat::SetTestTick(1000u * static_cast<uint32_t>(shape + 1));
    std::set<std::vector<uint16_t>> frames;
    for (int k = 0; k < 3; ++k) {
      ClearScreen(0);
      gc_Mouse.Draw();
      int32_t x, y;
      gc_Mouse.GetPos(&x, &y);
      EXPECT_GT(Changed().count, 40) << shape;
      frames.insert(Block(x, y, 24, 24));
      plat::SetTestTick(1000u * static_cast<uint32_t>(shape + 1) + 260u * (k + 1));
    }
    EXPECT_EQ(frames.size(), 2u) << shape;
  }
  plat::ClearTestTick();
  for (int i = 0; i < 4; ++i) gc_Mouse.SetShape(i, "");
  gc_Mouse.m_wShape = 0;
  // Back to a table without directories.
  SetRootPath(Root() + "\\game");
  gc_GamePath.Load();
}
