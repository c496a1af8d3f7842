// A drag that ends without a place for the item, by each way the hub and the HUD cancel one:
// the item goes back where it came from (its bag slot and cells, its equipment slot, its quick
// slot), the held slot is empty again and the next pick carries only its own item. When nothing
// takes it back, it stays carried.
#include <gtest/gtest.h>

#include <string>

#include "screens/hud/hud.h"
#include "tests/screens/goods/goods_root.h"

namespace {

class CarriedTest : public GoodsScreensTest {
 protected:
  enum Way { kCloseAll, kHubDragEnd, kHudDragEnd, kReleaseOverTheWorld };
  static constexpr Way kWays[] = {kCloseAll, kHubDragEnd, kHudDragEnd, kReleaseOverTheWorld};
  static const char* Name(Way w) {
    const char* const names[] = {"the hub closes every panel", "the hub's 105", "the HUD's 105",
                                 "a release over the world where no tile takes it"};
    return names[w];
  }

  void SetUp() override {
    GoodsScreensTest::SetUp();
    gc_Player.m_bCanInput = 1;
  }
  void TearDown() override {
    gc_Player.m_bCanInput = 0;
    GoodsScreensTest::TearDown();
  }
  // The drag cancelled, through the hub or the HUD as the play and panel states hand them the
  // messages (the screens are opened again after the hub closed them). There is no map here, so
  // no tile takes a dropped item.
  void Cancel(Way way) {
    switch (way) {
      case kCloseAll:
        GuiPanels::CloseAll();
        gc_GuiGoods.Open();
        gc_Equip.Open();
        break;
      case kHubDragEnd:
        gc_MsgQueue.Post(0, 105);
        Pump();
        break;
      case kHudDragEnd:
      case kReleaseOverTheWorld: {
        TMessage m = way == kHudDragEnd ? TMessage{0, 105, 0, 0, 0} : TMessage{0, 21, 300, 200, 0};
        GuiHud::Dispatch(&m);
        break;
      }
    }
  }
  void ExpectNothingCarried() {
    EXPECT_TRUE(Bag(98).IsEmpty());
    EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
    EXPECT_FALSE(ItemCarried());
  }
};

TEST_F(CarriedTest, ABagItemGoesBackToItsSlotAndCells) {
  for (Way way : kWays) {
    SCOPED_TRACE(Name(way));
    gc_GuiGoods.ClearBoxes();
    gc_Player.m_Goods.ZeroAll();
    Lay(1, kPotion, 0, 0);
    Lay(2, kPotion, 1, 0);
    Lay(5, kSword, 3, 2);
    PressCell(Box(0), 3, 3);  // the sword's middle cell
    ASSERT_EQ(CarriedSlot(), 98);
    ASSERT_TRUE(Bag(5).IsEmpty());
    // Slot 5's cells are free meanwhile, and slot 3 is the bag's first free one.
    Cancel(way);
    ExpectNothingCarried();
    EXPECT_EQ(Bag(5).KindSlot, kSword);
    EXPECT_EQ(Bag(5).Slot, 5);
    EXPECT_EQ(At(Box(0), 3, 2), 5);
    EXPECT_EQ(At(Box(0), 3, 4), 5);
    ExpectEachItemInOnePlace();
    // The next pick carries its own item and leaves the sword where it lies.
    PressCell(Box(0), 1, 0);
    EXPECT_EQ(CarriedSlot(), 98);
    EXPECT_EQ(Bag(98).KindSlot, kPotion);
    EXPECT_EQ(Bag(5).KindSlot, kSword);
    Cancel(kCloseAll);
    ExpectEachItemInOnePlace();
  }
}

TEST_F(CarriedTest, ACharmGoesBackWithItsBonuses) {
  Lay(4, kCharm, 2, 2);
  gc_Player.AddEquipStats(&Bag(4));
  const int32_t lifeMax = g_Npc[1].m_nLifeMax;
  PressCell(Box(0), 2, 2);
  ASSERT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, lifeMax - 10);
  Cancel(kCloseAll);
  ExpectNothingCarried();
  EXPECT_EQ(At(Box(0), 2, 2), 4);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, lifeMax);
}

