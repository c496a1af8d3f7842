// The bow and its arrows in play: bought from the grocer's shop of a new game onto the hero's
// equipment, at the dearest quality the shop's stock can roll, the bow taken with the A key, and
// arrows shot at a bandit, one a click and again and again while the button is held on him, the
// bottom bar counting them.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/bottom.h"
#include "screens/shops/buysell.h"
#include "tests/game/play/town_play.h"
#include "world/map/map.h"

namespace {

constexpr int kBow = 3, kArrows = 7;
constexpr int kBowSlot = 93, kArrowSlot = 97;
constexpr int32_t kNewGameMoney = 500;
constexpr int32_t kBundle = 50;                       // the arrows a bundle holds
constexpr const char kBandit[] = "\xA4\x73\xB8\xE9";  // 山賊
constexpr uint8_t kKeyA = 30, kKeyEscape = 1;

// The goods number of the item in a bag slot, 0 when empty.
int GoodsIn(int slot) {
  const TGoodsItem* item = gc_Player.m_Goods.Item(slot);
  const TGoodsKind* kind = item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
  return kind ? kind->Id : 0;
}

// The stock slot of the shop's item of goods number id, 0 when it has none.
int StockSlotOf(int id) {
  for (int slot = 1; slot < gc_BuySell.m_Stock.Count(); ++slot) {
    const TGoodsItem* item = gc_BuySell.m_Stock.Item(slot);
    const TGoodsKind* kind = item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
    if (kind && kind->Id == id) return slot;
  }
  return 0;
}

// The dearest quality a shop's roll gives a new item: the rare bonus (its marks and its worth
// doubled) and then the top enchantment, three steps, over the item as its goods file has it.
void DearestQuality(int slot) {
  ASSERT_TRUE(gc_BuySell.m_Stock.LoadItemIni(slot));
  TGoodsItem* item = gc_BuySell.m_Stock.Item(slot);
  item->Specail |= kSpecailRare | kSpecailRare2;
  item->Cost *= 2;
  TGoodsList::Enchant(item, kSpecailFire, 3);
  TGoodsList::MakeName(item);
}

class BowPlayTest : public TownPlayTest {
 protected:
  // A new game's hero buys the README's bow and a bundle of arrows at their dearest, takes the
  // bow, and a bandit stands still a few steps ahead of him (the characters' AI off), hard to
  // kill. The bandit's record index and the screen point on him.
  std::pair<int, std::pair<int, int>> ArmedBeforeTheBandit() {
    // The title's New Game queues the new game's script, which gives the gifts for the road.
    EXPECT_TRUE(NewGame());
    EXPECT_EQ(gc_Player.m_nMoney, kNewGameMoney);
    EXPECT_TRUE(RunScript({"BuyGoods(\"grocer.ini\");"}));
    EXPECT_TRUE(gc_BuySell.IsOpen());
    const int bowSlot = StockSlotOf(kBow), arrowSlot = StockSlotOf(kArrows);
    EXPECT_GT(bowSlot, 0) << "the grocer sells a bow";
    EXPECT_GT(arrowSlot, 0) << "the grocer sells arrows";
    if (!bowSlot || !arrowSlot) return {0, {}};
    DearestQuality(bowSlot);
    DearestQuality(arrowSlot);
    const auto price = [](int slot) { return gc_BuySell.m_Stock.Item(slot)->Cost * gc_BuySell.m_sBuyPercent / 100; };
    const int32_t prices = price(bowSlot) + price(arrowSlot);
    EXPECT_LE(prices, kNewGameMoney) << "the dearest bow and arrows are within a new game's purse";

    // With the equipment beside the shop a right click buys straight onto the hero.
    Click(Middle(gc_GuiGoods.m_EquipBtn.m_rcScreen));
    EXPECT_TRUE(gc_Equip.IsOpen());
    Click(PointOfGoods(gc_BuySell.m_GoodsBox, gc_BuySell.m_Stock, kBow), 1);
    Click(PointOfGoods(gc_BuySell.m_GoodsBox, gc_BuySell.m_Stock, kArrows), 1);
    EXPECT_EQ(GoodsIn(kBowSlot), kBow);
    EXPECT_EQ(GoodsIn(kArrowSlot), kArrows);
    EXPECT_EQ(gc_Player.m_nMoney, kNewGameMoney - prices);
    EXPECT_EQ(gc_Player.m_nArrowNum, kBundle);
    Key(kKeyEscape);
    EXPECT_EQ(GetGameState(), GS_PLAY);

    // A takes the bow; the bar's bow box is checked.
    Key(kKeyA);
    EXPECT_EQ(gc_Player.m_sWeapon, 3);
    EXPECT_TRUE(gc_GuiBottom.m_BtnBow.m_bChecked);
    EXPECT_TRUE(gc_Player.Npc()->m_byAttackType & 4);

    EXPECT_TRUE(RunScript({"DisableNpcAI;"}));
    const int bandit = gc_NpcSet.FindByName(kBandit);
    EXPECT_GT(bandit, 0);
    if (bandit <= 0) return {0, {}};
    TNpc& b = g_Npc[bandit];
    const TNpc& hero = *gc_Player.Npc();
    int x = hero.m_MapX, y = hero.m_MapY;
    Map::StepN(x, y, 0, 4);
    b.PlaceAt(x, y);
    b.m_nLife = b.m_nLifeMax = 100000;  // he outlasts the bundle
    Play(2);
    Map.TileToScreen(x, y);
    plat::FeedPointer(x + 32, y - 20);
    EXPECT_TRUE(PlayUntil(20, [&] { return gc_Player.m_sNpcIdx == bandit; })) << "the pointer is on him";
    return {bandit, {x + 32, y - 20}};
  }
};

TEST_F(BowPlayTest, TheGrocersBowShootsItsArrowsAndTheBarCountsThem) {
  const auto [bandit, at] = ArmedBeforeTheBandit();
  ASSERT_GT(bandit, 0);
  const TNpc& hero = *gc_Player.Npc();
  // Three clicks on him: an arrow flies at each, and the count falls by one.
  std::vector<int32_t> counts = {gc_Player.m_nArrowNum};
  for (int shot = 0; shot < 3; ++shot) {
    Click(at);
    PlayUntil(100, [&] { return gc_Player.m_nArrowNum != counts.back(); });
    counts.push_back(gc_Player.m_nArrowNum);
    PlayUntil(100, [&] { return hero.m_byActState == 0; });
  }
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] - 1);
  EXPECT_EQ(gc_Player.m_Goods.Item(kArrowSlot)->Defend, gc_Player.m_nArrowNum);
  EXPECT_LT(g_Npc[bandit].m_nLife, g_Npc[bandit].m_nLifeMax);
}

// As the sword strikes again while the button is held on an enemy, so the bow shoots again each
// time its attack ends; the release stops it.
TEST_F(BowPlayTest, TheButtonHeldOnTheBanditShootsAgainAndAgain) {
  const auto [bandit, at] = ArmedBeforeTheBandit();
  ASSERT_GT(bandit, 0);
  const int32_t before = gc_Player.m_nArrowNum;
  plat::FeedPointer(at.first, at.second);
  Play(2);
  plat::FeedButton(0, true);
  EXPECT_TRUE(PlayUntil(400, [&] { return gc_Player.m_nArrowNum <= before - 3; }))
      << "shots: " << before - gc_Player.m_nArrowNum;
  plat::FeedButton(0, false);
  const TNpc& hero = *gc_Player.Npc();
  PlayUntil(100, [&] { return hero.m_byActState == 0; });
  const int32_t after = gc_Player.m_nArrowNum;
  Play(100);
  EXPECT_EQ(gc_Player.m_nArrowNum, after) << "the release ends the shooting";
}

}  // namespace
