// The groom's stable in a new game: the pony bought and sold back through the horse shop and the
// horse screen beside it. The stable never pays more for him than it asks, so buying and selling
// him makes no money: the purse never rises above where it started.
#include <gtest/gtest.h>

#include <cstdint>

#include "characters/player/player.h"
#include "screens/shops/horseequip.h"
#include "screens/shops/horseshop.h"
#include "tests/game/play/town_play.h"

namespace {

constexpr int32_t kNewGameMoney = 500, kPonyPrice = 400;

using StablePlayTest = TownPlayTest;

TEST_F(StablePlayTest, ThePonyBoughtAndSoldBackLeavesLessMoneyThanBefore) {
  ASSERT_TRUE(NewGame());
  ASSERT_EQ(gc_Player.m_nMoney, kNewGameMoney);
  ASSERT_TRUE(RunScript({"BuyHorse(\"stable.ini\");"}));
  ASSERT_TRUE(gc_GuiHorseBuySell.IsOpen());
  ASSERT_TRUE(gc_GuiHorseEquip.IsOpen()) << "the horse screen stands beside the shop";

  int32_t low = kNewGameMoney;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int32_t before = gc_Player.m_nMoney;
    // The pony, in the shop's first place, chosen and bought.
    Click(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
    Click(Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
    if (before < kPonyPrice) {
      EXPECT_EQ(gc_Player.m_nMoney, before) << "too dear now";
      break;
    }
    EXPECT_EQ(gc_Player.m_nMoney, before - kPonyPrice);
    EXPECT_LE(gc_Player.m_nMoney, kNewGameMoney);
    // Chosen on the horse screen and sold back: the stable pays less than it asked.
    Click(Middle(gc_GuiHorseEquip.m_Face[0].m_rcScreen));
    Click(Middle(gc_GuiHorseBuySell.m_SellBtn.m_rcScreen));
    EXPECT_GT(gc_Player.m_nMoney, before - kPonyPrice) << "the sale pays something";
    EXPECT_LT(gc_Player.m_nMoney, before) << "and less than the pony cost";
    EXPECT_LT(gc_Player.m_nMoney, low);
    low = gc_Player.m_nMoney;
  }
  EXPECT_LT(gc_Player.m_nMoney, kNewGameMoney);
}

}  // namespace
