// Smelting: what the contents cost as an upgrade or a recipe, too little money, the preview's
// references, and the contents put on the ground when the screen closes.
#include "screens/shops/smelt.h"

#include <gtest/gtest.h>

#include "characters/npc/npcset.h"
#include "screens/system/systemscreens.h"
#include "tests/screens/goods/goods_root.h"
#include "tools/writers/goods_writer.h"
#include "world/map/map.h"

namespace {

class SmeltTest : public GoodsScreensTest {
 protected:
  void SetUp() override {
    GoodsScreensTest::SetUp();
    ASSERT_EQ(Map.Init(), 1);
    ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
    g_Npc[1].Init(1);  // the map's start cleared the records
    g_Npc[1].m_MapX = 6, g_Npc[1].m_MapY = 10;
    ScreenLayout("Smelt", "Window.ini", writers::WindowIni{.rect = {0, 0, 400, 600}});
    ScreenLayout("Smelt", "GoodsBox.ini", Grid(20, 40, 8, 6));
    ScreenLayout("Smelt", "MixTip.ini", writers::ImageIni{.rect = {300, 300, 40, 40}, .style = 1});
    ScreenLayout("Smelt", "MixGold.ini", writers::LabelIni{.rect = {300, 350, 80, 16}});
    ScreenLayout("Smelt", "SmeltBtn.ini", writers::TrackBtnIni{.rect = {300, 400, 80, 20}});
    // Recipes: the sword and three stones make a potion; a sword and an armour one too, and so
    // do two stones.
    Write("ini/Mix/Prescription.ini", writers::PrescriptionIni({{{kSword, kStone, kStone, kStone}, kPotion},
                                                                {{kSword, kArmour}, kPotion},
                                                                {{kStone, kStone}, kPotion}}));
    writers::GoodsDefinition potion;
    potion.name = "potion";
    potion.kind = 9;
    // <Set>\<Goods>, the fixture's game paths naming no Goods folder.
    Write("ini/g6.ini", writers::GoodsDefinitionIni(potion));
    gc_GuiSmelt.Init();
    gc_GuiSmelt.Open();
    GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
    gc_Player.m_nMoney = 1000;
  }
  void TearDown() override {
    gc_GuiSmelt.PurgeImages();
    gc_GuiSmelt.m_bOpen = 0;
    Map.GetGoods().ZeroAll();
    gc_NpcSet.FreeAll();
    Map.Free();
    GoodsScreensTest::TearDown();
  }
  // An item of a definition in smelt-list slot, placed at (x, y) of the box, with its reference.
  TGoodsItem& Lay(int slot, int kindSlot, int x, int y, uint32_t specail = 0) {
    TGoodsItem& it = *gc_GuiSmelt.m_List.Item(slot);
    it.Zero();
    it.KindSlot = static_cast<uint16_t>(kindSlot);
    it.Slot = static_cast<uint16_t>(slot);
    it.FretPercent = 10;
    it.Specail = specail;
    gc_GoodsKindList.AddRef(kindSlot);
    EXPECT_EQ(gc_GuiSmelt.m_GoodsBox.PlaceItem(x, y, &it), 1);
    return it;
  }
  // A sword with an ice stone and two fire stones.
  void SwordAndStones(uint32_t swordElement) {
    Lay(1, kSword, 0, 0, swordElement);
    Lay(2, kStone, 1, 0, kSpecailIce);
    Lay(3, kStone, 3, 0, kSpecailFire);
    Lay(4, kStone, 5, 0, kSpecailFire);
  }
  static int Refs(int kindSlot) { return gc_GoodsKindList.Edit(kindSlot)->RefCount - 100; }
  static int Items() {
    int n = 0;
    for (int s = 1; s < gc_GuiSmelt.m_List.Count(); ++s) n += !gc_GuiSmelt.m_List.Item(s)->IsEmpty();
    return n;
  }
  const char* MixGold() const { return gc_GuiSmelt.m_MixGold.m_szText; }
};

TEST_F(SmeltTest, AnUpgradeCostsAHundredAStoneAndOneMore) {
  SwordAndStones(0);
  gc_GuiSmelt.Preview();
  EXPECT_STREQ(MixGold(), "400");
  EXPECT_EQ(gc_GuiSmelt.m_Preview.KindSlot, kSword);
  EXPECT_EQ(Items(), 4);  // the preview consumes nothing

  // Too little money: message text 14, nothing consumed, and no recipe is tried.
  gc_Player.m_nMoney = 399;
  EXPECT_EQ(gc_GuiSmelt.Smelt(), 0);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "m14");
  EXPECT_EQ(Items(), 4);
  EXPECT_EQ(gc_Player.m_nMoney, 399);

