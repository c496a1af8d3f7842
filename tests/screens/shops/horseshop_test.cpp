// The horse shop and the horse screen beside it: the shop file's limits, buying into a free
// horse slot, selling back into the shop, and the selection the horse screen frames.
#include "screens/shops/horseshop.h"

#include <gtest/gtest.h>

#include "engine/shell/debuglog.h"
#include "platform/input.h"
#include "screens/goods/iteminfo.h"
#include "screens/goods/equip.h"
#include "screens/hud/partnercolumn.h"
#include "screens/messages/message.h"
#include "screens/shops/horseequip.h"
#include "tests/screens/hud/hud_root.h"
#include "tools/writers/horse_writer.h"

namespace {

class HorseShopTest : public HudRootTest {
 protected:
  void SetUp() override {
    HudRootTest::SetUp();
    using namespace writers;
    ScreenLayout("HorseBuySell", "Window.ini", WindowIni{.rect = {0, 0, 400, 300}});
    ScreenFile("HorseEquip", "Window.ini",
               IniText().Section("Init").Key("Left", 10).Key("Top", 20).Key("SelectBox", "frame.rpc")
                   .Key("Left1", 500).Key("Top1", 40).Text());
    for (int i = 0; i < 3; ++i)
      ScreenLayout("HorseEquip", "HorseFace" + std::to_string(i) + ".ini", ButtonIni{.rect = {10 + 50 * i, 10, 40, 40}});
    for (int i = 0; i < 4; ++i)
      ScreenLayout("HorseBuySell", "LinkItem" + std::to_string(i) + ".ini",
                   ButtonIni{.rect = {20 + 60 * i, 100, 50, 50}});
    m_frame = art.AddRle("frame.rpc", 46, 46);
    Write("ini/Horse.ini", HorseNameListIni({{1, "pony.ini"}, {2, "mare.ini"}}));
    Write("ini/Horse/pony.ini", HorseIni({.image = "", .name = "pony", .info = "a pony", .cost = 1000}));
    Write("ini/Horse/mare.ini", HorseIni({.image = "", .name = "mare", .info = "a mare", .cost = 3000}));
    WriteMessages(20);
    gc_GuiHorseBuySell.Init();
    gc_GuiHorseEquip.Init();
    gc_GuiHorseEquip.OpenBeside();
    gc_GuiHorseBuySell.Open();
  }
  void TearDown() override {
    gc_GuiHorseBuySell.PurgeImages();
    gc_GuiHorseBuySell.Close();
    gc_GuiHorseEquip.Close();
    gc_GuiMessage.Close();
    HudRootTest::TearDown();
  }
  // A shop file of <Set>\HorseBuySell.
  void Shop(const std::string& name, const std::string& percents, int number, const std::string& ids) {
    Write("ini/HorseBuySell/" + name,
          "[Init]\r\n" + percents + "[NameList]\r\nNumber=" + std::to_string(number) + "\r\n" + ids);
  }
  static void Command(GuiPanel& p, uint32_t target, uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0) {
    TMessage m{target, code, p1, p2, 0};
    p.OnCommand(&m);
  }
  GuiHorseBuySell& shop = gc_GuiHorseBuySell;
  GuiHorseEquip& screen = gc_GuiHorseEquip;
  int m_frame = 0;
};

TEST_F(HorseShopTest, TheFileGivesThreeFreeRecordsAndItsLimits) {
  Shop("five.ini", "SellPercent=95\r\nBuyPercent=-5\r\n", 5, "0001=1\r\n0002=9\r\n0003=2\r\n0005=70000\r\n");
  ASSERT_EQ(shop.Load("five.ini"), 1);
  EXPECT_EQ(shop.m_sCount, 8);
  EXPECT_EQ(shop.m_ScrollBar.m_nMin, 0);
  EXPECT_EQ(shop.m_ScrollBar.m_nMax, 4);
  EXPECT_EQ(shop.m_sScroll, 0);
  EXPECT_EQ(shop.m_sSellPercent, 90);
  EXPECT_EQ(shop.m_sBuyPercent, 0);
  // A negative SellPercent would make a sale cost money: it reads as 0.
  Shop("minus.ini", "SellPercent=-20\r\n", 1, "0001=1\r\n");
  ASSERT_EQ(shop.Load("minus.ini"), 1);
  EXPECT_EQ(shop.m_sSellPercent, 0);
  gc_Player.m_Horse[0].wId = 2;
  gc_Player.m_Horse[0].nCost = 1000;
  gc_Player.m_nMoney = 10;
  Command(screen, screen.m_Face[0].m_dwId, 203);
  Command(shop, shop.m_SellBtn.m_dwId, 203);
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 0);
  EXPECT_EQ(gc_Player.m_nMoney, 10);
  ASSERT_EQ(shop.Load("five.ini"), 1);
  // Horse 9 is not in Horse.ini, 4 is not listed and 70000 is no horse id: empty records.
  const int ids[8] = {1, 0, 2, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shop.m_pHorses[i].wId, ids[i]) << i;
  EXPECT_STREQ(shop.m_pHorses[2].szName, "mare");
  EXPECT_NE(DebugLogText().find("HorseList::Load() Failed !"), std::string::npos);

