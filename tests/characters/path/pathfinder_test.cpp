// The path finder on small maps: walls, corners, blocked goals, the cost limit, and the order in
// which paths of equal cost are taken, checked against a plain transcription of the search that
// keeps its open list as a linked list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "characters/path/walkers.h"
#include "tests/characters/path/path_root.h"

namespace {

class PathFinderTest : public PathMapTest {
 protected:
  // Finds and reads the whole path.
  int FindPath(Cell from, Cell to, std::vector<Cell>* path) {
    const int found = m_finder.Find(from.first, from.second, to.first, to.second);
    path->clear();
    uint16_t x, y;
    while (m_finder.Next(&x, &y)) path->emplace_back(x, y);
    return found;
  }
  TPathFinder m_finder;
};

// The search as written down, node by node: the reference for the order of equal costs.
int ReferenceFind(int sx, int sy, int gx, int gy, std::vector<std::pair<int, int>>* path) {
  struct N {
    int f, h, g, x, y, parent;
    int nb[8];
    bool closed;
  };
  std::vector<N> nodes;
  std::list<int> open;
  path->clear();
  if (sx == gx && sy == gy) return 1;
  const auto add = [&](int x, int y, int g, int parent) {
    N n{};
    n.x = x, n.y = y, n.g = g, n.parent = parent;
    n.h = Map::GetDistance(x, y, gx, gy);
    n.f = n.h * n.h + g * g;
    for (int& k : n.nb) k = -1;
    nodes.push_back(n);
    const int id = static_cast<int>(nodes.size()) - 1;
    auto it = open.begin();
    while (it != open.end() && nodes[*it].f <= n.f) ++it;
    open.insert(it, id);
    return id;
  };
  const auto find = [&](int x, int y) {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].x == x && nodes[i].y == y) return static_cast<int>(i);
    return -1;
  };
  const bool goalBlocks = Map.GetBlock(gx, gy) != 0;
  add(sx, sy, 0, -1);
  for (int taken = 1;; ++taken) {
    if (open.empty()) return 0;
    const int cur = open.front();
    open.pop_front();
    nodes[cur].closed = true;
    if (taken > 1200 || nodes[cur].g > 100) return 0;
    const int cx = nodes[cur].x, cy = nodes[cur].y;
    if ((cx == gx && cy == gy) || (goalBlocks && Map::GetDistance(cx, cy, gx, gy) < 2)) {
      for (int n = cur; nodes[n].parent >= 0; n = nodes[n].parent)
        path->insert(path->begin(), {nodes[n].x, nodes[n].y});
      return 1;
    }
    for (int d = 0; d < 8; ++d) {
      if (!Map.TestPass(cx, cy, d)) continue;
      int nx = cx, ny = cy;
      Map::Step(nx, ny, d);
      const int g = nodes[cur].g + ((d & 1) ? 2 : 4);
      int id = find(nx, ny);
      if (id < 0) {
        id = add(nx, ny, g, cur);
      } else if (g < nodes[id].g) {
        nodes[id].parent = cur, nodes[id].g = g, nodes[id].f = nodes[id].h * nodes[id].h + g * g;
        if (nodes[id].closed) {
          std::vector<int> stack{id};
          while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            for (int e = 0; e < 8; ++e) {
              const int m = nodes[p].nb[e];
              const int mg = nodes[p].g + ((e & 1) ? 2 : 4);
              if (m < 0 || nodes[m].g <= mg) continue;
              nodes[m].parent = p, nodes[m].g = mg, nodes[m].f = nodes[m].h * nodes[m].h + mg * mg;
              stack.push_back(m);
            }
          }
        }
      }
      nodes[cur].nb[d] = id;
    }
  }
}

struct MapCase {
  const char* name;
  std::vector<std::string> rows;
  int found;
  // Cells the path must pass (in order), or the cell it must end next to (blocked goals).
  std::vector<std::pair<int, int>> through;
  int length = -1;  // -1: not pinned
};

