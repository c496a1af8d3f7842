// The goods shop: prices and the file's limits, the stock kept with AlwaysCanBuy (an item sold
// here is sold only once, and a rearranged one is not duplicated), Escape while carrying, and the
// goods' references through purchases and sales.
#include "screens/shops/buysell.h"

#include <gtest/gtest.h>

#include "engine/shell/debuglog.h"
#include "screens/goods/iteminfo.h"
#include "screens/panels/screenlayers.h"
#include "screens/panels/panels.h"
#include "tests/screens/goods/goods_root.h"

namespace {

class BuySellTest : public GoodsScreensTest {
 protected:
  void SetUp() override {
    GoodsScreensTest::SetUp();
    ScreenLayout("BuySell", "Window.ini", writers::WindowIni{.rect = {0, 0, 400, 600}});
    ScreenLayout("BuySell", "GoodsBox.ini", Grid(20, 40, 6, 8));
    ScreenLayout("BuySell", "RepairBtn.ini", writers::TrackBtnIni{.rect = {20, 500, 60, 20}});
    gc_BuySell.Init();
    gc_BuySell.Open();
    GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
    gc_GuiGoods.SetBesideShop(1);
    gc_Equip.Close();
    Posted();
  }
  void TearDown() override {
    gc_BuySell.PurgeImages();
    gc_BuySell.Close();
    GuiPanels::CloseAll();
    gc_Mouse.m_wShape = 0;
    GoodsScreensTest::TearDown();
  }
  // A shop file of <Set>\Buy without stock.
  void Shop(const std::string& keys) {
    Write("ini/Buy/shop.ini", "[Init]\r\n" + keys + "[NameList]\r\nNumber=0\r\n");
    ASSERT_EQ(gc_BuySell.Load("shop.ini"), 1);
  }
  // A stock item of a definition in a stock slot (a reference of its own), shown in the box.
  TGoodsItem& Stock(int slot, int kindSlot, int cost) {
    TGoodsItem& it = *gc_BuySell.Stock(slot);
    it.Zero();
    it.KindSlot = static_cast<uint16_t>(kindSlot);
    it.Slot = static_cast<uint16_t>(slot);
    it.Cost = cost;
    gc_GoodsKindList.AddRef(kindSlot);
    gc_BuySell.RebuildBox();
    return it;
  }
  // The records of a definition in the bag and the stock.
  static int Records(int kindSlot) {
    int n = 0;
    for (int s = 1; s < TPlayer::kBagSlots; ++s) n += Bag(s).KindSlot == kindSlot;
    for (int s = 1; s < gc_BuySell.m_Stock.Count(); ++s) n += gc_BuySell.Stock(s)->KindSlot == kindSlot;
    return n;
  }
  static int Refs(int kindSlot) { return gc_GoodsKindList.Edit(kindSlot)->RefCount - 100; }
  // The stock slots in the box.
  static int Shown() {
    int n = 0;
    TvItemBox& b = gc_BuySell.m_GoodsBox;
    for (int i = 0; i < b.CellCount(); ++i) {
      int x, y;
      b.IndexToCell(i, &x, &y);
      const TItemCell* c = b.GetCell(x, y);
      n += c->slot && !c->covered;
    }
    return n;
  }
  TvItemBox& ShopBox() { return gc_BuySell.m_GoodsBox; }
  // The origin cell of a slot in a box: true when found.
  static bool Find(TvItemBox& b, int slot, int* cx, int* cy) {
    for (int i = 0; i < b.CellCount(); ++i) {
      int x, y;
      b.IndexToCell(i, &x, &y);
      const TItemCell* c = b.GetCell(x, y);
      if (c->slot == slot && !c->covered) {
        *cx = x, *cy = y;
        return true;
      }
    }
    return false;
  }
  // The stock slot holding an item the player sold here, or 0.
  static int SoldSlot() {
    for (int s = 1; s < gc_BuySell.m_Stock.Count(); ++s)
      if (gc_BuySell.IsSold(s)) return s;
    return 0;
  }
  // The player's bag item dragged onto the shop's box and the sale confirmed.
  void SellFromBag(int slot) {
    int x, y;
    ASSERT_TRUE(Find(Box(0), slot, &x, &y));
    PressCell(Box(0), x, y);
    ASSERT_EQ(CarriedSlot(), 98);
    PressCell(ShopBox(), 5, 7);
    ASSERT_TRUE(gc_GuiYesNo.IsOpen());
    gc_MsgQueue.Post(0, 800, RequestId(kRequestShopSell, 0));
    Pump();
  }
};

TEST_F(BuySellTest, PricesAndTheFileLimits) {
  Shop("CanSell=1\r\nSellPercent=95\r\nBuyPercent=-5\r\nSpecialPercent=300\r\n");
  EXPECT_EQ(gc_BuySell.m_sSellPercent, 90);
  EXPECT_EQ(gc_BuySell.m_sBuyPercent, 0);
  // A negative SellPercent would make a sale cost money: it reads as 0, and a sale gives nothing.
  Shop("CanSell=1\r\nSellPercent=-20\r\n");
  EXPECT_EQ(gc_BuySell.m_sSellPercent, 0);
  Lay(5, kPotion, 0, 0).Cost = 100;
  SellFromBag(5);
  EXPECT_EQ(gc_Player.m_nMoney, 1000);
  EXPECT_TRUE(Bag(5).IsEmpty());
  Shop("SellPercent=50\r\nBuyPercent=100000\r\n");
  TGoodsItem item{};
  item.KindSlot = kSword;
  struct Case {
    int32_t cost, solidity, solidityMax, sell;
  };
  for (const Case& c : {Case{1000, 3, 0, 500},          // no wear: Cost x 50 %
                        Case{1000, 30, 100, 150},       // worn: its share
                        Case{2000000000, 1, 1, 1000000000},  // no 32-bit overflow
                        Case{-1000, 5, 10, -250}}) {   // signed
    SCOPED_TRACE(c.cost);
    item.Cost = c.cost, item.Solidity = c.solidity, item.SolidityMax = c.solidityMax;
    EXPECT_EQ(gc_BuySell.GetSellPrice(&item), c.sell);
  }
  item.KindSlot = 0;
  EXPECT_EQ(gc_BuySell.GetSellPrice(&item), 0);
  // The purchase price of a dear item at a high percentage holds at the 32-bit limit.
  item.KindSlot = kSword;
  item.Cost = 2000000000;
  EXPECT_EQ(gc_BuySell.BuyPrice(&item), INT32_MAX);

  ClearDebugLog();
  EXPECT_EQ(gc_BuySell.Load("none.ini"), 0);
  EXPECT_NE(DebugLogText().find("BuySell::Load() Failed !"), std::string::npos);
  EXPECT_EQ(gc_BuySell.m_sSellPercent, 50);
}

// A stock item's tip shows the price a purchase charges, held at the 32-bit limit as it is: the
// mouse rests on the item and the hub hands out the messages.
TEST_F(BuySellTest, AStockItemsTipShowsThePriceThePurchaseCharges) {
  Shop("BuyPercent=300\r\n");
  struct Case {
    int32_t cost;
    const char* line;
  };
  for (const Case& c :
       {Case{100, "m26:300"}, Case{2000000000, "m26:2147483647"}, Case{-2000000000, "m26:-2147483648"}}) {
    SCOPED_TRACE(c.cost);
    Stock(1, kPotion, c.cost);
    const TPoint p = CellPoint(ShopBox(), 0, 0);
    plat::FeedPointer(p.x, p.y);
    gc_Mouse.Poll();
    gc_MsgQueue.Flush();
    gc_MsgQueue.Post(0, 27, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));  // moved there
    gc_MsgQueue.Post(0, 28, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));  // and resting
    Pump();
    ASSERT_TRUE(gc_GuiItemInfo.IsOpen());
    ASSERT_GE(gc_GuiItemInfo.m_sLineCount, 2);
    EXPECT_STREQ(gc_GuiItemInfo.m_Lines[1].text, c.line);
    char charged[32];
    std::snprintf(charged, sizeof(charged), "m26:%d", gc_BuySell.BuyPrice(gc_BuySell.Stock(1)));
    EXPECT_STREQ(gc_GuiItemInfo.m_Lines[1].text, charged);
    gc_BuySell.Stock(1)->Zero();
  }
  gc_GuiItemInfo.Close();
}

