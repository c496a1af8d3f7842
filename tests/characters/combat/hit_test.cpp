/*
 * Checks how a blow turns into lost life and what follows: hit chance, direction, resistances,
 * mana shield, kill credit, poison and boost. Record 2 strikes record 1, either through BeHit or
 * directly through ApplyDamage, which answers 12 for a kill. The fixture tests with a case table
 * call SetUp again for each row, because the records are global and a row leaves its changes in
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "characters/combat/combat.h"
#include "characters/npc/npc.h"
#include "tests/characters/fresh_player.h"

namespace {

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random draws behind hits repeat from run to run.
    std::srand(1);
    FreshPlayer();
    for (int i : {1, 2, 3}) {
      g_Npc[i].Init(static_cast<uint16_t>(i));
      g_Npc[i].m_byKind = 1;
      g_Npc[i].m_nLife = g_Npc[i].m_nLifeMax = 1000;
    }
    g_Npc[1].m_byRelation = 0;
    g_Npc[2].m_byRelation = 1;
    g_Npc[2].m_sEvade = 200;  // the attacker never misses
  }
  void TearDown() override {
    FreshPlayer();
    for (int i : {1, 2, 3}) g_Npc[i].Init(0);
  }
  // These are bound to the global records, so they stay valid when a test calls SetUp again;
  // attacker is the index 2 passed to the hits.
  TNpc& victim = g_Npc[1];
  TNpc& attacker = g_Npc[2];
};

// The rows fit 90 + a - v held to 50..100: 10 against 70 gives 30, raised to 50. For 30000 against
// -30000 the sum 60090 wraps to -5446 and ends at the floor.
TEST(HitChance, HeldBetweenFloorAndCertainty) {
  struct Case {
    int16_t a, v;
    int chance;
  } cases[] = {{10, 70, 50}, {80, 0, 100}, {10, 10, 90}, {30000, -30000, 50}, {-30000, 30000, 100}};
  // The last two wrap in 16 bits, as the chance always has.
  for (const Case& c : cases) EXPECT_EQ(HitChance(c.a, c.v), c.chance) << c.a << " vs " << c.v;
}

// 5 is already one of the eight and passes unchanged. Larger values are quartered and rounded: 20
// gives 5, 9 gives 2, and 31 rounds to 8, which wraps to 0.
TEST(HitDirToNpcDir, FlyingDirectionsBecomeEight) {
  EXPECT_EQ(HitDirToNpcDir(5), 5);
  EXPECT_EQ(HitDirToNpcDir(20), 5);
  EXPECT_EQ(HitDirToNpcDir(31), 0);
  EXPECT_EQ(HitDirToNpcDir(9), 2);
}

TEST_F(HitTest, DamagePipeline) {
  // Flag 0x100 bypasses the defend of 10, so 30 costs 30 instead of 20. Ice resistance 128 halves
  // 30 to 15, while the weakness makes it 120.
  struct Case {
    const char* what;
    int32_t damage;
    uint32_t flags;
    int physical;
    uint8_t ice, specialSub, normalAdd, normalSub, attackType;
    int32_t defend;
    int32_t lifeLost;
  } cases[] = {
      {"defend subtracted", 30, 0x100, 1, 0, 0, 0, 0, 0, 10, 30},
      {"defend subtracted", 30, 0, 1, 0, 0, 0, 0, 0, 10, 20},
      {"cancelled still costs 1", 5, 0, 1, 0, 0, 0, 0, 0, 10, 1},
      {"ice resisted", 30, 0x2, 0, 128, 0, 0, 0, 0, 0, 15},
      {"ice weakness", 30, 0x2, 0, 128, 2, 0, 0, 0, 0, 120},
      {"fully resisted", 30, 0x2, 0, 255, 0, 0, 0, 0, 0, 0},
      {"normal add 1", 100, 0, 0, 0, 0, 1, 0, 1, 0, 10},
      {"normal add 2", 100, 0, 0, 0, 0, 2, 0, 2, 0, 20},
      {"normal add 4", 100, 0, 0, 0, 0, 4, 0, 4, 0, 10},
      {"normal sub 4", 10, 0, 0, 0, 0, 0, 4, 4, 0, 40},
  };
  for (const Case& c : cases) {
    SetUp();
    victim.m_byDefendIce = c.ice;
    victim.m_wDefendSpecialSub = c.specialSub;
    victim.m_byDefendNormalAdd = c.normalAdd;
    victim.m_byDefendNormalSub = c.normalSub;
    victim.m_nDefend = c.defend;
    attacker.m_byAttackType = c.attackType;
    victim.BeHit(c.damage, 2, 0, c.flags, c.physical, 0);
    EXPECT_EQ(1000 - victim.m_nLife, c.lifeLost) << c.what;
  }
}

// Damage 60 against 10 mana costs 10 life, not the 50 that plain subtraction would leave, and the
// emptied shield ends.
TEST_F(HitTest, ManaShieldTakesTheShortfallFromLife) {
  victim.m_dwManaShield = 1;
  victim.m_nMana = 10;
  victim.ApplyDamage(60, 2, 0, 0);
  EXPECT_EQ(victim.m_nLife, 990);
  EXPECT_EQ(victim.m_nMana, 0);
  EXPECT_EQ(victim.m_dwManaShield, 0u);
}

TEST_F(HitTest, KillCreditGoesToThePlayerForPlayerAndPartnerKills) {
  struct Case {
    uint8_t attackerKind;
    int32_t exp;
  } cases[] = {{3, 7}, {5, 7}, {1, 0}};
  for (const Case& c : cases) {
    SetUp();
    // The player's character: the attacker itself when it is of Kind 3, else record 3.
    const int hero = c.attackerKind == 3 ? 2 : 3;
    g_Npc[hero].m_byKind = 3;
    g_Npc[hero].m_nExp = 0;
    // High enough that the 7 points gained stay short of a level.
    g_Npc[hero].m_nLevelUpExp = 1000;
    gc_Player.SetNpcIndex(static_cast<int16_t>(hero));
    attacker.m_byKind = c.attackerKind;
    attacker.m_sTarget = 1;
    victim.m_nExp = 7;
    victim.m_nLife = 5;
    EXPECT_EQ(victim.ApplyDamage(50, 2, 0, 0), 12);
    EXPECT_EQ(g_Npc[hero].m_nExp, c.exp) << int{c.attackerKind};
    EXPECT_EQ(attacker.m_sTarget, 0);
    EXPECT_EQ(attacker.m_wLastVictim, 1);
  }
}

TEST_F(HitTest, AnAttackerOutsideTheRecordsGetsNoKill) {
  victim.m_nLife = 5;
  for (int a : {0, -3, 200, 5000}) {
    // The previous index killed the victim, so it has to live and stand again.
    victim.m_nLife = 5;
    victim.m_byActState = 0;
    EXPECT_EQ(victim.ApplyDamage(50, a, 0, 0), 12) << a;
  }
  victim.m_nLife = 5;
  victim.BeHit(50, 4000, 20, 0, 1, 0);
  EXPECT_EQ(victim.m_nLife, 0);
}

// The partner's bar whitens with it (the HUD's tests watch the bar).
TEST_F(HitTest, ClearEffectEndsThePoison) {
  victim.m_byKind = 5;
  victim.m_byState = kEffectPoison | kEffectSlow;
  victim.m_nEffectLength[1] = 40;
  victim.m_nEffectAmount[1] = 3;
  // The argument 2 selects poison, whose length and amount sit at index 1; slow must survive.
  victim.ClearEffect(2);
  EXPECT_EQ(victim.m_byState, kEffectSlow);
  EXPECT_EQ(victim.m_nEffectLength[1], 0);
}

// Speed drops by 500 only when above 500, so 501 becomes 1 but 500 stays. Ending the boost must
// bring back the exact start, whether or not speed was lowered.
TEST_F(HitTest, BoostEndsWhereItBegan) {
  struct Case {
    uint16_t speed, boosted;
  } cases[] = {{1500, 1000}, {300, 300}, {501, 1}, {500, 500}};
  for (const Case& c : cases) {
    SetUp();
    victim.m_nAttack = victim.m_Attack[0].nAttack = 100;
    victim.m_Attack[1].nAttack = 50;
    victim.m_sAttackLevel = 3;
    victim.m_wAttackSpeed = c.speed;
    victim.SetBoost(1);
    EXPECT_EQ(victim.m_nAttack, 120);
    EXPECT_EQ(victim.m_sAttackLevel, 5);
    EXPECT_EQ(victim.m_wAttackSpeed, c.boosted) << c.speed;
    victim.SetBoost(1);  // a second start changes nothing
    EXPECT_EQ(victim.m_nAttack, 120);
    victim.SetBoost(0);
    EXPECT_EQ(victim.m_nAttack, 100);
    EXPECT_EQ(victim.m_Attack[1].nAttack, 50);
    EXPECT_EQ(victim.m_sAttackLevel, 3);
    EXPECT_EQ(victim.m_wAttackSpeed, c.speed);
  }
}

}  // namespace
