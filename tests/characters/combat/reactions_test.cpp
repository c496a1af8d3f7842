#include <cstring>

#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "tests/characters/npc/npc_root.h"

namespace {

class ReactionsTest : public NpcRootTest {
 protected:
  void SetUp() override {
    NpcRootTest::SetUp();
    WriteRes("fighter.ini", {{"Stand", "fs"}, {"Hurt", "fh"}, {"Defend", "fd"}, {"Death", "fx"}});
    for (int i : {1, 2}) {
      TNpc& n = g_Npc[i];
      n.Init(static_cast<uint16_t>(i));
      std::strcpy(n.m_szNpcIni, "fighter.ini");
      n.m_byKind = 1;
      n.m_byRelation = static_cast<uint8_t>(i - 1);
      n.m_nLife = n.m_nLifeMax = 1000;
      n.PlaceAt(3 + i, 5);
      n.LoadBody();
    }
    g_Npc[2].m_sEvade = 200;
  }
  void TearDown() override {
    gc_Game.m_sEnemy = 0;
    NpcRootTest::TearDown();
  }
};

TEST_F(ReactionsTest, DefendFacesTheHitOfAFlyingObjectsDirection) {
  struct Case {
    int dir, faces;
  } cases[] = {{20, 1}, {5, 1}, {0, 4}, {30, 4}};
  for (const Case& c : cases) {
    TNpc& n = g_Npc[1];
    n.SetStand();
    n.Defend(c.dir);
    EXPECT_EQ(n.m_byActState, 11) << c.dir;
    EXPECT_EQ(n.m_byDir, c.faces) << c.dir;
    n.m_byActState = 0;
  }
}

TEST_F(ReactionsTest, AKillDiesWithItsScriptOnceAndCreditsTheKiller) {
  Write("script/common/die.txt", "Return;\r\n");
  gc_Game.m_sEnemy = 1;  // the enemy bar shows the victim
  TNpc& n = g_Npc[1];
  std::strcpy(n.m_szDeathScript, "die.txt");
  n.m_byState = kEffectPoison;
  n.m_nLife = 3;
  g_Npc[2].m_sTarget = 1;
  n.BeHit(500, 2, 20, 0, 1, 0);
  EXPECT_EQ(n.m_nLife, 0);
  EXPECT_EQ(n.m_byActState, 12);
  EXPECT_EQ(n.m_byState, 0);
  // The death script runs, the victim its owner; the enemy bar lets the dead go.
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_EQ(gc_ScriptRunner.OwnerNpc(), 1);
  EXPECT_EQ(gc_Game.m_sEnemy, 0);
  gc_ScriptRunner.End();
  gc_Game.m_sEnemy = 1;
  EXPECT_EQ(n.m_szDeathScript[0], 0);
  EXPECT_EQ(g_Npc[2].m_sTarget, 0);
  EXPECT_EQ(g_Npc[2].m_wLastVictim, 1);
  n.BeHit(500, 2, 20, 0, 1, 0);  // the dead take no more hits
  EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
  EXPECT_EQ(gc_Game.m_sEnemy, 1);
}

TEST_F(ReactionsTest, AHitProvokesAHostileVictim) {
  TNpc& n = g_Npc[1];
  n.m_nDefend = 0;
  n.m_byVisionRadius = 0;
  g_Npc[2].PlaceAt(12, 5);
  n.BeHit(5, 2, 0, 0, 1, 0);
  EXPECT_EQ(n.m_sTarget, 2);
  EXPECT_EQ(n.m_byVisionRadius, 8);
}

}  // namespace
