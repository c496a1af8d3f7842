// The goods screen: moving goods between cells, boxes and quick slots, the drop rules, use,
// purchases and repairs beside the shop, placing goods that arrive, and the boxes block of the
// goods file. After every move each bag item lies in exactly one place.
#include "screens/goods/goods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "tests/screens/goods/goods_root.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/player_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/map/map.h"

class GoodsTest : public GoodsScreensTest {};

TEST_F(GoodsTest, ADropPlacesExchangesOrRefusesByWhatLiesUnderIt) {
  // A 2 x 2 stone at (0, 0), potions at (3, 0) and (3, 1); a sword (1 x 3) is carried.
  struct Case {
    const char* name;
    int x, y;          // the cell the carried sword's corner is dropped on
    int carriedAfter;  // the kind carried afterwards, 0 nothing
    int placedAt;      // 1 when the sword lies at (x, y) afterwards
  };
  const Case cases[] = {
      {"free", 5, 0, 0, 1},
      {"one item in the way", 1, 1, kStone, 1},
      {"on the item's own cell", 0, 0, kStone, 1},
      {"two items", 3, 0, kSword, 0},
      {"outside", 5, 6, kSword, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_GuiGoods.ClearBoxes();
    gc_Player.m_Goods.ZeroAll();
    ResetMouse();
    Box(0).m_bHeld = 0;
    Lay(1, kStone, 0, 0);
    Lay(2, kPotion, 3, 0);
    Lay(3, kPotion, 3, 1);
    Lay(4, kSword, 5, 5);
    PressCell(Box(0), 5, 5);  // the sword lifted
    ASSERT_EQ(CarriedSlot(), 98);
    EXPECT_EQ(At(Box(0), 5, 5), 0);
    ExpectEachItemInOnePlace();
    PressCell(Box(0), c.x, c.y);
    ExpectEachItemInOnePlace();
    const int carriedKind = CarriedSlot() ? Bag(98).KindSlot : 0;
    EXPECT_EQ(carriedKind, c.carriedAfter);
    const int there = At(Box(0), c.x, c.y);
    EXPECT_EQ(there > 0 && Bag(there).KindSlot == kSword, c.placedAt == 1);
    if (c.carriedAfter) {
      EXPECT_EQ(gc_Mouse.m_nDragPic, gc_GoodsKindList.GetIcon(c.carriedAfter));
      EXPECT_EQ(gc_Mouse.m_pDragHeld, &Box(0).m_bHeld);
    }
  }
}

TEST_F(GoodsTest, AnExchangeWithAFullBagMovesNothing) {
  for (int slot = 1; slot <= 82; ++slot) Put(slot, kPotion);
  gc_Player.m_Goods.ZeroAll();
  Lay(1, kPotion, 0, 0);
  Lay(2, kPotion, 1, 0);
  for (int slot = 3; slot <= 82; ++slot) Put(slot, kPotion);  // the rest of the bag, in no box
  PressCell(Box(0), 0, 0);
  ASSERT_EQ(CarriedSlot(), 98);
  // Slot 1 is free again; fill it so that the carried potion has nowhere to go back to.
  Put(1, kPotion);
  codes.clear();
  PressCell(Box(0), 1, 0);
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(At(Box(0), 1, 0), 2);
  EXPECT_EQ(Seen(1000), 2);
  // On an empty cell the carried item stays carried with the bag full.
  PressCell(Box(0), 4, 4);
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(At(Box(0), 4, 4), 0);
}

TEST_F(GoodsTest, CharmsCountWhileTheyLieInABox) {
  Put(1, kCharm);
  EXPECT_EQ(gc_GuiGoods.PutItem(1), 1);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 110);
  PressCell(Box(0), 0, 0);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 100);
  PressCell(Box(0), 2, 2);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 110);
  // An exchange of two charms: the one put down counts, the one taken up no longer.
  Put(2, kCharm);
  gc_GuiGoods.PutItem(2);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 120);
  PressCell(Box(0), 2, 2);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 110);
  PressCell(Box(0), 0, 0);
  ExpectEachItemInOnePlace();
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 110);
  gc_GuiGoods.RemoveCarriedBonuses();
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 100);
}

