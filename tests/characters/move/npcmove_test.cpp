// Movement on the empty map: turning, walking tile by tile on the game tick, two walkers bound
// for one cell, the player boxed in, straight flights, vanishing, slides and the special action.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/characters/move/move_root.h"

namespace {

using Tile = std::pair<int, int>;

class MoveTest : public MoveRootTest {
 protected:
  static Tile At(const TNpc& n) { return {n.m_MapX, n.m_MapY}; }
  // Orders a walk and runs frames until the walk ended (standing at last) or limit frames.
  int WalkUntilStanding(TNpc& n, Tile to, int limit) {
    n.SetCommand(2, to.first, to.second, 0);
    n.m_dwThink = 1;
    int frames = 0;
    do {
      Frame();
      ++frames;
    } while (frames < limit && n.m_byActState != 0);
    return frames;
  }
};

TEST_F(MoveTest, TurnsTheShorterWayOneStepPerTwentyMilliseconds) {
  struct Case {
    int from, to;
    std::vector<int> dirs;
  } cases[] = {
      {1, 5, {0, 7, 6, 5}},  // four apart from the lower side: by -1
      {5, 1, {6, 7, 0, 1}},  // four apart from the higher side: by +1
      {0, 3, {1, 2, 3}},    {6, 1, {7, 0, 1}}, {2, 7, {1, 0, 7}}, {4, 2, {3, 2}},
  };
  TNpc& n = Make(1, 0, 8, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    n.m_byDir = static_cast<uint8_t>(c.from);
    const auto [x, y] = Stepped(8, 20, c.to, 2);
    ASSERT_EQ(Map::GetDirection(8, 20, x, y), c.to);
    n.FaceCell(x, y);
    std::vector<int> seen;
    for (int step = 0; step < 8 && n.m_byTurnMode; ++step) {
      Advance(20);
      n.Update();
      EXPECT_EQ(n.m_byDir, seen.empty() ? c.from : seen.back()) << "20 ms are not enough";
      Advance(1);
      n.Update();
      seen.push_back(n.m_byDir);
    }
    EXPECT_EQ(seen, c.dirs);
    EXPECT_EQ(n.m_byTurnMode, 0);
  }
  // Facing the direction it has already: no turn.
  n.FaceCell(Stepped(8, 20, n.m_byDir, 2).first, Stepped(8, 20, n.m_byDir, 2).second);
  EXPECT_EQ(n.m_byTurnMode, 0);
}

// Game ticks from the order until the walker stands on the next tile with offsets 0, the tile
// changing halfway; exactly one tile marked after every tick. Speed 1 moves on every second tick.
TEST_F(MoveTest, TicksPerTileByWalkSpeed) {
  struct Case {
    int speed, dir, crossAt, ticks;
  } cases[] = {{2, 0, 8, 16}, {4, 0, 4, 8}, {1, 0, 31, 63}, {2, 6, 8, 16}, {4, 6, 4, 8}, {2, 7, 4, 8}, {1, 7, 15, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dir " << c.dir);
    TNpc& n = Make(1, 0, 6, 10, c.speed);
    n.m_byDir = static_cast<uint8_t>(c.dir);
    const Tile next = Stepped(6, 10, c.dir), far = Stepped(6, 10, c.dir, 4);
    n.SetCommand(2, far.first, far.second, 0);
    n.m_dwThink = 1;
    int ticks = 0;
    do {
      Frame();
      ++ticks;
      ASSERT_EQ(MarkedTiles(), (std::vector<Tile>{At(n)})) << "tick " << ticks;
      EXPECT_EQ(At(n), (ticks < c.crossAt ? Tile{6, 10} : next)) << "tick " << ticks;
    } while ((n.m_sOffX || n.m_sOffY) && ticks < 200);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(n.m_byActState, 2);
    // Between game ticks nothing moves.
    Frame(0);
    Frame(0);
    EXPECT_EQ(n.m_sOffX, 0);
    EXPECT_EQ(n.m_sOffY, 0);
    n.Remove();
  }
}

// Two walkers crossing at one cell: the one updated second waits while the first goes on, then
// plans again; both arrive and never share a tile.
TEST_F(MoveTest, TwoWalkersBoundForOneCell) {
  TNpc& a = Make(1, 0, 5, 10);
  TNpc& b = Make(2, 0, 3, 14);
  a.m_byDir = 0;
  b.m_byDir = 6;
  const Tile aGoal{5, 20}, bGoal{9, 14};
  a.SetCommand(2, aGoal.first, aGoal.second, 0);
  b.SetCommand(2, bGoal.first, bGoal.second, 0);
  a.m_dwThink = b.m_dwThink = 1;
  bool aWaited = false, bWaited = false;
  for (int f = 0; f < 400; ++f) {
    // What the AI would do: a walker that stood before its goal walks on.
    for (TNpc* n : {&a, &b}) {
      const Tile goal = n == &a ? aGoal : bGoal;
      if (n->m_byActState == 0 && n->m_dwThink && At(*n) != goal) n->SetCommand(2, goal.first, goal.second, 0);
    }
    Frame();
    aWaited |= a.m_byActState == 14;
    bWaited |= b.m_byActState == 14;
    ASSERT_NE(At(a), At(b)) << "frame " << f;
    if (At(a) == aGoal && At(b) == bGoal && a.m_byActState == 0 && b.m_byActState == 0) break;
  }
  EXPECT_FALSE(aWaited);
  EXPECT_TRUE(bWaited);
  EXPECT_EQ(At(a), aGoal);
  EXPECT_EQ(At(b), bGoal);
}

// Walled in (and in a corner of the map), the player's character stands where it is with
// either walker; characters in the way do not stop it.
TEST_F(MoveTest, ABoxedInPlayerStands) {
  struct Case {
    Tile at;
    std::vector<Tile> walls;
    Tile goal;
  } cases[] = {
      {{8, 20}, {{7, 19}, {8, 19}, {7, 20}, {9, 20}, {7, 21}, {8, 21}, {8, 18}, {8, 22}}, {8, 30}},
      {{0, 0}, {{0, 1}, {1, 0}, {0, 2}}, {5, 8}},
  };
  for (int finder = 0; finder < 2; ++finder) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "finder " << finder << " at " << c.at.first << "," << c.at.second);
      ASSERT_EQ(Map.CreateEmpty(kMapW, kMapH), 1);
      Walls(c.walls);
      TNpc& p = Make(1, 3, c.at.first, c.at.second);
      p.m_byPathFinder = static_cast<uint8_t>(finder);
      WalkUntilStanding(p, c.goal, 100);
      for (int f = 0; f < 40; ++f) Frame();
      EXPECT_EQ(At(p), c.at);
      EXPECT_EQ(p.m_byActState, 0);
      EXPECT_EQ(MarkedTiles(), (std::vector<Tile>{c.at}));
      p.Remove();
    }
  }
  // Boxed in by characters instead, it walks out over one of them.
  ASSERT_EQ(Map.CreateEmpty(kMapW, kMapH), 1);
  TNpc& p = Make(1, 3, 8, 20);
  int index = 2;
  for (Tile t : cases[0].walls) Make(index++, 0, t.first, t.second);
  p.SetCommand(2, 8, 30, 0);
  p.m_dwThink = 1;
  for (int f = 0; f < 40; ++f) Frame();
  EXPECT_NE(At(p), (Tile{8, 20}));
}