TEST_F(CarriedTest, ThePieceTakenOffIsWornAgain) {
  for (Way way : kWays) {
    SCOPED_TRACE(Name(way));
    TGoodsItem armour{};
    armour.KindSlot = kArmour;
    armour.Slot = 1;
    armour.Defend = 5;
    ASSERT_EQ(gc_Equip.EquipRecord(&armour, 4), 1);
    ASSERT_EQ(g_Npc[1].m_nDefend, 15);
    PressCell(EquipBox(4), 0, 0);
    ASSERT_EQ(CarriedSlot(), 98);
    ASSERT_EQ(g_Npc[1].m_nDefend, 10);
    Cancel(way);
    ExpectNothingCarried();
    EXPECT_EQ(Bag(94).KindSlot, kArmour);
    EXPECT_EQ(At(EquipBox(4), 0, 0), 94);
    EXPECT_EQ(g_Npc[1].m_nDefend, 15);
    EXPECT_STREQ(gc_Equip.m_Info[4].m_szText, "15");
    // Taken off for good for the next way.
    PressCell(EquipBox(4), 0, 0);
    PressCell(Box(0), 0, 0);
    ASSERT_EQ(CarriedSlot(), 0);
    gc_GuiGoods.ClearBoxes();
    gc_Player.m_Goods.ZeroAll();
  }
}

TEST_F(CarriedTest, AQuickSlotsItemGoesBackToItsSlot) {
  for (Way way : kWays) {
    SCOPED_TRACE(Name(way));
    Put(84, kPotion);
    gc_GuiGoods.RefreshQuickSlots();
    Click(gc_GuiGoods.m_Link[1]);
    Pump();
    ASSERT_EQ(CarriedSlot(), 98);
    ASSERT_TRUE(Bag(84).IsEmpty());
    ASSERT_EQ(gc_GuiGoods.m_Link[1].m_sItem, 0);
    Cancel(way);
    ExpectNothingCarried();
    EXPECT_EQ(Bag(84).KindSlot, kPotion);
    EXPECT_EQ(gc_GuiGoods.m_Link[1].m_sItem, 84);
    EXPECT_EQ(gc_GuiGoods.m_Link[1].m_nImage, gc_GoodsKindList.GetIcon(kPotion));
    ExpectEachItemInOnePlace();
    Bag(84).Zero();
  }
}

TEST_F(CarriedTest, WithNoPlaceToGoBackToTheItemStaysCarried) {
  Lay(1, kSword, 0, 0);
  PressCell(Box(0), 0, 0);
  ASSERT_EQ(CarriedSlot(), 98);
  // Its cells, and every other cell of the character box, taken meanwhile; no horse.
  for (int y = 0, slot = 10; y < 8; ++y)
    for (int x = 0; x < 6; ++x) Lay(slot++, kPotion, x, y);
  for (Way way : kWays) {
    SCOPED_TRACE(Name(way));
    Cancel(way);
    EXPECT_EQ(CarriedSlot(), 98);
    EXPECT_EQ(Bag(98).KindSlot, kSword);
    EXPECT_TRUE(Bag(1).IsEmpty());
  }
  // Room again: it is placed.
  Bag(10).Zero();
  Box(0).RemoveItem(10);
  Bag(16).Zero();
  Box(0).RemoveItem(16);
  Bag(22).Zero();
  Box(0).RemoveItem(22);
  Cancel(kCloseAll);
  ExpectNothingCarried();
  EXPECT_EQ(Bag(1).KindSlot, kSword);
  EXPECT_EQ(At(Box(0), 0, 0), 1);
  ExpectEachItemInOnePlace();
}

}  // namespace