  gc_Player.m_nMoney = 400;
  EXPECT_EQ(gc_GuiSmelt.Smelt(), 1);
  EXPECT_EQ(gc_Player.m_nMoney, 0);
  EXPECT_EQ(Items(), 1);
  EXPECT_NE(gc_GuiSmelt.m_List.Item(1)->Specail & kSpecailPoison, 0u);
  EXPECT_EQ(Refs(kStone), 0);
  EXPECT_STREQ(MixGold(), "0");
}

TEST_F(SmeltTest, WithoutAnUpgradeTheContentsTryARecipe) {
  struct Case {
    const char* name;
    bool armour;  // a second piece of equipment: the upgrade is skipped
    const char* price;
  };
  for (const Case& c : {Case{"the sword's ice bars the poison", false, "400"}, Case{"two pieces", true, "200"}}) {
    SCOPED_TRACE(c.name);
    if (c.armour) {
      Lay(1, kSword, 0, 0);
      Lay(2, kArmour, 1, 0);
    } else {
      SwordAndStones(kSpecailIce);
    }
    const int before = Refs(kPotion);
    gc_GuiSmelt.Preview();
    EXPECT_STREQ(MixGold(), c.price);
    EXPECT_EQ(gc_GuiSmelt.m_Preview.KindSlot, kPotion);
    // The preview's result holds one reference while shown, and gives it back.
    EXPECT_EQ(Refs(kPotion), before + 1);
    EXPECT_EQ(gc_GuiSmelt.Smelt(), 1);
    EXPECT_EQ(Refs(kPotion), before + 1);  // the made potion's own
    EXPECT_EQ(Items(), 1);
    EXPECT_EQ(gc_GuiSmelt.m_List.Item(1)->KindSlot, kPotion);
    EXPECT_EQ(Refs(kSword), 0);
    gc_GuiSmelt.m_List.Clear();
    gc_GuiSmelt.RebuildBox();
    EXPECT_EQ(Refs(kPotion), before);
  }
  EXPECT_EQ(gc_Player.m_nMoney, 1000 - 400 - 200);
}

// Stones alone have the upgrade's shape: its price, (stones + 1) x 100, must be there before a
// recipe is tried. The smelt button pressed through the hub.
TEST_F(SmeltTest, StonesAloneNeedTheUpgradesMoneyFirst) {
  Lay(1, kStone, 0, 0, kSpecailIce);
  Lay(2, kStone, 2, 0, kSpecailFire);
  struct Case {
    int32_t money;
    bool smelted;
    int32_t left;
  };
  for (const Case& c : {Case{299, false, 299}, Case{300, true, 100}}) {
    SCOPED_TRACE(c.money);
    gc_Player.m_nMoney = c.money;
    gc_GuiMessage.m_Label.m_szText[0] = 0;
    Click(gc_GuiSmelt.m_SmeltBtn);
    Pump();
    EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, c.smelted ? "" : "m14");
    EXPECT_EQ(gc_Player.m_nMoney, c.left);
    EXPECT_EQ(Items(), c.smelted ? 1 : 2);
  }
  EXPECT_EQ(gc_GuiSmelt.m_List.Item(1)->KindSlot, kPotion);
}

TEST_F(SmeltTest, ClosingPutsEveryItemOnTheGround) {
  SwordAndStones(0);
  // An item of the list that the box does not show goes to the ground too.
  TGoodsItem& loose = *gc_GuiSmelt.m_List.Item(9);
  loose.Zero();
  loose.KindSlot = kArmour, loose.Slot = 9;
  gc_GoodsKindList.AddRef(kArmour);
  gc_GuiSmelt.Preview();
  EXPECT_EQ(gc_GuiSmelt.Close(), 1);
  EXPECT_EQ(Items(), 0);
  int onMap = 0;
  for (int s = 1; s < Map.GetGoods().Count(); ++s) onMap += !Map.GetGoods().Item(s)->IsEmpty();
  EXPECT_EQ(onMap, 5);
  EXPECT_EQ(Refs(kStone), 3);  // their references went with them
  EXPECT_EQ(gc_GuiSmelt.Close(), 0);
}

