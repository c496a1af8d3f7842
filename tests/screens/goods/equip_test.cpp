// The equipment screen: equipping and taking off through its boxes, the exchange with what is
// worn, arrows, the lock on changing equipment, repairs and purchases answered only to its own
// requests, and its two places.
#include "screens/goods/equip.h"

#include <gtest/gtest.h>

#include "tests/screens/goods/goods_root.h"

class EquipTest : public GoodsScreensTest {
 protected:
  // An item in bag slot 1 at (0, 0) of the character box, lifted by the cursor.
  TGoodsItem& Carry(int kindSlot) {
    Lay(1, kindSlot, 0, 0);
    PressCell(Box(0), 0, 0);
    EXPECT_EQ(CarriedSlot(), 98);
    return Bag(98);
  }
};

TEST_F(EquipTest, EquippingOverWornArmourLeavesOnlyTheNewBonuses) {
  Carry(kArmour).Defend = 5;
  PressCell(EquipBox(4), 0, 0);
  EXPECT_EQ(CarriedSlot(), 0);
  EXPECT_EQ(Bag(94).KindSlot, kArmour);
  EXPECT_EQ(At(EquipBox(4), 0, 0), 94);
  EXPECT_EQ(g_Npc[1].m_nDefend, 15);
  EXPECT_STREQ(gc_Equip.m_Info[4].m_szText, "15");
  // A second armour dropped on the worn one: they change places.
  TGoodsItem& second = Carry(kArmour);
  second.Defend = 8;
  PressCell(EquipBox(4), 1, 1);
  EXPECT_EQ(g_Npc[1].m_nDefend, 18);
  EXPECT_EQ(Bag(94).Defend, 8);
  ASSERT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(Bag(98).Defend, 5);
  EXPECT_EQ(gc_Mouse.m_nDragPic, gc_GoodsKindList.GetIcon(kArmour));
  EXPECT_EQ(gc_Mouse.m_pDragHeld, &EquipBox(4).m_bHeld);
  // Taken off: no armour bonus is left; back in the bag it lies in one place.
  PressCell(Box(0), 3, 3);
  PressCell(EquipBox(4), 0, 0);
  EXPECT_EQ(g_Npc[1].m_nDefend, 10);
  EXPECT_TRUE(Bag(94).IsEmpty());
  EXPECT_EQ(At(EquipBox(4), 0, 0), 0);
  PressCell(Box(0), 5, 5);
  ExpectEachItemInOnePlace();
}

TEST_F(EquipTest, WithChangesForbiddenNeitherPickNorDropChangesTheEquipment) {
  Carry(kArmour).Defend = 5;
  PressCell(EquipBox(4), 0, 0);
  ASSERT_EQ(Bag(94).KindSlot, kArmour);
  gc_Player.m_bCanChangeWeapon = 0;
  PressCell(EquipBox(4), 0, 0);  // pick
  EXPECT_EQ(CarriedSlot(), 0);
  EXPECT_EQ(Bag(94).KindSlot, kArmour);
  EXPECT_EQ(At(EquipBox(4), 0, 0), 94);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "m11");
  gc_GuiMessage.m_Label.m_szText[0] = 0;
  Carry(kArmour).Defend = 8;  // drop
  PressCell(EquipBox(4), 0, 0);
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(Bag(94).Defend, 5);
  EXPECT_EQ(g_Npc[1].m_nDefend, 15);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "m11");
}

TEST_F(EquipTest, ArrowsMergeWithTheSameArrowsAndChangePlacesWithOthers) {
  TGoodsItem& worn = Put(97, kArrows);
  worn.Defend = 20, worn.Cost = 200;
  gc_Player.m_nArrowNum = 20;
  gc_Equip.LoadEquipment();
  EXPECT_EQ(At(EquipBox(7), 0, 0), 97);
  TGoodsItem& more = Carry(kArrows);
  more.Defend = 10, more.Cost = 100;
  PressCell(EquipBox(7), 0, 0);
  EXPECT_EQ(CarriedSlot(), 0);
  EXPECT_EQ(Bag(97).Defend, 30);
  EXPECT_EQ(gc_Player.m_nArrowNum, 30);
  ExpectEachItemInOnePlace();
  TGoodsItem& frost = Carry(kArrows);
  frost.Defend = 5, frost.Specail = 0x02;
  PressCell(EquipBox(7), 0, 0);
  EXPECT_EQ(Bag(97).Specail, 0x02u);
  ASSERT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(Bag(98).Defend, 30);
  // The arrow box always works on slot 97: taking the arrows off leaves it empty.
  PressCell(Box(0), 4, 4);
  PressCell(EquipBox(7), 0, 0);
  EXPECT_TRUE(Bag(97).IsEmpty());
  EXPECT_EQ(Bag(98).Specail, 0x02u);
}

