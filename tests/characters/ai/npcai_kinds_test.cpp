// The AI of the fighter's own rules (backing off, keeping away, hit and run) and of Kinds 6, 7,
// 11 and 15: the hopper, the spawner, the dasher and the collector, each through its think.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/ai/npcai.h"
#include "characters/player/player.h"
#include "tests/characters/map_goods.h"
#include "tests/characters/move/move_root.h"
#include "world/goods/goodskind.h"
#include "world/objects/objset.h"

namespace {

class AIKindsTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    SortEveryFolder();
    gc_Player.m_sIndex = 0;
  }
  void TearDown() override {
    gc_Player.m_sIndex = 0;
    gc_ObjSet.Clear();
    gc_ObjSet.Template().LoadIni("");
    Map.ClearGoods();
    gc_GoodsKindList.ReleaseAll();
    MoveRootTest::TearDown();
  }
  // What one think orders: the order (-1 none), and whether it leads toward the other (1), away
  // (-1) or neither (0). The order is taken back afterwards.
  struct Ordered {
    int order, sense;
    bool operator==(const Ordered&) const = default;
  };
  static Ordered ThinkOf(TNpc& n, const TNpc& other) {
    n.m_Order.nOrder = -1;
    gc_NpcAI.Think(n.m_sIndex);
    const Ordered o{n.m_Order.nOrder, n.m_Order.nOrder == -1 ? 0 : Sense(n, other)};
    n.m_Order.nOrder = -1;
    return o;
  }
  // A hostile character of a Kind on (8, 2) with vision 10, and the hero (2) d tiles below it.
  TNpc& Foe(int kind, int d) {
    TNpc& f = Make(1, kind, 8, 2);
    f.m_byRelation = 1;
    f.m_byVisionRadius = 10;
    const auto [x, y] = TileAt(8, 2, d);
    Make(2, 3, x, y);
    return f;
  }
  // A bandit (Kind 1) that has the hero as its target.
  TNpc& Bandit(int d, int reach, int vision, uint16_t style) {
    TNpc& b = Foe(1, d);
    b.m_byAttackRadius = static_cast<uint8_t>(reach);
    b.m_byVisionRadius = static_cast<uint8_t>(vision);
    b.m_wAIStyle = style;
    b.m_sTarget = 2;
    return b;
  }
  static constexpr Ordered kNone{-1, 0}, kAttack{5, 1}, kAway{3, -1};
};

// A fighter with its target within half its reach backs off for four thinks, then strikes and
// begins again; a fighter that finds no path away counts its four thinks all the same.
TEST_F(AIKindsTest, TheFighterBacksOffFourThinksThenStrikesWithOrWithoutAPath) {
  for (uint32_t path : {1u, 0u}) {
    SCOPED_TRACE(path ? "a path away" : "no path");
    TNpc& b = Bandit(1, 4, 10, 0);
    b.m_dwPathResult = path;
    // (One step away on the staggered rows need not lengthen the distance: the orders count.)
    std::vector<int> got;
    for (int think = 0; think < 6; ++think) got.push_back(ThinkOf(b, g_Npc[2]).order);
    const int back = path ? 3 : -1;
    EXPECT_EQ(got, (std::vector<int>{back, back, back, back, 5, back}));
    gc_NpcSet.FreeAll();
  }
}

