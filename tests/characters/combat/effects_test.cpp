#include <gtest/gtest.h>

#include <cstdlib>

#include "characters/npc/npc.h"
#include "tests/characters/fresh_player.h"
#include "world/map/maphooks.h"

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::srand(1);
    FreshPlayer();
    g_Npc[1].Init(1);
    g_Npc[1].m_byKind = 1;
    g_Npc[1].m_nLife = g_Npc[1].m_nLifeMax = 1000;
    g_Npc[1].m_nAttack = g_Npc[1].m_Attack[0].nAttack = 100;
    g_Npc[1].m_nDefend = 50;
    g_Npc[2].Init(2);
    g_Npc[2].m_byKind = 1;
    g_Npc[2].m_sEvade = 200;  // never resisted
  }
  void TearDown() override {
    FreshPlayer();
    g_Npc[1].Init(0);
    g_Npc[2].Init(0);
  }
  TNpc& n = g_Npc[1];
};

TEST_F(EffectsTest, PoisonIsResistedThenHurtsOnItsIntervalAndEnds) {
  n.m_byDefendPoison = 128;
  n.ApplyEffects(kEffectPoison, 0, 10, 2, 3000, 0);  // length 90 ticks less half
  ASSERT_TRUE(n.m_byState & kEffectPoison);
  EXPECT_EQ(n.m_nEffectLength[1], 90 - 90 * 128 / 255);
  EXPECT_EQ(n.m_nEffectAmount[1], 10 - 10 * 128 / 255);
  EXPECT_EQ(n.m_sEffectInterval[1], 40);
  for (int i = 0; i < 40; ++i) n.TickEffects();  // no map: every update is a game tick
  EXPECT_EQ(n.m_nLife, 1000 - 5 * 1000 / 100);
  for (int i = 0; i < 10; ++i) n.TickEffects();
  EXPECT_FALSE(n.m_byState & kEffectPoison);
}

TEST_F(EffectsTest, LoweredAttackAndDefenceComeBackExactly) {
  struct Case {
    uint16_t weak;
    int32_t attackLost, defendLost;
  } cases[] = {{0, 30, 15}, {kEffectAttackDown | kEffectDefendDown, 20, 5}};
  for (const Case& c : cases) {
    SetUp();
    n.m_wDefendSpecialSub = c.weak;
    n.ApplyEffects(kEffectAttackDown | kEffectDefendDown, 0, 7, 2, 100, 0);
    EXPECT_EQ(n.m_nAttack, 100 - c.attackLost) << c.weak;
    EXPECT_EQ(n.m_Attack[0].nAttack, 100 - c.attackLost);
    EXPECT_EQ(n.m_nDefend, 50 - c.defendLost);
    for (int i = 0; i < 20; ++i) n.TickEffects();
    EXPECT_EQ(n.m_byState, 0);
    EXPECT_EQ(n.m_nAttack, 100);
    EXPECT_EQ(n.m_Attack[0].nAttack, 100);
    EXPECT_EQ(n.m_nDefend, 50);
  }
}

TEST_F(EffectsTest, SlowSkipsAllButEveryIntervalthUpdate) {
  n.ApplyEffects(kEffectSlow, 0, 0, 2, 1000, 75);  // length 30, interval 3
  ASSERT_EQ(n.m_nEffectLength[0], 30);
  ASSERT_EQ(n.m_sEffectInterval[0], 3);
  int moved = 0;
  for (int i = 0; i < 29; ++i) moved += !n.TickEffects();
  EXPECT_EQ(moved, 10);  // elapsed 2..30 from 1
  n.TickEffects();
  EXPECT_FALSE(n.m_byState & kEffectSlow);
}

}  // namespace