TEST_F(MoveTest, FindPathMovesAGoalThatCannotBeReached) {
  // A wall closes the goal in; the finder walks toward it as far as the way is free.
  for (int x = 0; x < kMapW; ++x) Map.SetTileFlags(x, 24, 0x80);
  TNpc& n = Make(1, 0, 8, 16);
  n.m_byPathFinder = 1;
  EXPECT_EQ(n.FindPath(8, 32), 1u);
  EXPECT_EQ(n.m_dwPathResult, 1u);
  Tile last{-1, -1};
  uint16_t x, y;
  while (n.PathFinder().Next(&x, &y)) last = {x, y};
  EXPECT_EQ(last, (Tile{8, 22}));
  // Standing on a wall, the character is told there is no way.
  Map.GetTile(8, 16)->byFlags |= 0x40;
  EXPECT_EQ(n.FindPath(8, 32), 0u);
  EXPECT_EQ(n.m_dwPathResult, 0u);
}

// Straight flights at 16 pixels a step from (4, 20) toward (9, 20), five tiles right.
TEST_F(MoveTest, FlightPlans) {
  struct Case {
    const char* name;
    std::vector<Tile> walls;
    Tile character;  // {-1, -1}: none
    int traps;
    int planned;
    int steps;
    Tile lands;
  } cases[] = {
      {"a clear line", {}, {-1, -1}, 1, 1, 20, {9, 20}},
      {"a character on the line", {}, {6, 20}, 1, 1, 20, {9, 20}},
      // Each step's point lies on the row's centre line: a point on the corner between two
      // tiles belongs to the tile below it.
      {"a wall on the line", {{7, 20}}, {-1, -1}, 1, 1, 10, {6, 21}},
      {"a blocked goal", {{9, 20}}, {-1, -1}, 1, 0, 0, {4, 20}},
      {"a trap on the line", {}, {-1, -1}, 1, 1, 7, {6, 20}},
      {"the hop flies over traps", {}, {-1, -1}, 0, 1, 20, {9, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Map.CreateEmpty(kMapW, kMapH), 1);
    Walls(c.walls);
    Map.SetTrapScript(1, "t.txt");
    if (std::string(c.name).find("trap") != std::string::npos) Map.GetTile(6, 20)->byTrap = 1;
    TNpc& n = Make(1, 3, 4, 20);
    if (c.character.first >= 0) Make(2, 0, c.character.first, c.character.second);
    ASSERT_EQ(n.PlanFlight(9, 20, 16, c.traps), c.planned);
    if (!c.planned) continue;
    EXPECT_EQ(n.m_sStepCount, c.steps);
    EXPECT_EQ(n.m_sVelX, 16000);
    EXPECT_EQ(n.m_sVelY, 0);
    n.m_sStep = 1;
    int ticks = 0;
    while (!n.FlightStep(4) && ticks < 100) {
      ++ticks;
      ASSERT_LE(MarkedTiles().size(), c.character.first >= 0 ? 2u : 1u);
    }
    EXPECT_EQ(At(n), c.lands);
    EXPECT_EQ(n.m_sLift, 0);
    EXPECT_EQ(n.m_sOffX, 0);
    n.Remove();
    g_Npc[2].Remove();
  }
}

TEST_F(MoveTest, ThePlayersJumpFliesAndLands) {
  TNpc& p = Make(1, 3, 4, 20);
  p.m_byDir = 6;
  p.SetCommand(4, 9, 20, 0);
  p.m_dwThink = 1;
  Frame();
  ASSERT_EQ(p.m_byActState, 4);
  int lowest = 0;
  for (int f = 0; f < 200 && p.m_byActState == 4; ++f) {
    Frame();
    lowest = std::min<int>(lowest, p.m_sLift);
  }
  EXPECT_EQ(p.m_byActState, 0);
  EXPECT_EQ(At(p), (Tile{9, 20}));
  EXPECT_LT(lowest, 0);
  EXPECT_EQ(MarkedTiles(), (std::vector<Tile>{{9, 20}}));
}

// WalkSpeed 0: the character fades out and reappears at the destination instead of walking.
TEST_F(MoveTest, ASpeedZeroCharacterVanishesAndReappears) {
  TNpc& n = Make(1, 0, 4, 10, 0);
  n.SetCommand(2, 12, 30, 0);
  n.m_dwThink = 1;
  std::set<int> states;
  for (int f = 0; f < 100 && (states.empty() || n.m_byActState != 0); ++f) {
    Frame();
    states.insert(n.m_byActState);
    ASSERT_LE(MarkedTiles().size(), 1u);
  }
  EXPECT_EQ(states, (std::set<int>{0, 16, 18}));
  EXPECT_EQ(At(n), (Tile{12, 30}));
  EXPECT_EQ(MarkedTiles(), (std::vector<Tile>{{12, 30}}));
}

// A slide moves exactly one tile in its direction, on every update, and ends standing.
TEST_F(MoveTest, ASlideMovesOneTile) {
  for (int dir : {0, 3, 6}) {
    SCOPED_TRACE(dir);
    TNpc& n = Make(1, 1, 8, 20);
    n.m_byDir = 2;
    n.SetCommand(31, dir, 0, 0);
    n.m_dwThink = 1;
    for (int f = 0; f < 40 && (f == 0 || n.m_byActState == 31); ++f) Frame(0);
    EXPECT_EQ(n.m_byActState, 0);
    EXPECT_EQ(At(n), Stepped(8, 20, dir));
    EXPECT_EQ(n.m_byTurnGoal, 2);
    n.Remove();
  }
}

// The special action holds its last frame; with the hold flag it stays however long (past the
// six seconds after which a last victim is forgotten), then ends 500 ms after the hold began.
TEST_F(MoveTest, ASpecialActionHoldsItsLastFrame) {
  WriteSprite8("bow.mpc", 3, 50);
  TNpc& n = Make(1, 0, 8, 20);
  n.m_dwHoldSpecial = 1;
  n.DoSpecialAction("bow.mpc");
  ASSERT_EQ(n.m_byActState, 13);
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(n.Res().GetFrame(), 2);
  for (int f = 0; f < 300; ++f) Frame();
  EXPECT_EQ(n.m_byActState, 13);
  EXPECT_EQ(n.Res().GetFrame(), 2);
  n.m_dwHoldSpecial = 0;
  Frame();
  EXPECT_EQ(n.m_byActState, 0);
  EXPECT_EQ(n.Res().GetImage(NpcRes::kSpecial), 0);
  // Without the hold flag it ends half a second after the hold.
  n.DoSpecialAction("bow.mpc");
  int frames = 0;
  while (n.m_byActState == 13 && frames < 100) Frame(), ++frames;
  EXPECT_GT(frames * static_cast<int>(kFrameMs), 500);
  EXPECT_LT(frames * static_cast<int>(kFrameMs), 500 + 4 * 50 + 2 * static_cast<int>(kFrameMs));
}

}  // namespace