TEST_F(PathFinderTest, SmallMaps) {
  const MapCase cases[] = {
      {"a wall with a gap",
       {"..........", "....S.....", "..........", "..........", "###.######", "..........", "..........", "....G.....",
        ".........."},
       1,
       {{3, 4}}},
      // Right across the corner of S: the tiles above and below the step hold a wall, and the way
      // goes round them.
      {"a corner step beside a 0x80 tile",
       {"........", "........", "........", "...#....", "...SG...", "...#....", "........", "........"},
       1,
       {},
       6},
      {"a corner step beside 0x40 tiles",
       {"........", "........", "........", "...~....", "...SG...", "...~....", "........", "........"},
       1,
       {},
       1},
      {"a goal on a wall", {"........", "..S.....", "........", "........", "....W...", "........"}, 1, {}, -1},
      {"a walled-in goal", {"........", ".S......", "........", "...###..", "...#G#..", "...###..", "........"}, 0, {}},
      {"water is not walked on", {".....", ".S...", "~~~~~", "~~~~~", "...G.", "....."}, 0, {}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(c.rows);
    const Cell to = goal;
    std::vector<Cell> path;
    EXPECT_EQ(FindPath(start, to, &path), c.found);
    if (!c.found) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ExpectWalkable(start, path);
    ASSERT_FALSE(path.empty());
    if (Map.GetBlock(to.first, to.second)) {
      EXPECT_LT(Map::GetDistance(path.back().first, path.back().second, to.first, to.second), 2);
      EXPECT_EQ(Flags(path.back()), 0);
    } else {
      EXPECT_EQ(path.back(), to);
    }
    if (c.length >= 0) {
      EXPECT_EQ(static_cast<int>(path.size()), c.length);
    }
    size_t k = 0;
    for (const Cell& p : path) {
      if (k < c.through.size() && p == c.through[k]) ++k;
    }
    EXPECT_EQ(k, c.through.size());
  }
}

TEST_F(PathFinderTest, StartOnTheGoalAnswersWithNoCells) {
  Draw({"....", ".S..", "...."});
  EXPECT_EQ(m_finder.Find(1, 1, 1, 1), 1);
  EXPECT_EQ(m_finder.Found(), 0);
  uint16_t x = 7, y = 7;
  EXPECT_EQ(m_finder.Next(&x, &y), 0);
  EXPECT_EQ(x, 7);
  // A failed search leaves nothing of the path before it.
  ASSERT_EQ(m_finder.Find(1, 1, 3, 2), 1);
  EXPECT_GT(m_finder.PathLength(), 0u);
  Map.SetTileFlags(3, 2, 0x80);
  for (int d = 0; d < 8; ++d) {
    int nx = 3, ny = 2;
    Map::Step(nx, ny, d);
    Map.SetTileFlags(nx, ny, 0x80);
  }
  Map.SetTileFlags(1, 1, 0);
  EXPECT_EQ(m_finder.Find(1, 1, 3, 2), 0);
  EXPECT_EQ(m_finder.Next(&x, &y), 0);
}

// A corridor one tile wide: 50 steps across tile edges cost 100 and are found, 51 are not.
TEST_F(PathFinderTest, APathCostingMoreThanOneHundredIsNotFound) {
  std::vector<std::string> rows(60, "#.#");
  Draw(rows);
  std::vector<Cell> path;
  ASSERT_EQ(FindPath({1, 0}, {1, 50}, &path), 1);
  EXPECT_EQ(path.size(), 50u);
  EXPECT_EQ(FindPath({1, 0}, {1, 51}, &path), 0);
  EXPECT_TRUE(path.empty());
}

// A pillar straight between S and G on a symmetric map: the ways round it on either side cost
// the same, and the one whose nodes entered the open list first is taken.
TEST_F(PathFinderTest, EqualCostsKeepTheOrderTheyWereFoundIn) {
  Draw({"...........", "...........", ".....S.....", "...........", "....###....", "....###....", "...........",
        "...........", ".....G.....", "...........", "..........."});
  std::vector<Cell> path;
  ASSERT_EQ(FindPath(start, goal, &path), 1);
  ExpectWalkable(start, path);
  const std::vector<Cell> golden = {{4, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}, {5, 8}};
  EXPECT_EQ(path, golden);
  std::vector<Cell> reference;
  ASSERT_EQ(ReferenceFind(start.first, start.second, goal.first, goal.second, &reference), 1);
  EXPECT_EQ(path, reference);
  // Two tiles straight down: the corner step met first beats the two edge steps of equal cost.
  Draw({".....", ".....", "..S..", ".....", "..G..", "....."});
  ASSERT_EQ(FindPath(start, goal, &path), 1);
  EXPECT_EQ(path, std::vector<Cell>{goal});
}

// A map on which a closed node finds a cheaper way: the nodes expanded from it take that way
// too, and the path starts differently than without the improvement passed on.
TEST_F(PathFinderTest, ACheaperWayToAClosedNodeIsPassedOn) {
  Draw({"..~...........~.#", "................~", ".#.....#..#.~~.~.", "#........~.......", ".#......#.##..#..",
        "#..###.....#...#.", "#..#....#......~.", "...#.#..~.#...#..", "~.#..~#..#~#...~~", "#.~.....#..#...#.",
        "#..#..~...#..~#~.", ".....#...........", "#........#.......", ".##....~~..~.#..#", "~.#...~..#.~#....",
        ".........#......#", "....~............", "..~.#.#.~....#...", "#~.~~..........~#", "......~~#~..#....",
        "##.....~.#..~.##~", "........#....##..", "....#...#~#....##", "...#.#~~.....~...", "#..#..~#~#..#.~##",
        ".##.....#...#...#", "....#.#.........."});
  std::vector<Cell> path;
  ASSERT_EQ(FindPath({14, 3}, {3, 25}, &path), 1);
  ExpectWalkable({14, 3}, path);
  const std::vector<Cell> golden = {{15, 4},  {14, 5},  {14, 6},  {13, 7},  {13, 8},  {12, 9}, {12, 10},
                                    {11, 11}, {11, 12}, {10, 13}, {10, 15}, {10, 16}, {9, 17}, {9, 16},
                                    {8, 15},  {7, 15},  {6, 15},  {6, 16},  {5, 17},  {5, 18}, {5, 20},
                                    {5, 22},  {4, 23},  {4, 24},  {3, 25}};
  EXPECT_EQ(path, golden);
}

// Random maps of walls and water, random goals (some on walls): the same answers and the same
// cells as the node-by-node search.
TEST_F(PathFinderTest, AgreesWithTheNodeByNodeSearch) {
  std::srand(7);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> rows(40, std::string(24, '.'));
    for (auto& r : rows)
      for (char& c : r) {
        const int v = std::rand() % 100;
        c = v < 22 ? '#' : v < 30 ? '~' : '.';
      }
    Draw(rows);
    for (int k = 0; k < 6; ++k) {
      const Cell s{std::rand() % 24, std::rand() % 40}, g{std::rand() % 24, std::rand() % 40};
      std::vector<Cell> path, reference;
      const int found = FindPath(s, g, &path);
      ASSERT_EQ(found, ReferenceFind(s.first, s.second, g.first, g.second, &reference));
      if (found) {
        ASSERT_EQ(path, reference);
      }
    }
  }
}

}  // namespace