  // Counts that do not fit are refused; the shop stays as it was.
  for (int number : {40000, -1}) {
    SCOPED_TRACE(number);
    ClearDebugLog();
    Shop("bad.ini", "", number, "");
    EXPECT_EQ(shop.Load("bad.ini"), 0);
    EXPECT_NE(DebugLogText().find("GuiHorseBuySell::Load() Failed !"), std::string::npos);
    EXPECT_EQ(shop.m_sCount, 8);
    EXPECT_EQ(shop.m_pHorses[0].wId, 1);
  }
  EXPECT_EQ(shop.Load("missing.ini"), 0);
  EXPECT_EQ(shop.m_sCount, 8);
}

TEST_F(HorseShopTest, BuyingNeedsTheMoneyAndAFreeSlot) {
  Shop("two.ini", "BuyPercent=150\r\n", 2, "0001=1\r\n0002=2\r\n");
  ASSERT_EQ(shop.Load("two.ini"), 1);
  gc_Player.m_nMoney = 1499;
  Command(shop, shop.m_Link[0].m_dwId, 203);
  EXPECT_EQ(shop.m_sSelected, 0);
  Command(shop, shop.m_Link[3].m_dwId, 203);  // record 3 is empty: the selection stays
  EXPECT_EQ(shop.m_sSelected, 0);
  Command(shop, shop.m_BuyBtn.m_dwId, 203);  // 1000 x 150 %: too dear
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "text15");
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 0);

  gc_Player.m_nMoney = 1500;
  Command(shop, shop.m_BuyBtn.m_dwId, 203);
  EXPECT_EQ(gc_Player.m_nMoney, 0);
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 1);
  EXPECT_EQ(gc_Player.m_Horse[0].wSlot, 0);
  EXPECT_EQ(shop.m_pHorses[0].wId, 0);
  EXPECT_EQ(shop.m_sSelected, -1);

  // With three horses nothing is bought and the money stays.
  gc_Player.m_Horse[1].wId = gc_Player.m_Horse[2].wId = 7;
  gc_Player.m_nMoney = 100000;
  Command(shop, shop.m_Link[1].m_dwId, 203);
  Command(shop, shop.m_BuyBtn.m_dwId, 203);
  EXPECT_EQ(gc_Player.m_nMoney, 100000);
  EXPECT_EQ(shop.m_pHorses[1].wId, 2);
}

