// The bow and its arrows in play: bought from the grocer's shop onto the hero's equipment, the
// bow taken with the A key, and arrows shot at a bandit one by one, the bottom bar counting them.
#include <gtest/gtest.h>

#include <cstdint>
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
constexpr int32_t kBundle = 50;                       // the arrows a bundle holds
constexpr const char kBandit[] = "\xA4\x73\xB8\xE9";  // 山賊
constexpr uint8_t kKeyA = 30, kKeyEscape = 1;

using BowPlayTest = TownPlayTest;

// The goods number of the item in a bag slot, 0 when empty.
int GoodsIn(int slot) {
  const TGoodsItem* item = gc_Player.m_Goods.Item(slot);
  const TGoodsKind* kind = item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
  return kind ? kind->Id : 0;
}

TEST_F(BowPlayTest, TheGrocersBowShootsItsArrowsAndTheBarCountsThem) {
  // The new game's gifts make 500, which the bow (350) and a bundle of arrows (100) leave 50 of.
  ASSERT_TRUE(RunScript({"AddMoney(300);", "BuyGoods(\"grocer.ini\");"}));
  ASSERT_TRUE(gc_BuySell.IsOpen());
  const auto bow = PointOfGoods(gc_BuySell.m_GoodsBox, gc_BuySell.m_Stock, kBow);
  const auto arrows = PointOfGoods(gc_BuySell.m_GoodsBox, gc_BuySell.m_Stock, kArrows);
  ASSERT_NE(bow.first, -1) << "the grocer sells a bow";
  ASSERT_NE(arrows.first, -1) << "the grocer sells arrows";

  // With the equipment beside the shop a right click buys straight onto the hero.
  Click(Middle(gc_GuiGoods.m_EquipBtn.m_rcScreen));
  ASSERT_TRUE(gc_Equip.IsOpen());
  Click(bow, 1);
  Click(arrows, 1);
  EXPECT_EQ(GoodsIn(kBowSlot), kBow);
  EXPECT_EQ(GoodsIn(kArrowSlot), kArrows);
  EXPECT_EQ(gc_Player.m_nMoney, 50);
  EXPECT_EQ(gc_Player.m_nArrowNum, kBundle);
  Key(kKeyEscape);
  ASSERT_EQ(GetGameState(), GS_PLAY);

  // A takes the bow; the bar's bow box is checked.
  Key(kKeyA);
  EXPECT_EQ(gc_Player.m_sWeapon, 3);
  EXPECT_TRUE(gc_GuiBottom.m_BtnBow.m_bChecked);
  EXPECT_TRUE(gc_Player.Npc()->m_byAttackType & 4);

  // A bandit a few steps off, standing still (the characters' AI off), and three clicks on him:
  // an arrow flies at each, and the count falls by one.
  ASSERT_TRUE(RunScript({"DisableNpcAI;"}));
  const int bandit = gc_NpcSet.FindByName(kBandit);
  ASSERT_GT(bandit, 0);
  TNpc& b = g_Npc[bandit];
  const TNpc& hero = *gc_Player.Npc();
  int x = hero.m_MapX, y = hero.m_MapY;
  Map::StepN(x, y, 0, 4);
  b.PlaceAt(x, y);
  b.m_nLife = b.m_nLifeMax = 100000;  // he outlasts the bundle
  Play(2);
  Map.TileToScreen(x, y);
  std::vector<int32_t> counts = {gc_Player.m_nArrowNum};
  for (int shot = 0; shot < 3; ++shot) {
    plat::FeedPointer(x + 32, y - 20);
    ASSERT_TRUE(PlayUntil(20, [&] { return gc_Player.m_sNpcIdx == bandit; })) << "the pointer is on him";
    Click(x + 32, y - 20);
    PlayUntil(100, [&] { return gc_Player.m_nArrowNum != counts.back(); });
    counts.push_back(gc_Player.m_nArrowNum);
    PlayUntil(100, [&] { return hero.m_byActState == 0; });
  }
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] - 1);
  EXPECT_EQ(gc_Player.m_Goods.Item(kArrowSlot)->Defend, gc_Player.m_nArrowNum);
  EXPECT_LT(b.m_nLife, b.m_nLifeMax);
}

}  // namespace