TEST_F(EquipTest, OnlyItsOwnRequestsAreAnswered) {
  TGoodsItem& armour = Put(94, kArmour);
  armour.Solidity = 50, armour.SolidityMax = 100, armour.Cost = 100;
  gc_Equip.LoadEquipment();
  gc_Mouse.m_wShape = 3;
  PressCell(EquipBox(4), 0, 0);
  ASSERT_TRUE(gc_GuiYesNo.IsOpen());
  EXPECT_EQ(gc_GuiYesNo.m_dwRequestId, RequestId(kRequestEquipRepair, 3));
  EXPECT_STREQ(gc_GuiYesNo.m_Label.m_szText, "25 m21");
  gc_GuiYesNo.Close();
  // Another screen's request, another box's, a control id and box indexes outside 0..6.
  for (uint32_t foreign : {RequestId(kRequestGoodsRepair, 3), RequestId(kRequestEquipRepair, 2), uint32_t{3},
                           EquipBox(4).m_dwId, RequestId(kRequestEquipBuy, 7), RequestId(kRequestEquipBuy, 200)}) {
    Put(98, kArmour);
    gc_MsgQueue.Post(0, 800, foreign);
    Pump();
    EXPECT_EQ(armour.Solidity, 50) << foreign;
    EXPECT_EQ(gc_Player.m_nMoney, 1000);
    EXPECT_FALSE(Bag(98).IsEmpty()) << foreign;
  }
  Bag(98).Zero();
  gc_MsgQueue.Post(0, 800, RequestId(kRequestEquipRepair, 3));
  Pump();
  EXPECT_EQ(armour.Solidity, 100);
  EXPECT_EQ(gc_Player.m_nMoney, 975);
  EXPECT_EQ(g_PendingRepair.slot, 0);
}

TEST_F(EquipTest, APurchaseDroppedOnAnEquipmentBoxIsAskedAndEquipped) {
  const uint32_t shopBox = gc_BuySell.m_GoodsBox.m_dwId;  // carried from the shop's goods box
  gc_BuySell.m_wKeptSlot = 1;                             // a copy of a record the shop keeps
  TGoodsItem& held = Put(98, kArmour);
  held.Cost = 300, held.Defend = 4;
  gc_Mouse.m_nDragPic = gc_GoodsKindList.GetIcon(kArmour);
  gc_Mouse.m_nDragSource = static_cast<int32_t>(shopBox);
  gc_Mouse.m_wDragItem = 98;
  gc_Mouse.m_wDragKind = 4;
  gc_Player.m_nMoney = 200;
  TMessage drop{EquipBox(4).m_dwId, 101, 0, 0, 0};
  gc_Equip.Dispatch(&drop);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "m14");  // too little money
  EXPECT_FALSE(gc_GuiYesNo.IsOpen());
  gc_Player.m_nMoney = 1000;
  gc_Equip.Dispatch(&drop);
  ASSERT_TRUE(gc_GuiYesNo.IsOpen());
  EXPECT_EQ(gc_GuiYesNo.m_dwRequestId, RequestId(kRequestEquipBuy, 3));
  gc_GuiYesNo.Close();
  gc_MsgQueue.Post(0, 800, RequestId(kRequestEquipBuy, 3));
  Pump();
  EXPECT_EQ(Bag(94).Defend, 4);
  EXPECT_EQ(g_Npc[1].m_nDefend, 14);
  EXPECT_EQ(gc_Player.m_nMoney, 700);
  EXPECT_TRUE(Bag(98).IsEmpty());
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_EQ(gc_GoodsKindList.Get(kArmour)->RefCount, 101);  // a copy of the shop's record
}

