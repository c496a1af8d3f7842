// The character AI: whom a character notices, animals of one flock, the fighters' choice of
// attack, the healer, the partner left far behind, and the player's trap that runs once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "characters/ai/npcai.h"
#include "characters/player/player.h"
#include "engine/shell/option.h"
#include "screens/hud/bottom.h"
#include "tests/characters/move/move_root.h"
#include "tests/game/script_probe.h"

namespace {

class AITest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    gc_Player.m_sIndex = 0;
    script_probe::Reset();
  }
  void TearDown() override {
    script_probe::Reset();
    gc_Player.m_sIndex = 0;
    gc_GuiBottom.SetMapToggle(0);
    TOption::ShowLittleMap = 0;
    TOption::LittleMapClosedByScript = 0;
    MoveRootTest::TearDown();
  }
  static int Order(const TNpc& n) { return n.m_Order.nOrder; }
};

TEST_F(AITest, NoticingGoesByTheCandidatesOwnVisionAndWallsAlone) {
  struct Case {
    const char* what;
    int distance, candidateVision;
    uint8_t between;  // what stands between them: 0 nothing, 0x80 a wall, 1 a character
    int kind, relation, life;
    bool found;
  } cases[] = {
      {"in its own vision", 8, 10, 0, 3, 0, 100, true},
      {"beyond its own vision", 12, 10, 0, 3, 0, 100, false},
      {"a wall hides it", 8, 10, 0x80, 3, 0, 100, false},
      {"a wall does not hide it close by", 3, 10, 0x80, 3, 0, 100, true},
      {"a character does not hide it", 8, 10, 1, 3, 0, 100, true},
      {"a friend", 8, 10, 0, 3, 1, 100, false},
      {"even Kinds are no enemies", 8, 10, 0, 2, 0, 100, false},
      {"the dead are no enemies", 8, 10, 0, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.CreateEmpty(kMapW, kMapH);
    TNpc& finder = Make(1, 1, 8, 2);
    finder.m_byRelation = 1;
    finder.m_byVisionRadius = 30;
    const auto [x, y] = TileAt(8, 2, c.distance);
    TNpc& enemy = Make(2, c.kind, x, y);
    enemy.m_byRelation = static_cast<uint8_t>(c.relation);
    enemy.m_byVisionRadius = static_cast<uint8_t>(c.candidateVision);
    enemy.m_nLife = c.life;
    const int midY = (2 + y) / 2;
    for (int mx = 4; mx <= 12; ++mx) {
      if (c.between == 0x80) Map.SetTileFlags(mx, midY, 0x80);
      if (c.between == 1) Make(10 + mx, 0, mx, midY);
    }
    gc_NpcAI.Think(1);
    EXPECT_EQ(finder.m_sTarget, c.found ? 2 : 0);
    EXPECT_EQ(finder.m_dwFight, c.found ? 1u : 0u);
    gc_NpcSet.FreeAll();
  }
}

TEST_F(AITest, AnimalsFleeOnlyFromAnotherFlock) {
  for (int group : {1, 2}) {
    SCOPED_TRACE(group);
    TNpc& hen = Make(1, 2, 8, 10);
    hen.m_nMana = 1;
    TNpc& other = Make(2, 2, 8, 14);
    other.m_nMana = group;
    other.m_byActState = 2;  // on the move
    gc_NpcAI.Think(1);
    if (group == 1) {
      EXPECT_EQ(Order(hen), -1) << "one flock";
    } else {
      EXPECT_EQ(Order(hen), 3) << "it runs";
      EXPECT_EQ(Sense(hen, other), -1) << "away";
    }
    gc_NpcSet.FreeAll();
  }
}

// A Kind 9 fighter with reaches 6, 3 and 1 picks the slot by the distance: the longest whose
// outer half holds it, backing off inside a slot's keep-away distance (5 for the long reach, 3
// for the middle one) unless the target is next to it, running nearer when nothing fits.
TEST_F(AITest, TheFighterByReachPicksItsSlot) {
  struct Case {
    int distance;
    int radius;  // the reach the attack took; 0: no attack
    int order;
    int sense;
  } cases[] = {{5, 6, -1, 0}, {4, 0, 3, -1}, {3, 3, -1, 0}, {2, 0, 3, -1}, {1, 3, -1, 0}, {8, 0, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TNpc& archer = Make(1, 9, 8, 2);
    archer.m_byRelation = 1;
    const uint8_t reach[3] = {6, 3, 1};
    for (int s = 0; s < 3; ++s) {
      archer.m_Attack[s].byRadius = reach[s];
      archer.m_Attack[s].nAttack = 100;
      std::snprintf(archer.m_Attack[s].szFlyIni, sizeof(archer.m_Attack[s].szFlyIni), "shot%d.ini", s);
    }
    archer.m_byAttackRadius = 0;
    const auto [x, y] = TileAt(8, 2, c.distance);
    TNpc& hero = Make(2, 3, x, y);
    archer.m_sTarget = 2;
    gc_NpcAI.Think(1);
    EXPECT_EQ(archer.m_byActState, c.radius ? 5 : 0);
    EXPECT_EQ(archer.m_byAttackRadius, c.radius);
    EXPECT_EQ(Order(archer), c.order);
    if (c.order != -1) {
      EXPECT_EQ(Sense(archer, hero), c.sense);
    }
    gc_NpcSet.FreeAll();
  }
}

TEST_F(AITest, TheFighterAttacksInReachAndLetsGoBeyondSight) {
  struct Case {
    int distance;
    int order;
    int target;
  } cases[] = {{1, 5, 2}, {5, 3, 2}, {12, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TNpc& bandit = Make(1, 1, 8, 2);
    bandit.m_byRelation = 1;
    bandit.m_byAttackRadius = 1;
    bandit.m_wAIStyle = 5;  // runs when chasing
    const auto [x, y] = TileAt(8, 2, c.distance);
    Make(2, 3, x, y);
    bandit.m_sTarget = 2;
    gc_NpcAI.Think(1);
    EXPECT_EQ(Order(bandit), c.order);
    EXPECT_EQ(bandit.m_sTarget, c.target);
    gc_NpcSet.FreeAll();
  }
}

TEST_F(AITest, TheHealerHealsAFriendAndKeepsAwayFromEnemies) {
  TNpc& healer = Make(1, 13, 8, 10);
  healer.m_Attack[1].byRadius = 5;
  healer.m_byAttackRadius = 6;
  const auto [fx, fy] = TileAt(8, 10, 3);
  TNpc& friendly = Make(2, 1, fx, fy);
  friendly.m_nLife = 50;  // half of LifeMax
  gc_NpcAI.Think(1);
  EXPECT_EQ(healer.m_sTarget, 2);
  EXPECT_EQ(Order(healer), 25);
  EXPECT_EQ(healer.m_Order.nX, fx);

  // Healed, the friend is let go; an enemy within half the reach is kept away from.
  friendly.m_nLife = 51;
  healer.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(healer.m_sTarget, 0);
  const auto [ex, ey] = TileAt(8, 10, 2);
  TNpc& enemy = Make(3, 3, ex, ey);
  enemy.m_byRelation = 1;
  healer.m_sTarget = 3;
  gc_NpcAI.Think(1);
  EXPECT_EQ(Order(healer), 3);
  EXPECT_EQ(Sense(healer, enemy), -1);
}

TEST_F(AITest, APartnerFarBehindIsSetDownBesideThePlayerAfter21Thinks) {
  TNpc& partner = Make(1, 5, 2, 2);
  TNpc& hero = Make(2, 3, 2, 38);
  ASSERT_EQ(Map::GetDistance(2, 2, 2, 38), 25);
  gc_Player.m_sIndex = 2;
  hero.m_byActState = 2;  // walking
  for (int think = 1; think <= 20; ++think) {
    gc_NpcAI.Think(1);
    ASSERT_EQ(partner.m_MapX * 100 + partner.m_MapY, 202) << "think " << think;
  }
  gc_NpcAI.Think(1);
  EXPECT_EQ(Map::GetDistance(partner.m_MapX, partner.m_MapY, 2, 38), 1);
  EXPECT_EQ(partner.m_nDestX * 100 + partner.m_nDestY, partner.m_MapX * 100 + partner.m_MapY);
  EXPECT_EQ(partner.m_dwThink, 1u);
  EXPECT_EQ(partner.m_dwKillTick, 0u);
  // Its marks moved with it: only the two characters' tiles are marked.
  const std::vector<std::pair<int, int>> marked = MarkedTiles();
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(Map.GetNpcAt(partner.m_MapX, partner.m_MapY, 0), 1);
  EXPECT_EQ(Map.GetNpcAt(2, 38, 0), 2);
}

TEST_F(AITest, AStepOnATrapRunsItsScriptOnce) {
  // Only the map's script directory holds the trap's script.
  Write("script/map/gate.txt", script_probe::Text());
  SetDataDir("\\Save");
  gc_GuiBottom.SetMapToggle(1);  // the bottom bar's little-map button shows the map
  TNpc& hero = Make(1, 3, 6, 6);
  gc_Player.m_sIndex = 1;
  Map.GetTile(6, 6)->byTrap = 3;
  Map.SetTrapScript(3, "gate.txt");
  TOption::ShowLittleMap = 1;
  const int display = Map.GetDisplayFlag();
  hero.SetCommand(2, 9, 9, 0);

  gc_NpcAI.Think(1);
  EXPECT_EQ(script_probe::Running(), "\\script\\map\\|gate.txt");
  EXPECT_EQ(Order(hero), 0) << "it stops";
  EXPECT_STREQ(Map.TrapScript(3), "");
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  EXPECT_EQ(TOption::LittleMapClosedByScript, 1);
  EXPECT_NE(Map.GetDisplayFlag(), display);
  EXPECT_EQ(gc_GuiBottom.m_LMapBtn.m_dwState, 0u);

  script_probe::Reset();
  gc_NpcAI.Think(1);
  EXPECT_EQ(script_probe::Running(), "") << "the next step on it does nothing";
}

}  // namespace
