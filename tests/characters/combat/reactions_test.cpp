#include <cstring>

#include "characters/ai/npcai.h"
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

// A hit makes a hostile victim take its attacker as its target, its sight widened to the tiles
// between them as the AI counts them, so that it still sees the attacker at its next think.
TEST_F(ReactionsTest, AHitProvokesAHostileVictimThatKeepsItsAttackerInSight) {
  struct Case {
    int x, y;        // the attacker's tile; the victim stands on (4, 5)
    uint8_t vision;  // the victim's sight before
    uint8_t widened;
  } cases[] = {{12, 5, 0, 11}, {4, 25, 0, 14}, {12, 5, 30, 30}, {5, 5, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " sight " << int(c.vision));
    TNpc& n = g_Npc[1];
    n.SetStand();
    n.m_sTarget = 0;
    n.m_nDefend = 0;
    n.m_byVisionRadius = c.vision;
    g_Npc[2].PlaceAt(c.x, c.y);
    n.BeHit(5, 2, 0, 0, 1, 0);
    EXPECT_EQ(n.m_sTarget, 2);
    EXPECT_EQ(n.m_byVisionRadius, c.widened);
    gc_NpcAI.Think(1);
    EXPECT_EQ(n.m_sTarget, 2) << "dropped at its first think";
  }
}

}  // namespace

namespace {

// A hit that only plays the hurt animation (flag 0x100) hurts every time it does not kill: its
// answer is 10 whenever no other rule answers, for a stiff victim as for any other, for a graze
// (at most a hundredth of the life) as for a blow.
TEST_F(ReactionsTest, AHitThatOnlyHurtsAlwaysHurts) {
  struct Case {
    const char* what;
    uint16_t special;
    int32_t damage;
  } cases[] = {{"a graze", 0, 5}, {"a blow", 0, 50}, {"a graze on a stiff one", kSpecialStiff, 5},
               {"a blow on a stiff one", kSpecialStiff, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNpc& n = g_Npc[1];
    n.m_wSpecialKind = c.special;
    n.m_sEvade = 10;
    int hurt = 0;
    for (int i = 0; i < 40; ++i) {
      n.m_nLife = 1000;
      n.SetStand();
      n.m_byIcon = 0;
      n.BeHit(c.damage, 2, 0, 0x100, 1, 0);
      hurt += n.m_byActState == 10;
      ASSERT_EQ(n.m_nLife, 1000 - c.damage);
    }
    EXPECT_EQ(hurt, 40);
  }
}

// A killing blow that knocks back (0x20) throws the body back (always with 0x200); a stiff
// victim dies where it stands instead, as from any killing blow: at once, or a second later
// with 0x1000.
TEST_F(ReactionsTest, AStiffVictimOfAKnockBackDiesAsFromAnyBlow) {
  struct Case {
    uint16_t special;
    uint32_t flags;
    int state;
  } cases[] = {{0, 0x220, 24},
               {0, 0x1220, 24},
               {kSpecialStiff, 0x220, 12},
               {kSpecialStiff, 0x1220, 27},
               {kSpecialStiff, 0x1000, 27},
               {0, 0x1000, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.special << " " << c.flags);
    TNpc& n = g_Npc[1];
    n.m_byActState = 0;  // the last case's body stands again
    n.PlaceAt(4, 5);
    n.m_wSpecialKind = c.special;
    n.m_nLife = 3;
    n.BeHit(500, 2, 0, c.flags, 1, 0);  // thrown down the map
    EXPECT_EQ(n.m_nLife, 0);
    EXPECT_EQ(n.m_byActState, c.state);
    gc_ScriptRunner.End();
  }
}

}  // namespace

namespace {

// Misses and dodges: a miss (Random(100) above the hit chance) spares an even Kind and is
// dodged by an odd one, which slides aside with its defend image (reaction icon 8) and still
// takes the blow; the player's character keeps four dodges in ten; a parry of the attacker's
// weapon (DefendNormalAdd) dodges every blow at a tenth or a fifth of its damage.
TEST_F(ReactionsTest, MissesSpareEvenKindsAndOddKindsDodgeAside) {
  struct Case {
    const char* what;
    int16_t attackerEvade, victimEvade;
    int kind;
    uint8_t attackType, normalAdd;
    int minSlides, maxSlides;  // of 100 blows
    int minHits, maxHits;      // blows that cost life
    int32_t lost;              // the life each of them costs
  } cases[] = {
      {"never misses", 200, 0, 1, 0, 0, 0, 0, 100, 100, 40},
      {"misses one in two", 0, 40, 1, 0, 0, 35, 65, 100, 100, 40},
      {"an even Kind lets a miss pass", 0, 40, 4, 0, 0, 0, 0, 35, 65, 40},
      {"a sword parried", 200, 0, 1, 1, 1, 100, 100, 100, 100, 4},
      {"a spear parried", 200, 0, 1, 2, 2, 100, 100, 100, 100, 8},
      {"the player keeps four dodges in ten", 0, 40, 3, 0, 0, 8, 32, 100, 100, 40},  // last: it takes the record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNpc& n = g_Npc[1];
    TNpc& a = g_Npc[2];
    n.m_byKind = static_cast<uint8_t>(c.kind);
    if (c.kind == 3) gc_Player.SetNpcIndex(1);
    n.m_sEvade = c.victimEvade;
    n.m_nDefend = 0;
    n.m_byDefendNormalAdd = c.normalAdd;
    a.m_sEvade = c.attackerEvade;
    a.m_byAttackType = c.attackType;
    int slides = 0, hits = 0;
    for (int i = 0; i < 100; ++i) {
      n.m_nLife = n.m_nLifeMax = 1000;
      n.SetStand();
      n.m_byIcon = 0;
      n.BeHit(40, 2, 0, 0, 1, 0);
      if (n.m_nLife < 1000) {
        ++hits;
        EXPECT_EQ(n.m_nLife, 1000 - c.lost);
      }
      if (n.m_byActState == 20) {
        ++slides;
        EXPECT_EQ(n.m_byIcon, 8);
      }
    }
    EXPECT_GE(slides, c.minSlides);
    EXPECT_LE(slides, c.maxSlides);
    EXPECT_GE(hits, c.minHits);
    EXPECT_LE(hits, c.maxHits);
    FreshPlayer();
  }
}

}  // namespace