TEST_F(BuySellTest, AlwaysCanBuyKeepsTheStockButASoldItemGoesOnce) {
  Shop("CanSell=1\r\nAlwaysCanBuy=1\r\nSellPercent=50\r\n");
  Stock(1, kPotion, 100);
  gc_Player.m_nMoney = 1000;
  const int base = Refs(kPotion);
  EXPECT_EQ(base, Records(kPotion));

  // Bought twice by right clicks: the stock keeps its record.
  RightCell(ShopBox(), 0, 0);
  RightCell(ShopBox(), 0, 0);
  EXPECT_EQ(gc_Player.m_nMoney, 800);
  EXPECT_EQ(Records(kPotion), 3);
  EXPECT_EQ(Refs(kPotion), Records(kPotion));

  // One sold back: it stands in the stock once.
  int sold = 0;
  for (int s = 1; s <= 82 && !sold; ++s)
    if (Bag(s).KindSlot == kPotion) sold = s;
  ASSERT_GT(sold, 0);
  SellFromBag(sold);
  EXPECT_EQ(gc_Player.m_nMoney, 850);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Refs(kPotion), Records(kPotion));

  // Rearranged within the box: no copy is left behind, and it is still sold only once.
  int x, y;
  ASSERT_TRUE(Find(ShopBox(), SoldSlot(), &x, &y));
  PressCell(ShopBox(), x, y);
  ASSERT_EQ(CarriedSlot(), 98);
  PressCell(ShopBox(), 3, 3);
  EXPECT_EQ(CarriedSlot(), 0);
  EXPECT_EQ(Shown(), 2);
  ASSERT_GT(SoldSlot(), 0);
  EXPECT_EQ(Refs(kPotion), Records(kPotion));
  // The kept item rearranged the same way is not duplicated either.
  ASSERT_TRUE(Find(ShopBox(), 1, &x, &y));
  PressCell(ShopBox(), x, y);
  PressCell(ShopBox(), 5, 0);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Refs(kPotion), Records(kPotion));

  // The sold one bought: it leaves the stock, and no flag stays behind.
  ASSERT_TRUE(Find(ShopBox(), SoldSlot(), &x, &y));
  RightCell(ShopBox(), x, y);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(SoldSlot(), 0);
  EXPECT_EQ(Refs(kPotion), Records(kPotion));
  // The stock emptied when the panels leave: only the bag's references remain.
  gc_BuySell.PurgeImages();
  EXPECT_EQ(Refs(kPotion), Records(kPotion));
}

