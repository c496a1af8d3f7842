// The bottom bar: the weapon choice (a refused choice flips back), the quick slots' drag and
// swap, the weapon's magic keys, the hit test and the tips.
#include "screens/hud/bottom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/hud.h"
#include "tests/screens/hud/hud_root.h"

namespace {

class BottomTest : public HudRootTest {
 protected:
  void SetUp() override {
    HudRootTest::SetUp();
    OpenBottom();
  }
  GuiBottom& bar = gc_GuiBottom;
};

TEST_F(BottomTest, AWeaponChoiceTakesPlaceOnlyWhenAllowedAndAccepted) {
  struct Case {
    const char* name;
    uint32_t canChange;
    bool bowInBag;
    bool byKey;
    int weapon;  // the weapon afterwards
    uint32_t bow, sword;
  };
  const Case cases[] = {
      {"forbidden, key A", 0, true, true, 1, 0, 1},
      {"forbidden, click on the bow", 0, true, false, 1, 0, 1},
      {"allowed, key A", 1, true, true, 3, 1, 0},
      {"allowed, click on the bow", 1, true, false, 3, 1, 0},
      {"no bow to change to, click on the bow", 1, false, false, 1, 0, 1},
  };
  PutGoods(91, 5, 0);  // the sword
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_Player.m_sWeapon = 1;
    gc_Player.m_bCanChangeWeapon = c.canChange;
    bar.SetWeapon(0);
    bar.SetWeapon(1);
    gc_Player.m_Goods.Item(93)->KindSlot = c.bowInBag ? 6 : 0;
    if (c.byKey) {
      Feed(bar, 12, 30, 0);
    } else {
      const TPoint p = Centre(bar.m_BtnBow);
      Feed(bar, 22, p.x, p.y);
    }
    EXPECT_EQ(gc_Player.m_sWeapon, c.weapon);
    EXPECT_EQ(bar.m_BtnBow.m_bChecked, c.bow);
    EXPECT_EQ(bar.m_BtnSword.m_bChecked, c.sword);
  }
}

TEST_F(BottomTest, DraggingQuickSlotTwoOntoFiveSwapsTheirBagSlots) {
  PutGoods(85, 3, 11);
  PutGoods(88, 4, 12);
  bar.RefreshQuickSlots();
  ASSERT_EQ(bar.m_GoodsItem[2].m_nImage, 11);
  EXPECT_EQ(bar.m_GoodsItem[0].m_sItem, 0);

  const TPoint from = Centre(bar.m_GoodsItem[2]), to = Centre(bar.m_GoodsItem[5]);
  Feed(bar, 22, from.x, from.y);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 11);
  EXPECT_EQ(gc_Mouse.m_wDragItem, 85);
  EXPECT_EQ(gc_Mouse.m_nDragSource, 2);
  Feed(bar, 21, to.x, to.y);

  EXPECT_EQ(gc_Player.m_Goods.Item(85)->KindSlot, 4);
  EXPECT_EQ(gc_Player.m_Goods.Item(88)->KindSlot, 3);
  EXPECT_EQ(bar.m_GoodsItem[2].m_nImage, 12);
  EXPECT_EQ(bar.m_GoodsItem[5].m_nImage, 11);
  EXPECT_EQ(bar.m_GoodsItem[2].m_sItem, 85);
  EXPECT_EQ(bar.m_GoodsItem[2].m_bHeld, 0u);

  // A bag slot emptied elsewhere leaves the quick slot that showed it, and the goods screen's
  // link of the same quick slot.
  gc_GuiGoods.m_Link[5].m_sItem = 88;
  gc_GuiGoods.m_Link[5].m_nImage = 11;
  Feed(bar, 1004, 88);
  EXPECT_EQ(bar.m_GoodsItem[5].m_sItem, 0);
  EXPECT_EQ(bar.m_GoodsItem[5].m_nImage, 0);
  EXPECT_EQ(gc_GuiGoods.m_Link[5].m_sItem, 0);
  EXPECT_EQ(gc_GuiGoods.m_Link[5].m_nImage, 0);
  EXPECT_EQ(bar.m_GoodsItem[2].m_sItem, 85);
}

