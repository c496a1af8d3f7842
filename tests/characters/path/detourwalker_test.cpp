// The detour walker of the duel: straight to the goal, the side it takes round a blocked step,
// the blocked direction taken again once open, and its stack of blocked directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/path/walkers.h"
#include "engine/shell/debuglog.h"
#include "tests/characters/path/path_root.h"

namespace {

class DetourWalkerTest : public PathMapTest {
 protected:
  void SetUp() override {
    PathMapTest::SetUp();
    ClearDebugLog();
  }
  Cell NextCell() {
    uint16_t x = 0, y = 0;
    EXPECT_EQ(m_walker.Next(&x, &y), 1);
    return {x, y};
  }
  TDetourWalker m_walker;
};

TEST_F(DetourWalkerTest, ReachesAnOpenGoalAndStopsNextToAWall) {
  Draw(
      {"..........", "..S.......", "..........", "..........", "..........", "..........", "......G...", ".........."});
  m_walker.Start(start.first, start.second, goal.first, goal.second);
  std::vector<Cell> cells;
  uint16_t x, y;
  while (cells.size() < 40 && m_walker.Next(&x, &y)) cells.emplace_back(x, y);
  ExpectWalkable(start, cells);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.back(), goal);

  Draw({"........", "..S.....", "........", "........", "....W...", "........"});
  m_walker.Start(start.first, start.second, goal.first, goal.second);
  cells.clear();
  while (cells.size() < 40 && m_walker.Next(&x, &y)) cells.emplace_back(x, y);
  ASSERT_FALSE(cells.empty());
  EXPECT_LT(Map::GetDistance(cells.back().first, cells.back().second, goal.first, goal.second), 2);
}

// From (4, 6) the goal lies straight right (direction 6) behind a wall at (5, 6); the tiles up
// and down the right, (4, 5) for direction 5 and (4, 7) for 7, are opened or walled.
TEST_F(DetourWalkerTest, SideTakenRoundABlockedStep) {
  struct Case {
    bool up, down;  // (4, 5) and (4, 7) free
    int goalX;      // 9 right of the walker, 0 left of it
    Cell cell;
  } cases[] = {
      {true, true, 9, {4, 5}},    // both open: direction 5
      {true, false, 9, {4, 5}},   // only 5 open
      {false, true, 9, {4, 7}},   // only 7 open
      {false, false, 9, {5, 6}},  // both walled: 6 toward a goal on the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.up << c.down);
    std::vector<std::string> rows(12, "...........");
    rows[6][5] = '#';
    if (!c.up) rows[5][4] = '#';
    if (!c.down) rows[7][4] = '#';
    Draw(rows);
    m_walker = TDetourWalker{};
    m_walker.Start(4, 6, c.goalX, 6);
    ClearDebugLog();
    EXPECT_EQ(NextCell(), c.cell);
    EXPECT_NE(DebugLogText().find("\n\xB2\xBB\xBF\xC9\xCD\xA8\xB9\xFD)"), std::string::npos);
    ASSERT_EQ(m_walker.m_nTop, 0);
    EXPECT_EQ(m_walker.m_nStack[0], 6);
  }
}

// Water blocks the step onto it but not the corner steps beside it.
TEST_F(DetourWalkerTest, TheBlockedDirectionIsTakenAgainOnceOpen) {
  std::vector<std::string> rows(12, "...........");
  rows[6][5] = '~';
  Draw(rows);
  m_walker.Start(4, 6, 9, 6);
  EXPECT_EQ(NextCell(), (Cell{4, 5}));
  // From (4, 5) direction 6 is open: it comes off the stack.
  EXPECT_EQ(NextCell(), (Cell{5, 5}));
  EXPECT_EQ(m_walker.m_nTop, -1);
}

TEST_F(DetourWalkerTest, AFullStackIsEmptiedAndEndsTheWalk) {
  std::vector<std::string> rows(12, "...........");
  rows[6][5] = '#';
  Draw(rows);
  m_walker.Start(4, 6, 9, 6);
  // 100 entries, the top a direction that is blocked as well.
  rows[6][3] = '#';
  Draw(rows);
  m_walker.m_nTop = TDetourWalker::kStack - 1;
  m_walker.m_nStack[m_walker.m_nTop] = 2;
  uint16_t x, y;
  EXPECT_EQ(m_walker.Next(&x, &y), 0);
  EXPECT_EQ(m_walker.m_nTop, -1);
  EXPECT_EQ(m_walker.m_nX, 4);
}

}  // namespace