TEST_F(BuySellTest, EscapeWhileCarryingStaysInTheShop) {
  Shop("CanSell=1\r\n");
  Stock(1, kPotion, 100);
  GameState = GS_PANEL;
  PressCell(ShopBox(), 0, 0);
  ASSERT_EQ(CarriedSlot(), 98);
  gc_MsgQueue.Post(0, 12, 1);
  Pump();
  EXPECT_TRUE(gc_BuySell.IsOpen());
  EXPECT_EQ(GameState, GS_PANEL);
  PressCell(ShopBox(), 2, 2);  // put back
  ASSERT_EQ(CarriedSlot(), 0);
  gc_MsgQueue.Post(0, 12, 1);
  Pump();
  EXPECT_FALSE(gc_BuySell.IsOpen());
  EXPECT_EQ(GameState, GS_PLAY);
}

TEST_F(BuySellTest, WithTheRepairShapeARightPressOnlyLeavesIt) {
  // The repair button gives the shape; a right press on a stock item, as the hub hands out its
  // messages (the 25, then the box's 102), buys nothing. The next press buys.
  Shop("CanRepair=1\r\n");
  Stock(1, kPotion, 100);
  gc_Player.m_nMoney = 1000;
  Click(gc_BuySell.m_RepairBtn);
  Pump();
  ASSERT_EQ(gc_Mouse.m_wShape, 3);
  codes.clear();
  RightCell(ShopBox(), 0, 0);
  ASSERT_EQ(Seen(102), 1);
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  EXPECT_EQ(gc_Player.m_nMoney, 1000);
  EXPECT_EQ(Shown(), 1);
  RightCell(ShopBox(), 0, 0);
  EXPECT_EQ(gc_Player.m_nMoney, 900);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(BuySellTest, RefusedSales) {
  Shop("CanSell=0\r\n");
  Lay(5, kPotion, 0, 0);
  PressCell(Box(0), 0, 0);
  PressCell(ShopBox(), 1, 1);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "m12");
  EXPECT_FALSE(gc_GuiYesNo.IsOpen());
}