TEST_F(GoodsTest, ARightClickUsesOnlyBoostsAndScripts) {
  struct Case {
    int kind;
    bool used;
  };
  const Case cases[] = {{kBoost, true}, {kScroll, true}, {kPotion, false}, {kSword, false}, {kCharm, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    gc_GuiGoods.ClearBoxes();
    Lay(5, c.kind, 2, 2);
    RightCell(Box(0), 2, 2);
    EXPECT_EQ(Bag(5).IsEmpty(), c.used);
    EXPECT_EQ(At(Box(0), 2, 2) == 0, c.used);
    gc_Player.m_Goods.ZeroAll();
  }
  // With the repair shape a right press only leaves it: the press (25) leaves the shape before
  // the box's right click (102) that it sent is read.
  for (int kind : {kBoost, kScroll}) {
    SCOPED_TRACE(kind);
    gc_GuiGoods.ClearBoxes();
    Lay(5, kind, 2, 2);
    gc_Mouse.m_wShape = 3;
    codes.clear();
    RightCell(Box(0), 2, 2);
    ASSERT_EQ(Seen(102), 1);
    EXPECT_EQ(gc_Mouse.m_wShape, 0);
    EXPECT_FALSE(Bag(5).IsEmpty());
    EXPECT_EQ(At(Box(0), 2, 2), 5);
    // The next right press uses it.
    RightCell(Box(0), 2, 2);
    EXPECT_TRUE(Bag(5).IsEmpty());
    gc_Player.m_Goods.ZeroAll();
  }
}

TEST_F(GoodsTest, ArrivingGoodsArePlacedOnceInTheVisibleBox) {
  gc_Player.m_sHorseIdx = 0;
  gc_Player.m_Horse[0].wId = 1;
  Put(1, kPotion);
  gc_MsgQueue.Post(0, 1005, 1);
  gc_MsgQueue.Post(0, 1005, 1);  // the pick-up's own message after it was placed
  Pump();
  ExpectEachItemInOnePlace();
  // The horse tab shown: the horse box takes it.
  gc_MsgQueue.Post(gc_GuiGoods.m_Horse.m_dwId, 701);
  Pump();
  EXPECT_TRUE(gc_GuiGoods.m_Horse.m_bChecked);
  Put(2, kPotion);
  EXPECT_EQ(gc_GuiGoods.PutItem(2), 1);
  EXPECT_EQ(At(Box(1), 0, 0), 2);
  // Both boxes hidden (the equipment beside the shop): the character box still takes it.
  Box(1).Hide();
  Put(3, kPotion);
  EXPECT_EQ(gc_GuiGoods.PutItem(3), 1);
  ExpectEachItemInOnePlace();
  EXPECT_EQ(At(Box(0), 1, 0), 3);
}

TEST_F(GoodsTest, TheHorseTabWithoutAHorseStaysUnchecked) {
  gc_MsgQueue.Post(gc_GuiGoods.m_Horse.m_dwId, 701);
  Pump();
  EXPECT_FALSE(gc_GuiGoods.m_Horse.m_bChecked);
  EXPECT_TRUE(gc_GuiGoods.m_Human.m_bChecked);
  EXPECT_TRUE(Box(0).m_bVisible);
  EXPECT_FALSE(Box(1).m_bVisible);
}

TEST_F(GoodsTest, ItemsThatFindNoPlaceOnTheGroundStayInTheirBox) {
  // No map around the player: every drop fails.
  Lay(1, kPotion, 0, 7);
  Lay(2, kStone, 2, 2);
  gc_GuiGoods.DropAllItems(0);
  gc_MsgQueue.Post(Box(0).m_dwId, 107, 1);
  Pump();
  ExpectEachItemInOnePlace();
  EXPECT_EQ(At(Box(0), 0, 7), 1);
  EXPECT_EQ(At(Box(0), 2, 2), 2);
}

TEST_F(GoodsTest, ALinkItemTakesGoodsOfItsTagIntoItsQuickSlot) {
  Lay(1, kPotion, 0, 0);
  Lay(2, kSword, 1, 0);
  PressCell(Box(0), 1, 0);  // the sword: not of the link's tag
  Click(gc_GuiGoods.m_Link[0]);
  Pump();
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_TRUE(Bag(83).IsEmpty());
  PressCell(Box(0), 1, 0);  // put back
  PressCell(Box(0), 0, 0);  // the potion
  Click(gc_GuiGoods.m_Link[0]);
  Pump();
  EXPECT_EQ(CarriedSlot(), 0);
  EXPECT_EQ(Bag(83).KindSlot, kPotion);
  EXPECT_EQ(gc_GuiGoods.m_Link[0].m_sItem, 83);
  ExpectEachItemInOnePlace();
}

TEST_F(GoodsTest, APurchaseFallsBackToTheOtherBoxAndCountsOnlyCopies) {
  // Carried from the shop's goods box, at 150 percent; a copy of a record the shop keeps
  // (AlwaysCanBuy, a kept slot) or the shop's own record.
  const uint32_t shopBox = gc_BuySell.m_GoodsBox.m_dwId;
  gc_BuySell.m_sBuyPercent = 150;
  // The character box full of potions.
  int slot = 1;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) Lay(slot++, kPotion, x, y);
  auto carryFromShop = [&] {
    TGoodsItem& held = Put(98, kArmour);
    held.Cost = 100;
    gc_Mouse.m_nDragPic = gc_GoodsKindList.GetIcon(kArmour);
    gc_Mouse.m_nDragSource = static_cast<int32_t>(shopBox);
    gc_Mouse.m_wDragItem = 98;
    gc_Mouse.m_wDragKind = 4;
  };
  struct Case {
    const char* name;
    bool horse;
    int copy;
    bool bought;
    int refs;  // the definition's references afterwards
  };
  const Case cases[] = {
      {"no room anywhere", false, 1, false, 1},
      {"into the horse's box, a copy", true, 1, true, 2},
      {"into the horse's box, the shop's own record", true, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box(1).Clear();
    gc_GoodsKindList.Edit(kArmour)->RefCount = 1;
    gc_Player.m_nMoney = 1000;
    gc_Player.m_sHorseIdx = c.horse ? 0 : -1;
    gc_Player.m_Horse[0].wId = 1;
    gc_BuySell.m_wKeptSlot = c.copy ? 1 : 0;
    carryFromShop();
    TMessage drop{Box(0).m_dwId, 101, 3, 1, 0};
    gc_GuiGoods.Dispatch(&drop);
    // Asked only when some box has room.
    EXPECT_EQ(gc_GuiYesNo.IsOpen(), c.horse);
    gc_GuiYesNo.Close();
    gc_MsgQueue.Post(0, 800, RequestId(kRequestGoodsBuy, 0));
    Pump();
    EXPECT_EQ(Bag(98).IsEmpty(), c.bought);
    EXPECT_EQ(gc_Player.m_nMoney, c.bought ? 850 : 1000);
    EXPECT_EQ(At(Box(1), 0, 0) != 0, c.bought);
    EXPECT_EQ(gc_GoodsKindList.Get(kArmour)->RefCount, c.refs);
    ExpectEachItemInOnePlace();
    for (int s = 49; s <= 82; ++s)
      if (!Bag(s).IsEmpty() && Bag(s).KindSlot == kArmour) Bag(s).Zero();
    Bag(98).Zero();
    gc_Mouse.m_nDragPic = 0;
  }
}

TEST_F(GoodsTest, OnlyItsOwnAnswersReachTheGoodsScreen) {
  Lay(1, kSword, 0, 0).Cost = 100;
  Bag(1).SolidityMax = 100;
  Bag(1).Solidity = 50;
  gc_Mouse.m_wShape = 3;
  PressCell(Box(0), 0, 0);  // asks to repair for 25
  ASSERT_EQ(g_PendingRepair.slot, 1);
  EXPECT_EQ(gc_GuiYesNo.m_dwRequestId, RequestId(kRequestGoodsRepair, 0));
  gc_GuiYesNo.Close();
  for (uint32_t foreign : {Box(0).m_dwId, RequestId(kRequestEquipRepair, 0), RequestId(kRequestGoodsRepair, 9)}) {
    gc_MsgQueue.Post(0, 800, foreign);
    Pump();
  }
  EXPECT_EQ(Bag(1).Solidity, 50);
  EXPECT_EQ(gc_Player.m_nMoney, 1000);
  gc_MsgQueue.Post(0, 800, RequestId(kRequestGoodsRepair, 0));
  Pump();
  EXPECT_EQ(Bag(1).Solidity, 100);
  EXPECT_EQ(gc_Player.m_nMoney, 975);
  EXPECT_EQ(g_PendingRepair.slot, 0);
  // A whole item costs nothing to repair: the shape goes back and nothing is asked.
  gc_Mouse.m_wShape = 3;
  PressCell(Box(0), 0, 0);
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  EXPECT_FALSE(gc_GuiYesNo.IsOpen());
  EXPECT_EQ(At(Box(0), 0, 0), 1);
}

TEST_F(GoodsTest, TheBoxesBlockGoesThroughTheGoodsFile) {
  Lay(1, kStone, 0, 0);
  Lay(2, kSword, 4, 1);
  Put(3, kPotion);
  gc_GuiGoods.PutItem(3);
  Box(0).SetRows(3);  // fewer rows later: the block keeps the usable cells of Init
  std::vector<uint8_t> block;
  gc_GuiGoods.SaveBoxes(block);
  ASSERT_GE(block.size(), 2u);
  EXPECT_EQ(block[0] | block[1] << 8, 48);
  Box(0).SetRows(5);
  gc_GuiGoods.ClearBoxes();
  ASSERT_EQ(gc_GuiGoods.LoadBoxes(block.data(), static_cast<uint32_t>(block.size())), 1);
  EXPECT_EQ(At(Box(0), 0, 0), 1);
  EXPECT_EQ(At(Box(0), 1, 1), 1);
  EXPECT_EQ(At(Box(0), 4, 3), 2);
  ExpectEachItemInOnePlace();
  // A crafted cell naming slot 250, or the equipment's 91, is refused; a cut block loads nothing.
  for (int crafted : {250, 91}) {
    std::vector<uint8_t> bad = block;
    const size_t cell = 2 + 2 + 14 * 20;  // cell 20 of the character box: (2, 3)
    bad[cell + 12] = static_cast<uint8_t>(crafted);
    bad[cell + 13] = 0;
    Put(91, kSword);
    ASSERT_EQ(gc_GuiGoods.LoadBoxes(bad.data(), static_cast<uint32_t>(bad.size())), 1);
    EXPECT_EQ(At(Box(0), 2, 3), 0) << crafted;
    ExpectEachItemInOnePlace();
    Bag(91).Zero();
  }
  EXPECT_EQ(gc_GuiGoods.LoadBoxes(block.data(), static_cast<uint32_t>(block.size() - 1)), 0);
  EXPECT_EQ(At(Box(0), 0, 0), 0);
}

TEST_F(GoodsTest, TheCellPitchIsKnownBeforeTheScreenIsBuilt) {
  GuiGoods fresh;
  int w = 0, h = 0;
  fresh.GetCellPitch(&w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
}

// The goods file written and read by the player, its boxes block through the goods screen:
// definitions from real goods files, so that the bag reads back.
TEST_F(GoodsTest, TheGoodsFileKeepsWhereEachItemLies) {
  ClearDefinitions();
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Sound", "\\sound").Key("Set", "\\ini");
  paths.Section("Sort").Key("Gui", "ui").Key("Goods", "Goods");
  Write("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::GoodsNameList names;
  for (int id : {1, 2}) {
    writers::GoodsDefinition d;
    d.name = testing_support::Cat("g", std::to_string(id));
    d.kind = id == 1 ? 9 : 11;
    d.image = testing_support::Cat("i", std::to_string(id), ".rpc");
    Write("ini/Goods/g" + std::to_string(id) + ".ini", writers::GoodsDefinitionIni(d));
    writers::RpcFile icon;
    icon.width = id == 1 ? 30 : 60;  // 1 x 1 and 2 x 2 cells of 32 pixels
    icon.height = icon.width;
    icon.frames.push_back(writers::RpcFrame(int(icon.width), int(icon.height),
                                            std::vector<writers::RpcPixel>(icon.width * icon.height, {31, 0x7BEF})));
    Write("Gfx/Goods/" + d.image, writers::BuildRpc(icon));
    names.files.emplace_back(id, testing_support::Cat("g", std::to_string(id), ".ini"));
  }
  Write("ini/Goods.ini", writers::GoodsNameListIni(names));
  Write("Save/Game/keep", "");  // the save directory
  gc_Player.m_Goods.ZeroAll();
  gc_GuiGoods.ClearBoxes();
  ASSERT_EQ(gc_Player.m_Goods.Add(2, 0, 0), 1);
  ASSERT_EQ(gc_Player.m_Goods.Add(1, 0, 0), 2);
  ASSERT_EQ(gc_GuiGoods.PutItem(1), 1);
  ASSERT_EQ(gc_GuiGoods.PutItem(2), 1);
  EXPECT_EQ(At(Box(0), 2, 0), 2);
  ASSERT_EQ(gc_Player.SaveGoodsFile("Goods.dat"), 1);
  gc_GuiGoods.ClearBoxes();
  ASSERT_EQ(gc_Player.LoadGoodsFile("Goods.dat"), 1);
  EXPECT_EQ(At(Box(0), 0, 0), 1);
  EXPECT_EQ(At(Box(0), 1, 1), 1);
  EXPECT_EQ(At(Box(0), 2, 0), 2);
  ExpectEachItemInOnePlace();

  // A file whose box names slot 250: that cell is refused, the rest of the file reads.
  writers::GoodsDat dat;
  writers::GoodsRecord potion;
  potion.kindSlot = 1;
  potion.slot = 1;
  dat.bag = {{1, potion}};
  dat.usableCells = 48;
  dat.boxes[0].assign(48, writers::BoxCell{});
  dat.boxes[0][0] = {0, 2, 2, 30, 30, 1, 1};
  dat.boxes[0][1] = {0, 34, 2, 30, 30, 1, 250};
  Write("Save/Game/Goods.dat", writers::GoodsDatBytes(dat));
  ASSERT_EQ(gc_Player.LoadGoodsFile("Goods.dat"), 1);
  EXPECT_EQ(At(Box(0), 0, 0), 1);
  EXPECT_EQ(At(Box(0), 1, 0), 0);
  ExpectEachItemInOnePlace();
  gc_Player.m_Goods.Clear();
}

TEST_F(GoodsTest, ACharmDroppedFromItsBoxNoLongerCounts) {
  ASSERT_EQ(Map.Init(), 1);
  ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
  Map.SetViewRect({0, 0, 800, 600});
  Map.SetCamera(0, 0);
  g_Npc[1].m_MapX = 6;
  g_Npc[1].m_MapY = 20;
  Put(1, kCharm);
  Put(2, kCharm);
  gc_GuiGoods.PutItem(1);
  gc_GuiGoods.PutItem(2);
  ASSERT_EQ(g_Npc[1].m_nLifeMax, 120);
  gc_MsgQueue.Post(Box(0).m_dwId, 107, 1);  // no longer fits
  Pump();
  EXPECT_TRUE(Bag(1).IsEmpty());
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 110);
  gc_GuiGoods.DropAllItems(0);
  EXPECT_TRUE(Bag(2).IsEmpty());
  EXPECT_EQ(g_Npc[1].m_nLifeMax, 100);
  ExpectEachItemInOnePlace();
  // A cell left by goods that went elsewhere is forgotten when picked, and nothing is carried.
  Lay(3, kPotion, 4, 4);
  Bag(3).Zero();
  PressCell(Box(0), 4, 4);
  EXPECT_EQ(At(Box(0), 4, 4), 0);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_EQ(Box(0).m_bHeld, 0u);
  Map.GetGoods().ZeroAll();
  Map.Free();
}
