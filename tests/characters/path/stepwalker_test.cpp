// The step walker on small maps: straight to the goal, round a wall on its shorter side, next to
// a goal on a wall, and what it answers when it is boxed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/path/walkers.h"
#include "tests/characters/path/path_root.h"

namespace {

class StepWalkerTest : public PathMapTest {
 protected:
  // The cells handed out until the walker ends (at most limit).
  std::vector<Cell> Walk(Cell from, Cell to, int limit = 100) {
    m_walker.Start(from.first, from.second, to.first, to.second);
    std::vector<Cell> cells;
    uint16_t x, y;
    while (static_cast<int>(cells.size()) < limit && m_walker.Next(&x, &y)) cells.emplace_back(x, y);
    return cells;
  }
  TStepWalker m_walker;
};

TEST_F(StepWalkerTest, WalksStraightToAnOpenGoal) {
  Draw({"..........", "..........", "....S.....", "..........", "..........", "..........", "..........", "..........",
        "....G.....", ".........."});
  const std::vector<Cell> cells = Walk(start, goal);
  ExpectWalkable(start, cells);
  // Straight down: three corner steps of two rows each.
  EXPECT_EQ(cells, (std::vector<Cell>{{4, 4}, {4, 6}, {4, 8}}));
  uint16_t x, y;
  EXPECT_EQ(m_walker.Next(&x, &y), 0);
}

// A wall reaching far to one side of the straight line and a little to the other: the walker
// goes round its near end, whichever side that is, and reaches the goal.
TEST_F(StepWalkerTest, GoesRoundAWallOnItsShorterSide) {
  struct Case {
    const char* wall;
    int startX;
    bool right;  // the near end lies right of the line
  } cases[] = {{"##########..", 7, true}, {"..##########", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    std::vector<std::string> rows(11, "............");
    rows[5] = c.wall;
    rows[2][c.startX] = 'S';
    rows[9][c.startX] = 'G';
    Draw(rows);
    const std::vector<Cell> cells = Walk(start, goal);
    ASSERT_FALSE(cells.empty());
    ExpectWalkable(start, cells);
    EXPECT_EQ(cells.back(), goal);
    int maxX = 0, minX = 99;
    for (const Cell& k : cells) maxX = std::max(maxX, k.first), minX = std::min(minX, k.first);
    if (c.right) {
      EXPECT_GE(maxX, 10);
      EXPECT_GE(minX, c.startX - 1);
    } else {
      EXPECT_LE(minX, 1);
      EXPECT_LE(maxX, c.startX + 1);
    }
  }
}

TEST_F(StepWalkerTest, StopsNextToAGoalOnAWall) {
  Draw({"........", "..S.....", "........", "........", "........", "....W...", "........"});
  const std::vector<Cell> cells = Walk(start, goal);
  ASSERT_FALSE(cells.empty());
  ExpectWalkable(start, cells);
  EXPECT_LT(Map::GetDistance(cells.back().first, cells.back().second, goal.first, goal.second), 2);
  EXPECT_EQ(Flags(cells.back()), 0);
}

// Walled in, the walker still answers with a cell: the one of the last direction it tried,
// which the map refuses.
TEST_F(StepWalkerTest, BoxedInItAnswersABlockedCell) {
  Draw({"......", ".###..", ".#S#..", ".###..", "......", "......", "......", "..G..."});
  // (2, 2) lies on an even row: its neighbours are the walls drawn round it and (2, 0), (2, 4)
  // across its corners, which the walls beside them close.
  uint16_t x, y;
  m_walker.Start(start.first, start.second, goal.first, goal.second);
  ASSERT_EQ(m_walker.Next(&x, &y), 1);
  const int d = StepDir(start, {x, y});
  ASSERT_GE(d, 0);
  EXPECT_EQ(Map.TestPass(start.first, start.second, d), 0);
}

TEST_F(StepWalkerTest, ANewGoalResetsTheDetourTheSameGoalKeepsIt) {
  Draw({"......", "......"});
  m_walker.Start(0, 0, 5, 1);
  m_walker.m_nDetourCount = 3;
  m_walker.m_nSide = -1;
  m_walker.Start(1, 1, 5, 1);
  EXPECT_EQ(m_walker.m_nDetourCount, 3);
  EXPECT_EQ(m_walker.m_nSide, -1);
  EXPECT_EQ(m_walker.m_nX, 1);
  m_walker.Start(1, 1, 4, 1);
  EXPECT_EQ(m_walker.m_nDetourCount, 0);
  EXPECT_EQ(m_walker.m_nSide, 1);
}

}  // namespace