TEST_F(HorseShopTest, SellingTheRiddenHorseDismountsAndFillsTheFirstFreeRecord) {
  Shop("one.ini", "SellPercent=50\r\n", 1, "0001=1\r\n");
  ASSERT_EQ(shop.Load("one.ini"), 1);
  THorse& h = gc_Player.m_Horse[1];
  h.wId = 2;
  h.nCost = 3001;
  std::snprintf(h.szName, sizeof(h.szName), "mare");
  gc_Player.m_sHorseIdx = 1;
  gc_Player.m_sPlayerState = 1;
  gc_Player.m_nMoney = 10;
  Command(screen, screen.m_Face[1].m_dwId, 203);  // beside the shop: selects, does not mount
  ASSERT_EQ(screen.m_sSelected, 1);
  Command(shop, shop.m_SellBtn.m_dwId, 203);
  EXPECT_EQ(gc_Player.m_nMoney, 10 + 1500);
  EXPECT_NE(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), -1);
  EXPECT_EQ(h.wId, 0);
  EXPECT_EQ(screen.m_sSelected, -1);
  EXPECT_EQ(shop.m_pHorses[1].wId, 2);
  EXPECT_STREQ(shop.m_pHorses[1].szName, "mare");
  // Nothing selected: nothing sold.
  Command(shop, shop.m_SellBtn.m_dwId, 203);
  EXPECT_EQ(gc_Player.m_nMoney, 1510);
}

