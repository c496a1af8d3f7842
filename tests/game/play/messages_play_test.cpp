// The numbered texts of the sample as the game composes them in play: each situation is brought
// about in the sample town (by a script, the real input on the shops and the bottom bar, or the
// player's own step), and the sentence the message line, the tip or the question then shows is
// read whole, with the name, amount or count the game put before or after the text.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/bottom.h"
#include "screens/messages/message.h"
#include "screens/shops/buysell.h"
#include "screens/shops/horseshop.h"
#include "screens/shops/soldiershop.h"
#include "tests/game/play/town_play.h"
#include "tools/writers/ini_writer.h"
#include "world/map/map.h"

namespace {

constexpr int kBoots = 5, kToken = 12, kGold = 13;
constexpr int kHeroMoney = 200;  // a new game's own, before the gifts of its script

class MessagesPlayTest : public TownPlayTest {
 public:
  // The goods screen beside an open shop: the item of goods number id carried from the bag and
  // let go over the shop's stock.
  void SellToShop(int id) {
    const auto from = PointOfGoods(gc_GuiGoods.m_Box[0], gc_Player.m_Goods, id);
    ASSERT_NE(from.first, -1);
    Click(from);
    Click(Middle(gc_BuySell.m_GoodsBox.m_rcScreen));
  }
  // The soldier shop's first soldier chosen and employed.
  void Employ() {
    ASSERT_TRUE(RunScript({"BuySoldier(\"barracks.ini\");"}));
    ASSERT_TRUE(gc_SoldierBuySell.IsOpen());
    Click(gc_SoldierBuySell.m_List.m_rcScreen.left + 40, gc_SoldierBuySell.m_List.m_rcScreen.top + 40);
    Click(Middle(gc_SoldierBuySell.m_SoldierBuyBtn.m_rcScreen));
  }
  // The pointer resting on a control of the bottom bar until its tip shows.
  void RestOn(const TvWindow& control) {
    plat::FeedPointer(Middle(control.m_rcScreen).first, Middle(control.m_rcScreen).second);
    ASSERT_TRUE(PlayUntil(100, [] { return gc_GuiItemInfo.IsOpen(); }));
  }
};

// The map's slot of the goods of number id lying there, 0 for none.
int LyingSlotOf(int id) {
  const TGoodsList& lying = Map.GetGoods();
  for (int s = 1; s < lying.Count(); ++s) {
    const TGoodsItem* item = lying.Item(s);
    const TGoodsKind* kind = item->IsEmpty() ? nullptr : gc_GoodsKindList.Get(item->KindSlot);
    if (kind && kind->Id == id) return s;
  }
  return 0;
}

enum class Shown { kLine, kTip, kQuestion };

struct Case {
  int number;
  const char* situation;
  std::function<void(MessagesPlayTest&)> step;
  Shown where;
  const char* text;
};

// clang-format off
const Case kCases[] = {
    {0, "the sword in hand wears out",
     [](MessagesPlayTest&) {
       TGoodsItem* sword = gc_Player.m_Goods.Item(91);
       sword->Solidity = 1;
       sword->FretPercent = 1;  // wears at every blow
       gc_Player.WearEquipment(1, 1);
     },
     Shown::kLine, "\xAA\xF8\xBC\x43\xB7\x6C\xC3\x61\xA4\x46"},  // 長劍損壞了
    {1, "gold picked up with the purse full",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"AddMoney(4800);"}));  // the cap of a beginner's purse, 5000
       const TNpc& hero = *gc_Player.Npc();
       const int made = Map.GetGoods().Add(kGold, 0, 0);
       ASSERT_GT(made, 0);
       ASSERT_TRUE(Map.DropGoodsNear(hero.m_MapX, hero.m_MapY, Map.GetGoods().Item(made), -1));
       const int slot = LyingSlotOf(kGold);
       ASSERT_GT(slot, 0);
       EXPECT_EQ(gc_Player.PickUpMapGoods(slot), 0);
       EXPECT_FALSE(Map.GetGoods().Item(slot)->IsEmpty());  // it stays on the ground
     },
     // 身上的錢已滿，多出的留在地上
     Shown::kLine, "\xA8\xAD\xA4\x57\xAA\xBA\xBF\xFA\xA4\x77\xBA\xA1\xA1\x41\xA6\x68\xA5\x58\xAA\xBA\xAF\x64\xA6\x62"
                   "\xA6\x61\xA4\x57"},
    {2, "boots got",
     [](MessagesPlayTest& t) { ASSERT_TRUE(t.RunScript({"AddGoods(5);"})); },
     Shown::kLine, "\xB1\x6F\xA8\xEC\xA5\xD6\xB9\x75"},  // 得到皮靴
    {10, "money got",
     [](MessagesPlayTest& t) { ASSERT_TRUE(t.RunScript({"AddMoney(30);"})); },
     Shown::kLine, "\xB1\x6F\xA8\xEC" "30 \xA8\xE2"},  // 得到30 兩
    {4, "the ice ring learnt",
     [](MessagesPlayTest& t) { ASSERT_TRUE(t.RunScript({"AddMagic(2, \"icering.ini\");"})); },
     Shown::kLine, "\xA6\x42\xC0\xF4\xA4\x77\xBE\xC7\xB7\x7C"},  // 冰環已學會
    {5, "the fireball in hand levels up",
     [](MessagesPlayTest&) {
       gc_Player.m_nMagicSelect = 1;
       gc_Player.MagicLevelUp();
     },
     Shown::kLine, "\xA4\xF5\xB2\x79\xB3\x4E\xA4\xC9\xAF\xC5\xA4\x46"},  // 火球術升級了
    {6, "the hero's level rises",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"AddExp(100);"}));
       EXPECT_EQ(gc_Player.Npc()->m_sLevel, 2);
     },
     Shown::kLine, "\xB5\xA5\xAF\xC5\xB4\xA3\xA4\xC9\xA4\x46\xA1\x49"},  // 等級提升了！
    {7, "a move that costs more Thew than is left",
     [](MessagesPlayTest&) {
       gc_Player.Npc()->m_nThew = 3;
       EXPECT_EQ(gc_Player.UseThew(10), 0);
     },
     Shown::kLine, "\xC5\xE9\xA4\x4F\xA4\xA3\xA8\xAC"},  // 體力不足
    {8, "a spell that costs more Mana than is left",
     [](MessagesPlayTest&) {
       gc_Player.Npc()->m_nMana = 3;
       EXPECT_EQ(gc_Player.UseMana(10), 0);
     },
     Shown::kLine, "\xA4\xBA\xA4\x4F\xA4\xA3\xA8\xAC"},  // 內力不足
    {9, "the pony dies under the hero",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"AddHorse(1);", "UpHorse;"}));
       ASSERT_EQ(gc_Player.m_sPlayerState, 1);
       gc_Player.CurrentHorse()->nLife = 1;
       for (int i = 0; i < 50 && gc_Player.m_sPlayerState == 1; ++i) gc_Player.HorseAbsorbDamage(40);
       EXPECT_EQ(gc_Player.m_sPlayerState, 0);
     },
     Shown::kLine, "\xA7\x41\xAA\xBA\xA7\xA4\xC3\x4D\xA6\xBA\xA4\x46"},  // 你的坐騎死了
    {12, "boots offered to a stall that only sells",
     [](MessagesPlayTest& t) {
       writers::IniText stall;
       stall.Section("Init").Key("BuyPercent", 100);
       stall.Section("NameList").Key("Number", 1).Key("0001", 9);
       t.m_root.WriteFile("ini/Buy/stall.ini", stall.Text());
       ASSERT_TRUE(t.RunScript({"AddGoods(5);", "BuyGoods(\"stall.ini\");"}));
       ASSERT_TRUE(gc_BuySell.IsOpen());
       t.SellToShop(kBoots);
     },
     Shown::kLine, "\xB3\x6F\xAE\x61\xA9\xB1\xA4\xA3\xA6\xAC\xC1\xCA\xAA\x46\xA6\xE8"},  // 這家店不收購東西
    {13, "the town's token offered to the grocer",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"AddGoods(12);", "SellGoods(\"grocer.ini\");"}));
       ASSERT_TRUE(gc_BuySell.IsOpen());
       t.SellToShop(kToken);
     },
     Shown::kLine, "\xB3\x6F\xBA\xD8\xAA\x46\xA6\xE8\xA4\xA3\xAF\xE0\xBD\xE6"},  // 這種東西不能賣
    {20, "boots offered to the grocer, who pays a tenth of their 120",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"AddGoods(5);", "SellGoods(\"grocer.ini\");"}));
       ASSERT_TRUE(gc_BuySell.IsOpen());
       t.SellToShop(kBoots);
       EXPECT_TRUE(gc_GuiYesNo.IsOpen());
     },
     Shown::kQuestion, "12 \xA8\xE2\xA1\x41\xBD\x54\xA9\x77\xBD\xE6\xA5\x58\xB6\xDC\xA1\x48"},  // 12 兩，確定賣出嗎？
    {15, "the pony, 400 at the stable, asked for with 200",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"BuyHorse(\"stable.ini\");"}));
       ASSERT_TRUE(gc_GuiHorseBuySell.IsOpen());
       t.Click(MessagesPlayTest::Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
       t.Click(MessagesPlayTest::Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
       EXPECT_EQ(gc_Player.m_nMoney, kHeroMoney);
     },
     // 金錢不足，買不起這匹馬
     Shown::kLine, "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC\xA1\x41\xB6\x52\xA4\xA3\xB0\x5F\xB3\x6F\xA4\xC7\xB0\xA8"},
    {17, "a fifth spearman asked for",
     [](MessagesPlayTest& t) {
       ASSERT_TRUE(t.RunScript({"SetSkillsLevel(10, 2);"}));  // a leader of four
       for (int i = 0; i < 4; ++i) t.Employ();
       ASSERT_EQ(gc_Player.CountPartners(), 4);
       t.Employ();
       EXPECT_EQ(gc_Player.CountPartners(), 4);
     },
     // 已有四名夥伴，不能再雇用
     Shown::kLine, "\xA4\x77\xA6\xB3\xA5\x7C\xA6\x57\xB9\xD9\xA6\xF1\xA1\x41\xA4\xA3\xAF\xE0\xA6\x41\xB6\xB1\xA5\xCE"},
    {18, "a spearman whom only a leader of rank 1 may hire",
     [](MessagesPlayTest& t) {
       writers::IniText levels;
       levels.Section("Level01").Key("Kind00", "\xBA\x6A\xA7\x4C");  // 槍兵
       t.m_root.WriteFile("ini/SoldierBuySell/Level.ini", levels.Text());
       t.Employ();
       EXPECT_EQ(gc_Player.CountPartners(), 0);
     },
     // 你還不能雇用這種士兵
     Shown::kLine, "\xA7\x41\xC1\xD9\xA4\xA3\xAF\xE0\xB6\xB1\xA5\xCE\xB3\x6F\xBA\xD8\xA4\x68\xA7\x4C"},
    {19, "the pointer resting on the bottom bar's memo button",
     [](MessagesPlayTest& t) { t.RestOn(gc_GuiBottom.m_InfoBtn); },
     Shown::kTip, "\xB3\xC6\xA7\xD1\xBF\xFD"},  // 備忘錄
    {58, "the pointer resting on the Thew meter, 120 of 150 left",
     [](MessagesPlayTest& t) {
       gc_Player.Npc()->m_nThew = 120;
       t.RestOn(gc_GuiBottom.m_ColThew);
     },
     Shown::kTip, "\xC5\xE9\xA4\x4F\xA1\x47" "120/150"},  // 體力：120/150
    {60, "the pointer resting on the magic box, no spell chosen",
     [](MessagesPlayTest& t) {
       ASSERT_EQ(gc_GuiBottom.m_MagicBox[0].m_nImage, 0);
       t.RestOn(gc_GuiBottom.m_MagicBox[0]);
     },
     Shown::kTip, "\xA8\x53\xA6\xB3\xAA\x6B\xB3\x4E"},  // 沒有法術
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os) { *os << "text " << c.number << ", " << c.situation; }

class MessageCaseTest : public MessagesPlayTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MessageCaseTest, TheSituationShowsTheComposedText) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.situation);
  gc_GuiMessage.m_Label.SetText("");
  c.step(*this);
  ASSERT_FALSE(HasFatalFailure());
  switch (c.where) {
    case Shown::kLine:
      EXPECT_TRUE(gc_GuiMessage.IsOpen());
      EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, c.text);
      break;
    case Shown::kTip: EXPECT_STREQ(gc_GuiItemInfo.m_szIntro, c.text); break;
    case Shown::kQuestion: EXPECT_STREQ(gc_GuiYesNo.m_Label.m_szText, c.text); break;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleTexts, MessageCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Text" + std::to_string(info.param.number);
                         });

}  // namespace