TEST_F(BottomTest, CtrlWithANumberSelectsTheCurrentWeaponsMagic) {
  PutMagic(7, 33);
  struct Case {
    uint32_t key, mods;
    int selected;
  };
  // With the spear (slots 5 to 8): Ctrl+3 is slot 7; Ctrl+1 is slot 5, empty; 3 without Ctrl
  // is no magic key.
  const Case cases[] = {{4, 2, 7}, {2, 2, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key * 10 + c.mods);
    gc_Player.m_sWeapon = 2;
    gc_Player.m_nMagicSelect = 0;
    bar.m_MagicBox[0].m_nImage = 0;
    Feed(bar, 12, c.key, c.mods);
    EXPECT_EQ(gc_Player.m_nMagicSelect, c.selected);
    EXPECT_EQ(bar.m_MagicBox[0].m_nImage, c.selected ? 33 : 0);
  }
  EXPECT_EQ(gc_Player.m_byMagicLink[1], 7);

  // A right click on the magic box clears the selection and the weapon's link.
  const TPoint p = Centre(bar.m_MagicBox[0]);
  gc_Player.m_nMagicSelect = 7;
  bar.m_MagicBox[0].m_nImage = 33;
  Feed(bar, 25, p.x, p.y);
  EXPECT_EQ(gc_Player.m_nMagicSelect, -1);
  EXPECT_EQ(bar.m_MagicBox[0].m_nImage, 0);
  EXPECT_EQ(gc_Player.m_byMagicLink[1], 0);
}

TEST_F(BottomTest, TheListShowsTheCurrentWeaponsFourMagicsAndItsLinkIsSelected) {
  PutMagic(5, 51);
  PutMagic(8, 58);
  PutMagic(9, 59);  // the bow's
  gc_Player.m_sWeapon = 2;
  gc_Player.m_byMagicLink[1] = 8;
  gc_Player.m_nMagicSelect = 5;
  bar.RefreshMagic();
  EXPECT_EQ(bar.m_MagicBox[0].m_nImage, 51);
  // The weapon's remembered link becomes the selection.
  EXPECT_EQ(gc_Player.m_nMagicSelect, 5);
  EXPECT_EQ(gc_Player.m_byMagicLink[1], 5);
  const int expected[5] = {51, 51, 0, 0, 58};
  for (int j = 1; j < 5; ++j) EXPECT_EQ(bar.m_MagicBox[j].m_nImage, expected[j]) << j;

  // A click on the fourth box of the open list selects slot 8 and closes the list.
  bar.OpenList();
  TMessage click{bar.m_MagicBox[4].m_dwId, 203, 0, 0, 0};
  bar.Dispatch(&click);
  EXPECT_EQ(gc_Player.m_nMagicSelect, 8);
  EXPECT_EQ(bar.m_MagicBox[0].m_nImage, 58);
  EXPECT_FALSE(bar.IsListOpen());

  // Without a weapon the list is empty, and no weapon's link changes.
  gc_Player.m_sWeapon = 0;
  bar.RefreshMagic();
  EXPECT_EQ(bar.m_MagicBox[1].m_nImage, 0);
  EXPECT_EQ(gc_Player.m_byMagicLink[1], 8);
}