TEST_F(BuySellTest, CanSellIsTheFilesElseTheOpeningCommands) {
  // LoadShop is what BuyGoods (0) and SellGoods (1) call before the shop opens.
  struct Case {
    const char* keys;
    int command, canSell;
  };
  for (const Case& c : {Case{"", 1, 1}, Case{"", 0, 0}, Case{"CanSell=0\r\n", 1, 0}, Case{"CanSell=1\r\n", 0, 1}}) {
    SCOPED_TRACE(std::string(c.keys) + std::to_string(c.command));
    Write("ini/Buy/shop.ini", std::string("[Init]\r\n") + c.keys + "[NameList]\r\nNumber=0\r\n");
    gc_BuySell.LoadShop("shop.ini", c.command);
    EXPECT_EQ(gc_BuySell.m_bCanSell, static_cast<uint32_t>(c.canSell));
  }
  // A file that can't be read leaves the command's value.
  gc_BuySell.LoadShop("none.ini", 1);
  EXPECT_EQ(gc_BuySell.m_bCanSell, 1u);
}

TEST_F(BuySellTest, ACancelledDragGivesTheStockItemBack) {
  // Kept (AlwaysCanBuy: the carried one is a copy without a reference) or given up by the stock;
  // cancelled by the panels closing or by the hub's end of a drag.
  for (int kept : {1, 0})
    for (int closing : {1, 0}) {
      SCOPED_TRACE(std::to_string(kept) + " " + std::to_string(closing));
      gc_BuySell.Open();
      Shop(kept ? "AlwaysCanBuy=1\r\n" : "");
      Stock(1, kPotion, 100);
      const int base = Refs(kPotion);
      PressCell(ShopBox(), 0, 0);
      ASSERT_EQ(CarriedSlot(), 98);
      if (closing) {
        GuiPanels::CloseAll();
      } else {
        gc_MsgQueue.Post(0, 105);
        Pump();
      }
      EXPECT_EQ(CarriedSlot(), 0);
      EXPECT_TRUE(Bag(98).IsEmpty());
      EXPECT_EQ(Records(kPotion), 1);
      EXPECT_EQ(Refs(kPotion), base);
      EXPECT_EQ(Shown(), 1);
      gc_BuySell.Open();
      gc_BuySell.PurgeImages();
      EXPECT_EQ(Refs(kPotion), base - 1);
    }
}

// The tab bar's Restore closes the shop without a purge, so its stock stays; the shutdown's purge
// releases it, before the libraries that hold the goods' pictures are gone.
TEST_F(BuySellTest, TheShutdownReleasesTheStockOfAClosedShop) {
  Shop("");
  Stock(1, kPotion, 20);
  const int held = Refs(kPotion);
  gc_BuySell.Close();
  gc_BuySell.PurgeImages();
  EXPECT_EQ(Refs(kPotion), held);  // a closed shop's own purge leaves it
  PurgeScreenImages();
  EXPECT_EQ(Refs(kPotion), held - 1);
  EXPECT_TRUE(gc_BuySell.Stock(1)->IsEmpty());
}

}  // namespace
