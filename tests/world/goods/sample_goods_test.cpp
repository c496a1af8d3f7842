// The sample tree's goods: every definition loads with its pictures, and its recipes smelt.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "tests/support/sample_root.h"
#include "tests/world/goods/goods_root.h"

class SampleGoodsTest : public GoodsRootTest {
 protected:
  void SetUp() override {
    GoodsRootTest::SetUp();
    // The sample tree itself is the root: nothing here writes to it.
    ASSERT_NE(testing_support::UseSampleTreeAsRoot(), nullptr);
    ClearDebugLog();
  }
};

TEST_F(SampleGoodsTest, EveryGoodsLoadsWithItsPictures) {
  TGoodsList bag;
  ASSERT_EQ(bag.Alloc(100), 1);
  std::set<int> kinds;
  for (int id = 1; id <= 16; ++id) {
    const int slot = bag.Add(id, 0, 0);
    ASSERT_NE(slot, 0) << id;
    const TGoodsKind* k = gc_GoodsKindList.Get(bag.Item(slot)->KindSlot);
    kinds.insert(k->Kind);
    EXPECT_STRNE(k->Name, "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E") << id;  // not the placeholder
    EXPECT_NE(k->Intro[0], 0) << id;
    EXPECT_NE(k->GroundImage, 0) << id;
    EXPECT_GE(gc_MpcLib.GetFrameCount(k->GroundImage), 1) << id;
    if (k->Kind != 13) {
      EXPECT_NE(k->Icon, 0) << id;
      EXPECT_GE(k->Width, 1);
      EXPECT_LE(k->Width * k->Height, 6) << id;
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16}));
  EXPECT_EQ(DebugLogText(), "");
  // The sword stands one cell wide and three high; the stones carry their element.
  EXPECT_EQ(gc_GoodsKindList.Get(bag.Item(1)->KindSlot)->Height, 3);
  EXPECT_EQ(bag.Item(14)->Specail, 0x02u);
  EXPECT_EQ(bag.Item(15)->Specail, 0x08u);
  // Gold comes from the name list; drops of level 2 are numbers 10 to 16.
  EXPECT_EQ(bag.GetKind(bag.AddSpecial(1)), 13);
  for (int i = 0; i < 50; ++i) {
    const int id = gc_GoodsKindList.PickRandomId(2, 1);
    EXPECT_GE(id, 10);
    EXPECT_LE(id, 16);
  }
  // The lying goods sparkle with Star.mpc.
  SetDataDir("\\Gfx\\Goods");
  const int star = gc_MpcLib.Load("Star.mpc");
  EXPECT_EQ(gc_MpcLib.GetDirFrames(star), 6);

  // Two potions make an elixir; an ice stone turns the sword blue.
  const int potions[] = {bag.Add(9, 0, 0), bag.Add(9, 0, 0)};
  ASSERT_EQ(TGoodsList::FindPrescription(bag.Items(), bag.Count(), potions, 2, 1), 1);
  EXPECT_EQ(bag.GetKind(potions[0]), 15);
  const int stone[] = {14};
  ASSERT_EQ(TGoodsList::Mix(bag.Items(), bag.Count(), stone, 1, 1, 1), 1);
  EXPECT_STREQ(bag.GetName(1), "\xB2\x4C\xC2\xC5\xAA\xBA" "\xAA\xF8\xBC\x43");  // 淺藍的長劍
  bag.Clear();
}