// A horse's tip stands under the mouse, as every screen's tips do: the buttons post their 103
// without a position. The mouse rests on the button, and the hub hands out the messages.
TEST_F(HorseShopTest, AHorsesTipStandsUnderTheMouse) {
  Shop("one.ini", "", 1, "0001=1\r\n");
  ASSERT_EQ(shop.Load("one.ini"), 1);
  gc_Player.m_Horse[1].wId = 2;
  std::snprintf(gc_Player.m_Horse[1].szInfo, sizeof(gc_Player.m_Horse[1].szInfo), "a mare");
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  struct Case {
    const char* name;
    TvButton& button;
    const char* info;
  };
  const Case cases[] = {{"the shop's horse", shop.m_Link[0], "a pony"},
                        {"the player's horse beside it", screen.m_Face[1], "a mare"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc_GuiItemInfo.Close();
    const int x = (c.button.m_rcScreen.left + c.button.m_rcScreen.right) / 2;
    const int y = (c.button.m_rcScreen.top + c.button.m_rcScreen.bottom) / 2;
    ASSERT_GT(x, 0);
    plat::FeedPointer(x, y);
    gc_Mouse.Poll();
    gc_MsgQueue.Flush();
    gc_MsgQueue.Post(0, 28, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    GuiPanels::PumpInput();
    ASSERT_TRUE(gc_GuiItemInfo.IsOpen());
    EXPECT_STREQ(gc_GuiItemInfo.m_szIntro, c.info);
    // Centred under the point: 6 characters, 8 pixels each, and a margin of 10.
    EXPECT_EQ(gc_GuiItemInfo.m_nBoxX, x - 4 * 6 - 10);
    EXPECT_EQ(gc_GuiItemInfo.m_nBoxY, y + 40);
  }
  gc_GuiItemInfo.Close();
}

TEST_F(HorseShopTest, TheHorseScreenFramesOnlyAFaceThatExists) {
  gc_Player.m_Horse[0].wId = 1;
  Command(screen, screen.m_Face[2].m_dwId, 203);  // an empty slot beside the shop: no selection
  EXPECT_EQ(screen.m_sSelected, -1);
  art.Clear();
  screen.Draw();
  for (const auto& d : art.drawn) EXPECT_NE(d.slot, m_frame);
  Command(screen, screen.m_Face[0].m_dwId, 203);
  art.Clear();
  screen.Draw();
  ASSERT_FALSE(art.drawn.empty());
  EXPECT_EQ(art.drawn.back().slot, m_frame);
  EXPECT_EQ(art.drawn.back().x, screen.m_Face[0].m_rcScreen.left - 3);
  // A selection outside 0..2 (the shop's clearing or a damaged value) draws no frame.
  for (int bad : {-1, 3, 200}) {
    screen.m_sSelected = static_cast<int16_t>(bad);
    art.Clear();
    screen.Draw();
    for (const auto& d : art.drawn) EXPECT_NE(d.slot, m_frame) << bad;
  }
  EXPECT_EQ(screen.m_Tabs.m_Human.m_bEnabled, 0u);
}

TEST_F(HorseShopTest, OnItsOwnTheHorseScreenChoosesAndLeavesTheHorse) {
  shop.Close();
  screen.Close();
  ASSERT_EQ(screen.Open(), 1);
  EXPECT_EQ(screen.m_Window.m_rcScreen.left, 10);
  EXPECT_EQ(screen.m_Tabs.m_Human.m_bEnabled, 1u);
  gc_Player.m_Horse[2].wId = 1;
  std::snprintf(gc_Player.m_Horse[2].szName, 32, "pony");
  Command(screen, screen.m_Face[1].m_dwId, 203);  // no horse there: nothing changes
  EXPECT_EQ(gc_Player.GetCurrentHorse(), -1);
  Command(screen, screen.m_Face[2].m_dwId, 203);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), 2);
  EXPECT_STREQ(screen.m_Info[0].m_szText, "pony");
  // Choosing another horse while riding: the rider stays up, on the chosen one, whose face and
  // life (30 of 100, on a meter 100 pixels long) the partner column shows.
  Write("ini/LittleFace.ini", writers::IniText().Section("NameList").Key("0009", "face9.mpc").Text());
  const int face9 = art.AddImg("face9.mpc", 16, 16);
  GuiPartnerColumn& column = gc_GuiPartnerColumn;
  column.m_HorseLife.m_nWidth = 100;
  gc_Player.m_sPlayerState = 1;
  gc_Player.m_Horse[0].wId = 2;
  gc_Player.m_Horse[0].byFace = 9;
  gc_Player.m_Horse[0].nLife = 30;
  gc_Player.m_Horse[0].nLifeMax = 100;
  std::snprintf(gc_Player.m_Horse[0].szName, 32, "mare");
  Command(screen, screen.m_Face[0].m_dwId, 203);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), 0);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_STREQ(screen.m_Info[0].m_szText, "mare");
  EXPECT_EQ(column.m_HorseFace.m_nImage, face9);
  EXPECT_EQ(column.m_HorseLife.m_nFilled, 30);
  column.SetHorseFace(0);
  column.m_HorseLife.m_nWidth = column.m_HorseLife.m_nFilled = 0;
  Command(screen, screen.m_Face[0].m_dwId, 102);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), -1);
  EXPECT_NE(gc_Player.m_sPlayerState, 1);
  EXPECT_STREQ(screen.m_Info[0].m_szText, "\xA8\x53\xA6\xB3\xB8\xCB\xB3\xC6");  // 沒有裝備
}

TEST_F(HorseShopTest, TheTabsSwitchBetweenTheHorseAndEquipmentScreens) {
  shop.Close();
  screen.Close();
  ASSERT_EQ(screen.Open(), 1);
  TEquipTabs& tabs = screen.m_Tabs;
  EXPECT_EQ(tabs.m_Horse.m_bChecked, 1u);
  EXPECT_EQ(tabs.m_Human.m_bChecked, 0u);
  // The tab of this screen leaves it open and checked.
  tabs.m_Horse.m_bChecked = 0;
  Command(screen, tabs.m_Horse.m_dwId, 701);
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_EQ(tabs.m_Horse.m_bChecked, 1u);
  Command(screen, tabs.m_Human.m_dwId, 701);
  EXPECT_FALSE(screen.IsOpen());
  EXPECT_TRUE(gc_Equip.IsOpen());
  // The equipment screen's Horse tab comes back here.
  gc_MsgQueue.Post(gc_Equip.m_Tabs.m_Horse.m_dwId, 701);
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) gc_Equip.OnCommand(&m);
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_FALSE(gc_Equip.IsOpen());
  EXPECT_EQ(tabs.m_Horse.m_bChecked, 1u);
}

}  // namespace