// The ways out of the smelting screen, through the hub as the player takes them: Escape, and the
// tab bar's Restore. What lies in the box goes to the ground; where no tile takes it, into the
// bag and the goods screen's box, never lost.
TEST_F(SmeltTest, LeavingPutsTheBoxOnTheGroundOrInTheBag) {
  ScreenLayout("system", "Window.ini", writers::WindowIni{.rect = {0, 0, 800, 30}});
  ScreenLayout("system", "Restore.ini", writers::TrackBtnIni{.rect = {700, 4, 60, 20}});
  gc_GuiSystem.Init();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  const TPoint restore{730, 14};
  struct Case {
    const char* name;
    bool escape;   // else Restore
    bool blocked;  // no tile of the map takes goods
  };
  for (const Case& c : {Case{"Escape", true, false}, Case{"Restore", false, false},
                        Case{"Escape, no ground", true, true}, Case{"Restore, no ground", false, true}}) {
    SCOPED_TRACE(c.name);
    for (int y = 0; y < Map.GetHeight(); ++y)
      for (int x = 0; x < Map.GetWidth(); ++x) Map.GetTile(x, y)->byFlags = c.blocked ? kTileNoWalk : 0;
    GameState = PrevGameState = GS_PANEL;
    GuiPanels::OpenSmelt();
    ASSERT_TRUE(gc_GuiSmelt.IsOpen());
    ASSERT_TRUE(gc_GuiGoods.IsOpen());
    const int stones = Refs(kStone);
    SwordAndStones(0);
    gc_GuiSmelt.Preview();
    if (c.escape) {
      Post(0, 12, 1);
    } else {
      Post(0, 22, restore.x, restore.y);
      Post(0, 21, restore.x, restore.y);
    }
    Pump();
    EXPECT_FALSE(gc_GuiSmelt.IsOpen());
    EXPECT_FALSE(gc_GuiGoods.IsOpen());
    EXPECT_EQ(GameState, GS_PLAY);
    EXPECT_EQ(Items(), 0);
    int onMap = 0;
    for (int s = 1; s < Map.GetGoods().Count(); ++s) onMap += !Map.GetGoods().Item(s)->IsEmpty();
    int inBag = 0;
    for (int s = 1; s <= 82; ++s) inBag += !Bag(s).IsEmpty();
    EXPECT_EQ(onMap, c.blocked ? 0 : 4);
    EXPECT_EQ(inBag, c.blocked ? 4 : 0);
    ExpectEachItemInOnePlace();           // each one the bag took lies in the goods screen's box
    EXPECT_EQ(Refs(kStone), stones + 3);  // their references went with them
    Map.ClearGoods();
    gc_GuiGoods.ClearBoxes();
    gc_Player.m_Goods.ZeroAll();
  }
}

TEST_F(SmeltTest, AnItemLiftedFromTheBoxComesBackWhenTheDragIsCancelled) {
  Lay(1, kSword, 0, 0);
  Lay(2, kStone, 1, 0, kSpecailIce);
  const int swords = Refs(kSword);
  PressCell(gc_GuiSmelt.m_GoodsBox, 0, 0);
  ASSERT_EQ(CarriedSlot(), 98);
  ASSERT_EQ(Items(), 1);
  // The hub's end of the drag.
  gc_MsgQueue.Post(0, 105);
  Pump();
  EXPECT_TRUE(Bag(98).IsEmpty());
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(gc_GuiSmelt.m_List.Item(1)->KindSlot, kSword);
  EXPECT_EQ(At(gc_GuiSmelt.m_GoodsBox, 0, 0), 1);
  EXPECT_EQ(Refs(kSword), swords);
  // The next lift carries the stone alone; the sword stays in the box.
  PressCell(gc_GuiSmelt.m_GoodsBox, 1, 0);
  EXPECT_EQ(CarriedSlot(), 98);
  EXPECT_EQ(Bag(98).KindSlot, kStone);
  EXPECT_EQ(gc_GuiSmelt.m_List.Item(1)->KindSlot, kSword);
  EXPECT_EQ(Items(), 1);
  gc_MsgQueue.Post(0, 105);
  Pump();
  EXPECT_EQ(Items(), 2);
}

}  // namespace