TEST_F(EquipTest, OpeningKeepsItsPlaceAndTheTabsSwitchScreens) {
  EXPECT_EQ(gc_Equip.Open(), 0);
  EXPECT_EQ(gc_Equip.OpenBeside(), 0);
  EXPECT_EQ(gc_Equip.m_Window.m_rcScreen.left, 0);
  gc_Equip.Close();
  ASSERT_EQ(gc_Equip.OpenBeside(), 1);
  EXPECT_EQ(gc_Equip.m_Window.m_rcScreen.left, 400);
  EXPECT_EQ(gc_Equip.m_Window.m_rcScreen.top, 10);
  EXPECT_FALSE(gc_Equip.m_Tabs.m_Human.m_bVisible);
  gc_Equip.Close();
  // Horse: the horse screen opens and this one closes; Human brings it back.
  struct HorseScreen : GuiPanel {
  } horse;
  g_PanelSlots[GuiPanels::kHorseEquip] = &horse;
  gc_Equip.Open();
  gc_MsgQueue.Post(gc_Equip.m_Tabs.m_Horse.m_dwId, 701);
  Pump();
  EXPECT_FALSE(gc_Equip.IsOpen());
  EXPECT_TRUE(horse.IsOpen());
  gc_Equip.m_bOpen = 1;  // as the horse screen's own Human tab reopens it
  gc_MsgQueue.Post(gc_Equip.m_Tabs.m_Human.m_dwId, 701);
  Pump();
  EXPECT_TRUE(gc_Equip.IsOpen());
  EXPECT_FALSE(horse.IsOpen());
  EXPECT_TRUE(gc_Equip.m_Tabs.m_Human.m_bChecked);
  EXPECT_FALSE(gc_Equip.m_Tabs.m_Horse.m_bChecked);
}

// The place beside another panel comes from Window.ini's Left1 and Top1, held to 16 bits as the
// window's own rectangle is: numbers at the ends of int place the screen without a sum overflowing.
TEST_F(EquipTest, ThePlaceBesideIsHeldTo16Bits) {
  writers::IniText window;
  window.Section("Init");
  writers::LayoutKeys(window, writers::WindowIni{.rect = {0, 0, 400, 600}});
  window.Key("Left1", "2147483647").Key("Top1", "-2147483648");
  ScreenFile("Equip", "Window.ini", window.Text());
  gc_Equip.Close();
  gc_Equip.Init();
  ASSERT_EQ(gc_Equip.OpenBeside(), 1);
  EXPECT_EQ(gc_Equip.m_Window.m_nLeft, 32767);
  EXPECT_EQ(gc_Equip.m_Window.m_nTop, -32768);
  gc_Equip.Close();
}

TEST_F(EquipTest, AThrowThatFindsNoTileKeepsTheItemCarried) {
  Carry(kPotion);
  Click(gc_Equip.m_ThrowBox);
  Pump();
  EXPECT_EQ(CarriedSlot(), 98);
  ExpectEachItemInOnePlace();
}

TEST_F(EquipTest, TheShopEquipsARecordOnlyIntoAnEmptyBox) {
  TGoodsItem record;
  record.Zero();
  record.KindSlot = kArmour;
  record.Slot = 5;
  record.Defend = 6;
  EXPECT_EQ(gc_Equip.EquipRecord(&record, 4), 1);
  EXPECT_EQ(Bag(94).Defend, 6);
  EXPECT_EQ(Bag(94).Slot, 94);
  EXPECT_EQ(At(EquipBox(4), 0, 0), 94);
  EXPECT_EQ(g_Npc[1].m_nDefend, 16);
  EXPECT_TRUE(Bag(98).IsEmpty());
  // The box is taken now; a box of another style, or a record without definition, neither.
  record.Defend = 9;
  EXPECT_EQ(gc_Equip.EquipRecord(&record, 4), 0);
  EXPECT_EQ(gc_Equip.EquipRecord(&record, 5), 0);
  record.KindSlot = 60;
  EXPECT_EQ(gc_Equip.EquipRecord(&record, 4), 0);
  EXPECT_EQ(Bag(94).Defend, 6);
  EXPECT_EQ(g_Npc[1].m_nDefend, 16);
  EXPECT_TRUE(Bag(98).IsEmpty());
}