// A refused weapon choice leaves no magic selected (the bar shows none), and the magics' change
// (1001) that the choice posted keeps it so: the current weapon's link becomes the selection. The
// press on the bow and what follows go through the HUD, as play hands them out.
TEST_F(BottomTest, ARefusedWeaponChoiceLeavesNoMagicSelected) {
  PutGoods(91, 5, 0);  // the sword; no bow in the bag
  PutMagic(2, 52);
  gc_Player.m_bCanInput = 1;
  gc_Player.m_bCanChangeWeapon = 1;
  gc_Player.m_sWeapon = 1;
  bar.SetWeapon(1);
  gc_Player.SelectMagic(2, 1);
  bar.RefreshMagic();
  ASSERT_EQ(gc_Player.m_byMagicLink[0], 2);
  ASSERT_EQ(bar.m_MagicBox[0].m_nImage, 52);
  const TPoint p = Centre(bar.m_BtnBow);
  gc_MsgQueue.Post(0, 22, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
  TMessage m;
  std::vector<uint32_t> codes;
  while (gc_MsgQueue.Pop(&m)) {
    codes.push_back(m.message);
    GuiHud::Dispatch(&m);
  }
  ASSERT_NE(std::find(codes.begin(), codes.end(), 1001u), codes.end());
  EXPECT_EQ(gc_Player.m_sWeapon, 1);
  EXPECT_EQ(gc_Player.m_nMagicSelect, 0);
  EXPECT_EQ(bar.m_MagicBox[0].m_nImage, 0);
  EXPECT_EQ(gc_Player.m_byMagicLink[0], 0);
}

TEST_F(BottomTest, TheListOpensFromTheMagicBoxAndCountsForTheHitTestOnlyWhileOpen) {
  const TPoint over3 = Centre(bar.m_MagicBox[3]);
  EXPECT_EQ(bar.HitTest(over3.x, over3.y), 0);
  EXPECT_EQ(bar.HitTest(400, 560), 1);
  EXPECT_EQ(bar.HitTest(400, 500), 0);

  const TPoint box = Centre(bar.m_MagicBox[0]);
  Feed(bar, 22, box.x, box.y);
  Feed(bar, 21, box.x, box.y);
  ASSERT_TRUE(bar.IsListOpen());
  EXPECT_TRUE(bar.m_MagicBox[3].m_bVisible);
  EXPECT_EQ(bar.HitTest(over3.x, over3.y), 1);

  // A press elsewhere closes it.
  Feed(bar, 22, 10, 10);
  EXPECT_FALSE(bar.IsListOpen());
  EXPECT_FALSE(bar.m_MagicBox[3].m_bVisible);
  bar.Close();
  EXPECT_EQ(bar.HitTest(400, 560), 0);
}

TEST_F(BottomTest, TipsNameWhatLiesUnderThePointer) {
  WriteMessages(61);
  Hero().m_nExp = 50;
  Hero().m_nLevelUpExp = 200;
  struct Case {
    TvWindow* control;
    uint32_t toggle;
    const char* tip;
  };
  const Case cases[] = {
      {&bar.m_BtnSystem, 0, "\xA8\x74\xB2\xCE\xBF\xEF\xB3\xE6"},                    // 系統選單
      {&bar.m_LMapBtn, 1, "\xB7\x4C\xC1\x59\xA6\x61\xB9\xCF\xC3\xF6\xB3\xAC"},      // 微縮地圖關閉
      {&bar.m_LMapBtn, 0, "\xB7\x4C\xC1\x59\xA6\x61\xB9\xCF\xC5\xE3\xA5\xDC"},      // 微縮地圖顯示
      {&bar.m_GoodsItem[3], 0, "text59"},                                          // an empty quick slot
      {&bar.m_MagicBox[0], 0, "text60"},                                           // no magic selected
      {&bar.m_ExpBar, 0, "\xA4\xC9\xAF\xC5\xB8\x67\xC5\xE7\xAD\xC8: 150"},          // 升級經驗值: 150
  };
  for (const Case& c : cases) {
    gc_GuiItemInfo.Init();
    bar.m_LMapBtn.m_dwState = c.toggle;
    TMessage m{c.control->m_dwId, 103, 0, 0, 0};
    bar.Dispatch(&m);
    EXPECT_STREQ(gc_GuiItemInfo.m_szIntro, c.tip);
  }
}

}  // namespace
