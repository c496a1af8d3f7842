// The sample town's objects: they load from the map and the new game's object file without
// doubling, stand where the map draws them, block and hurt as their Kinds say, and sound.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/mpclib.h"
#include "tests/support/sample_root.h"
#include "tests/world/objects/objects_root.h"

namespace {

class SampleObjectsTest : public ObjectsRootTest {
 protected:
  void SetUp() override {
    ObjectsRootTest::SetUp();
    // The sample tree itself is the root: nothing here writes to it.
    ASSERT_NE(testing_support::UseSampleTreeAsRoot(), nullptr);
  }
  // The screen of the town's view drawn afresh.
  std::vector<uint16_t> DrawTown() {
    ClearScreen(0);
    Map.Draw();
    return Block(0, 0, W, H);
  }

  // The town and its objects, as a new game begins.
  void LoadTown() {
    ASSERT_EQ(Map.Load("town.map", 0), 1);
    ASSERT_EQ(gc_ObjSet.GetLiveCount(), 2);  // the map's fire and fountain
    SetDataDir("\\ini\\GameInit");
    gc_ObjSet.Load("town.obj", 1);
    ASSERT_EQ(gc_ObjSet.GetLiveCount(), 7) << DebugLogText();  // not doubled
  }
};

TEST_F(SampleObjectsTest, TheTownsObjectsStandWhereTheyBelongAndDraw) {
  LoadTown();

  struct Expect {
    const char* name;
    int kind, x, y, block;
    bool picture;
  } objects[] = {
      {"chest", 1, 25, 30, 0x60, true}, {"", 0, 26, 42, 0, true},          {"fire", 3, 26, 42, 0, false},
      {"", 0, 22, 50, 0, true},         {"fountain", 4, 22, 50, 0, false}, {"tree", 5, 27, 36, 0x40, true},
      {"spikes", 6, 23, 54, 0, true},
  };
  std::multiset<std::pair<std::string, int>> found;
  for (int i = 1; i < TObjSet::kSlots; ++i)
    if (const TObj* o = gc_ObjSet.GetLive(i)) found.insert({o->GetName(), o->GetKind()});
  for (const Expect& e : objects) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(found.count({e.name, e.kind}));
    EXPECT_EQ(Map.GetBlock(e.x, e.y), e.block);
  }
  const TObj& spikes = *gc_ObjSet.GetObj(gc_ObjSet.FindByName("spikes"));
  EXPECT_GT(spikes.GetDamage(), 0);

  // Each picture draws inside its own box on the screen, and only there.
  const std::vector<uint16_t> with = DrawTown();
  std::vector<Box> boxes;
  for (int i = 1; i < TObjSet::kSlots; ++i) {
    const TObj* o = gc_ObjSet.GetLive(i);
    if (!o || !o->GetRes().IsLoaded()) continue;
    const int image = o->GetRes().GetImage();
    int sx = o->GetMapX(), sy = o->GetMapY();
    Map.TileToScreen(sx, sy);
    const int w = gc_MpcLib.GetWidth(image), h = gc_MpcLib.GetHeight(image);
    Box b;
    b.left = sx - (w - 64) / 2;
    b.top = sy - h + 32;
    b.right = b.left + w - 1;
    b.bottom = b.top + h - 1;
    ASSERT_GE(b.left, 0);
    ASSERT_LE(b.right, W - 1);
    ASSERT_GE(b.top, 0);
    ASSERT_LE(b.bottom, H - 1);
    boxes.push_back(b);
  }
  ASSERT_EQ(boxes.size(), 5u);
  // The same view without the objects.
  gc_ObjSet.Clear();
  const std::vector<uint16_t> without = DrawTown();
  std::vector<int> changedIn(boxes.size(), 0);
  int outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (with[size_t(y) * W + x] == without[size_t(y) * W + x]) continue;
      bool in = false;
      for (size_t i = 0; i < boxes.size(); ++i)
        if (x >= boxes[i].left && x <= boxes[i].right && y >= boxes[i].top && y <= boxes[i].bottom) {
          ++changedIn[i];
          in = true;
        }
      outside += !in;
    }
  EXPECT_EQ(outside, 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int area = (boxes[i].right - boxes[i].left + 1) * (boxes[i].bottom - boxes[i].top + 1);
    EXPECT_GT(changedIn[i] * 4, area) << i;  // a quarter of its box at least
  }
}

TEST_F(SampleObjectsTest, TheFireCracklesTheFountainSplashesAndTheChestOpens) {
  LoadTown();
  uint32_t now = 10000;
  auto frame = [&] {
    plat::SetTestTick(now += 31);
    gc_ObjSet.Update();
  };
  // The fire lies right of the view's centre.
  const TObj& fire = *gc_ObjSet.GetObj(gc_ObjSet.FindByName("fire"));
  ASSERT_EQ(fire.GetKind(), TObj::kSound);
  ASSERT_GE(fire.GetVoice(), 0);
  frame();
  const Peaks crackle = Listen(22050);
  EXPECT_GT(crackle.right, 500);
  EXPECT_GT(crackle.right, 2 * crackle.left);

  const TObj& fountain = *gc_ObjSet.GetObj(gc_ObjSet.FindByName("fountain"));
  ASSERT_EQ(fountain.GetKind(), TObj::kAmbient);
  for (int i = 0; i < 20000 && fountain.GetVoice() < 0; ++i) frame();
  ASSERT_GE(fountain.GetVoice(), 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(fountain.GetSound(), fountain.GetVoice()), 1);

  TObj& chest = *gc_ObjSet.GetObj(gc_ObjSet.FindByName("chest"));
  ASSERT_GT(chest.GetRes().GetDirFrames(), 1);
  chest.SetAnimCommand(TObj::kAnimForward);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(chest.GetRes().GetFrame(), chest.GetRes().GetDirFrames() - 1);
  EXPECT_EQ(chest.GetAnimCommand(), TObj::kAnimNone);

  // Leaving the town stops every sound of it.
  Map.Clear();
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 0);
  const Peaks after = Listen();
  EXPECT_EQ(after.left + after.right, 0);
}

}  // namespace