// AIStyle 16 keeps away from a target that has just killed (within its vision) or that aims at
// it (within half its vision), when a path away is found; AIStyle 32 flees below a quarter of its
// life, and without a path away it does nothing else.
TEST_F(AIKindsTest, TheFighterKeepsAwayFromKillersAndWhenHurt) {
  struct Case {
    const char* what;
    uint16_t style;
    bool killed, aimed;
    int32_t life;
    uint32_t path;
    Ordered want;
  } cases[] = {
      {"nothing to fear", 16, false, false, 100, 1, kAttack},
      {"a killer", 16, true, false, 100, 1, kAway},
      {"a killer, no path away", 16, true, false, 100, 0, kAttack},
      {"aimed at", 16, false, true, 100, 1, kAway},
      {"a killer, another style", 8, true, false, 100, 1, kAttack},
      {"a quarter of its life", 32, false, false, 25, 1, kAttack},
      {"below a quarter", 32, false, false, 24, 1, kAway},
      {"below a quarter, no path away", 32, false, false, 24, 0, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Vision 20, reach 8: at 6 tiles it neither backs off nor needs to come nearer.
    TNpc& b = Bandit(6, 8, 20, c.style);
    TNpc& hero = g_Npc[2];
    b.m_nLife = c.life;
    b.m_dwPathResult = c.path;
    hero.m_wLastVictim = c.killed ? 9 : 0;
    hero.m_sTarget = c.aimed ? 1 : 0;
    EXPECT_EQ(ThinkOf(b, hero), c.want);
    gc_NpcSet.FreeAll();
  }
}

// AIStyle 8: after some attacks the fighter runs: for 4 seconds it backs away from a target within
// half its vision, and farther off it faces the target or steps up or left; then it attacks again.
TEST_F(AIKindsTest, TheFighterHitsAndRuns) {
  TNpc& b = Bandit(8, 12, 20, 8);
  TNpc& hero = g_Npc[2];
  int attacks = 0;
  while (!b.m_wAIWord && attacks < 50) {
    ASSERT_EQ(ThinkOf(b, hero), kAttack) << "attack " << attacks;
    ++attacks;
  }
  ASSERT_NE(b.m_wAIWord, 0) << "some attack begins the run";
  EXPECT_EQ(ThinkOf(b, hero), kAway);

  // Eleven tiles off: it faces the hero or steps to a free tile up or left of its own.
  const auto [x, y] = TileAt(8, 2, 11);
  hero.PlaceAt(x, y);
  const int facing = Map::GetDirection(b.m_MapX, b.m_MapY, x, y) & 7;
  std::set<std::pair<int, int>> steps;
  int faced = 0;
  for (int i = 0; i < 40; ++i) {
    const uint8_t away = static_cast<uint8_t>((facing + 4) % 8);
    b.m_byTurnGoal = away;
    b.m_Order.nOrder = -1;
    gc_NpcAI.Think(1);
    if (b.m_Order.nOrder == -1) {
      // Facing it, or a step drawn onto its own tile, which is not free.
      faced += b.m_byTurnGoal == facing;
      EXPECT_TRUE(b.m_byTurnGoal == facing || b.m_byTurnGoal == away);
    } else {
      EXPECT_EQ(b.m_Order.nOrder, 2);
      steps.insert({b.m_MapX - b.m_Order.nX, b.m_MapY - b.m_Order.nY});
    }
  }
  EXPECT_GT(faced, 0);
  EXPECT_FALSE(steps.empty());
  for (const auto& s : steps) EXPECT_TRUE(s.first >= 0 && s.first <= 1 && s.second >= 0 && s.second <= 1);

  Advance(4000);
  EXPECT_EQ(ThinkOf(b, hero), kAttack) << "the run is over";
}

// The hopper (Kind 6) flees a threat; otherwise it hops about a Kind-2 map object within eight
// tiles (other objects are nothing to it) until the object is gone.
TEST_F(AIKindsTest, TheHopperHopsAboutItsGroundObjectAndFleesThreats) {
  WriteTemplate("rock.ini", TObj::kStatic, 0);
  WriteTemplate("puddle.ini", TObj::kGround, 0);
  ASSERT_EQ(gc_ObjSet.Template().LoadIni("rock.ini"), 1);
  ASSERT_GT(gc_ObjSet.AddObj(9, 22), 0);
  ASSERT_EQ(gc_ObjSet.Template().LoadIni("puddle.ini"), 1);
  const int puddle = gc_ObjSet.AddObj(10, 26);
  ASSERT_GT(puddle, 0);
  TNpc& frog = Make(1, 6, 8, 20);
  frog.m_byVisionRadius = 4;
  const auto nearPuddle = [&] {
    return frog.m_Order.nOrder == 29 && std::abs(frog.m_Order.nX - 10) <= 2 && std::abs(frog.m_Order.nY - 26) <= 2;
  };
  for (int think = 0; think < 2; ++think) {
    frog.m_Order.nOrder = -1;
    gc_NpcAI.Think(1);
    EXPECT_EQ(frog.m_wUseObj, puddle);
    EXPECT_TRUE(nearPuddle()) << frog.m_Order.nOrder << " " << frog.m_Order.nX << "," << frog.m_Order.nY;
  }
  // A frog of its own group on the move is no threat; a walking bandit is: it hops away.
  TNpc& other = Make(2, 6, 8, 23);
  other.m_byActState = 2;
  frog.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_TRUE(nearPuddle());
  TNpc& bandit = Make(3, 1, 9, 23);
  bandit.m_byActState = 2;
  frog.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(frog.m_Order.nOrder, 29);
  EXPECT_LT(frog.m_Order.nY, 20) << "away from the bandit below";
  bandit.Remove();
  other.Remove();
  // The puddle gone, it is forgotten.
  gc_ObjSet.RemoveByName("puddle");
  frog.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(frog.m_wUseObj, 0);
  EXPECT_EQ(frog.m_Order.nOrder, -1);
}

// The spawner (Kind 7) makes creatures (order 22) at a target it sees; it drops a target beyond
// its vision or dying, and without one it finds the nearest enemy or stands.
TEST_F(AIKindsTest, TheSpawnerSpawnsAtATargetItSees) {
  struct Case {
    const char* what;
    int distance;
    bool wall;
    int targetState;
    int order;
    bool kept;
  } cases[] = {
      {"in sight", 6, false, 0, 22, true},   {"behind a wall", 6, true, 0, -1, true},
      {"beyond its vision", 12, false, 0, -1, false}, {"dying", 6, false, 12, -1, false},
      {"dying later", 6, false, 27, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.CreateEmpty(kMapW, kMapH);
    TNpc& den = Foe(7, c.distance);
    TNpc& hero = g_Npc[2];
    hero.m_byActState = static_cast<uint8_t>(c.targetState);
    if (c.wall)
      for (int wx = 0; wx < kMapW; ++wx) Map.SetTileFlags(wx, 6, 0x80);
    den.m_sTarget = 2;
    den.m_Order.nOrder = -1;
    gc_NpcAI.Think(1);
    EXPECT_EQ(den.m_Order.nOrder, c.order);
    if (c.order == 22) {
      EXPECT_EQ(den.m_Order.nX * 100 + den.m_Order.nY, hero.m_MapX * 100 + hero.m_MapY);
    }
    EXPECT_EQ(den.m_sTarget, c.kept ? 2 : 0);
    gc_NpcSet.FreeAll();
  }
  // No target: the hero in sight becomes it; nobody there, it stands.
  TNpc& den = Foe(7, 5);
  TNpc& hero = g_Npc[2];
  gc_NpcAI.Think(1);
  EXPECT_EQ(den.m_sTarget, 2);
  hero.Remove();
  den.m_sTarget = 0;
  den.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(den.m_Order.nOrder, 0);
}

// The dasher (Kind 11): next to its target it strikes; within its second slot's reach beyond the
// first's it dashes one think in three, when the first step is free, and otherwise runs nearer.
TEST_F(AIKindsTest, TheDasherStrikesNearAndDashesFromFarther) {
  struct Case {
    const char* what;
    int distance;
    bool blocked;
    int strikes, minDashes, maxDashes, minRuns, minIdle;  // of 60 thinks
  } cases[] = {
      {"next to it", 1, false, 60, 0, 0, 0, 0},
      {"in the dash's reach", 3, false, 0, 10, 30, 30, 0},
      {"in the dash's reach, a wall ahead", 3, true, 0, 0, 0, 30, 10},
      {"beyond both reaches", 7, false, 0, 0, 0, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.CreateEmpty(kMapW, kMapH);
    TNpc& lancer = Foe(11, c.distance);
    lancer.m_wAIStyle = 4;  // runs
    lancer.m_Attack[0].byRadius = 1;
    lancer.m_Attack[1].byRadius = 5;
    // Walls over the two rows below it: its first step toward the hero meets one.
    for (int wx = 0; c.blocked && wx < kMapW; ++wx)
      for (int wy : {3, 4}) Map.SetTileFlags(wx, wy, 0x80);
    int strikes = 0, dashes = 0, runs = 0, idle = 0;
    for (int i = 0; i < 60; ++i) {
      lancer.m_byActState = 0;
      lancer.PlaceAt(8, 2);
      lancer.m_dwLastAttackTick = m_now - 60000;
      lancer.m_Order.nOrder = -1;
      lancer.m_sTarget = 2;
      gc_NpcAI.Think(1);
      strikes += lancer.m_byActState == 5;
      dashes += lancer.m_byActState == 23;
      runs += lancer.m_Order.nOrder == 3;
      idle += lancer.m_byActState == 0 && lancer.m_Order.nOrder == -1;
    }
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_GE(dashes, c.minDashes);
    EXPECT_LE(dashes, c.maxDashes);
    EXPECT_GE(runs, c.minRuns);
    EXPECT_GE(idle, c.minIdle);
    EXPECT_EQ(strikes + dashes + runs + idle, 60);
    gc_NpcSet.FreeAll();
  }
}

// The collector (Kind 15) takes goods next to it, goes for goods farther away and for healing
// goods it sees lying near, keeps away from an enemy, and otherwise takes the nearest character
// of another Kind as its target.
TEST_F(AIKindsTest, TheCollectorTakesGoodsAndKeepsAwayFromEnemies) {
  WriteGoods(1, "herb", 9, 30);
  WriteGoods(2, "stone", 1);
  TNpc& magpie = Make(1, 15, 8, 20);
  magpie.m_nLife = 50;
  // Goods of no healing lie near: nothing to go for; a herb four tiles off is.
  LayGoods(2, 9, 21);
  const auto [hx, hy] = TileAt(8, 20, 4);
  const int herb = LayGoods(1, hx, hy);
  magpie.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_wPickGoods, herb);
  EXPECT_EQ(magpie.m_Order.nOrder, 3);
  EXPECT_EQ(magpie.m_Order.nX * 100 + magpie.m_Order.nY, hx * 100 + hy);
  // Next to the herb it takes it: the herb leaves the map and heals it.
  magpie.PlaceAt(hx, hy - 2);
  ASSERT_LE(Map::GetDistance(hx, hy - 2, hx, hy), 1);
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_nLife, 80);
  EXPECT_EQ(Map.GetGoodsAt(hx, hy), 0);
  EXPECT_EQ(magpie.m_wPickGoods, 0);
  // Goods gone before it gets there are forgotten.
  const int again = LayGoods(1, 3, 30);
  magpie.m_wPickGoods = static_cast<uint16_t>(again);
  Map.RemoveGoodsAt(3, 30, again);
  magpie.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_wPickGoods, 0);
  Map.ClearGoods();

  // A character of another Kind in sight becomes its target, an enemy before anyone else; an
  // enemy as its target is kept away from, and with no path away it stands facing it.
  magpie.PlaceAt(8, 20);
  const auto [ex, ey] = TileAt(8, 20, 3);
  TNpc& townsman = Make(3, 0, ex + 1, ey);
  magpie.m_sTarget = 0;
  magpie.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_sTarget, 3);
  EXPECT_EQ(magpie.m_Order.nOrder, -1) << "a friend is nothing to flee";
  TNpc& cat = Make(2, 1, ex, ey);
  cat.m_byRelation = 1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_sTarget, 2);
  townsman.Remove();
  magpie.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_Order.nOrder, 3);
  EXPECT_GT(Map::GetDistance(magpie.m_Order.nX, magpie.m_Order.nY, ex, ey), 3) << "away";
  magpie.m_dwPathResult = 0;
  magpie.m_byTurnGoal = static_cast<uint8_t>((Map::GetDirection(8, 20, ex, ey) + 4) & 7);
  magpie.m_Order.nOrder = -1;
  gc_NpcAI.Think(1);
  EXPECT_EQ(magpie.m_Order.nOrder, -1);
  EXPECT_EQ(magpie.m_byTurnGoal, Map::GetDirection(8, 20, ex, ey) & 7) << "it faces the cat";
}

}  // namespace
