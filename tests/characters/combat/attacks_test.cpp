/*
 * Checks how a character starts an attack: which of three slots it takes, what attack, reach and
 * flight it then carries, and when it stays standing. The fixture arms character 1; the test winds
 * its last-attack tick back instead of advancing the clock.
 */
#include <cstring>

#include "platform/system.h"
#include "tests/characters/npc/npc_root.h"

namespace {

class AttacksTest : public NpcRootTest {
 protected:
  void SetUp() override {
    NpcRootTest::SetUp();
    WriteRes("archer.ini", {{"Stand", "as"}, {"Attack", "aa"}, {"Attack1", "ab"}, {"Attack2", "ac"}});
    TNpc& n = g_Npc[1];
    n.Init(1);
    std::strcpy(n.m_szNpcIni, "archer.ini");
    n.m_byKind = 1;
    n.PlaceAt(4, 5);
    n.LoadBody();
    n.m_Attack[0] = {3, 80, 2, 0, "arrow.ini"};
    n.m_Attack[1] = {2, 50, 4, 0, "arrow1.ini"};
    n.m_Attack[2] = {1, 25, 6, 0, "arrow2.ini"};
    std::strcpy(n.m_szFlyIni, "arrow.ini");
  }
};

TEST_F(AttacksTest, AnAttackTakesASlotAndWaitsForItsCooldown) {
  TNpc& n = g_Npc[1];
  n.m_byAttackType = 4;  // arrows: always slot 0
  n.m_wAttackSpeed = 60000;
  // Exactly one whole cooldown back, so this also pins the boundary: a wait equal to the attack
  // speed is enough.
  n.m_dwLastAttackTick = plat::TickMs() - 60000;
  n.BeginAttack();
  EXPECT_EQ(n.m_byActState, 5);
  EXPECT_EQ(n.m_nAttack, 80);
  EXPECT_EQ(n.m_dwHitPending, 1u);
  n.SetStand();
  n.m_wAttackSpeed = 60000;
  n.BeginAttack();  // cooling down
  EXPECT_EQ(n.m_byActState, 0);

  // The other slots' attacks are their percentages of slot 0's: 50 % and 25 % of 80.
  n.m_byAttackType = 0;
  const int32_t attack[3] = {80, 40, 20};
  const uint8_t reach[3] = {3, 2, 1};
  // Counted by action state, not by slot, so the highest index needed is 7.
  int seen[8] = {};
  for (int i = 0; i < 60; ++i) {
    n.m_dwLastAttackTick = plat::TickMs() - 60000;
    n.m_wAttackSpeed = 60000;
    n.SetStand();
    n.BeginAttack();
    ++seen[n.m_byActState];
    // States 5, 6 and 7 are slots 0, 1 and 2: state 6 gives slot 1, attack 40 and reach 2.
    const int slot = n.m_byActState - 5;
    EXPECT_EQ(n.m_nAttack, attack[slot]) << slot;
    EXPECT_EQ(n.m_byAttackRadius, reach[slot]) << slot;
    EXPECT_STREQ(n.m_szFlyIni, n.m_Attack[slot].szFlyIni);
  }
  EXPECT_GT(seen[5], 0);
  EXPECT_GT(seen[6], 0);
  EXPECT_GT(seen[7], 0);

  n.SetStand();
  n.m_szFlyIni[0] = 0;
  // With the cooldown over, only the empty flight name is left to hold the attack back.
  n.m_dwLastAttackTick = plat::TickMs() - 60000;
  n.BeginAttack();  // nothing to launch
  EXPECT_EQ(n.m_byActState, 0);
}

}  // namespace
