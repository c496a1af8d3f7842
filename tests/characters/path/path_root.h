// Small maps for the walker tests, drawn as text: one string per row of tiles, one character
// per column: '.' free, '#' a wall (0x80), '~' water (0x40), '+' the third barrier bit (0x20),
// 'S' and 'G' free tiles that mark the start and the goal, 'W' a wall that is the goal. No characters stand on the map.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "world/map/map.h"

class PathMapTest : public ::testing::Test {
 protected:
  using Cell = std::pair<int, int>;

  void SetUp() override {
    ASSERT_EQ(Map.Init(), 1);
  }
  void TearDown() override { Map.Free(); }

  // Makes the map from the rows; S and G are remembered.
  void Draw(const std::vector<std::string>& rows) {
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(Map.CreateEmpty(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())), 1);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
        const char c = rows[y][x];
        Map.SetTileFlags(x, y, c == '#' || c == 'W' ? 0x80 : c == '~' ? 0x40 : c == '+' ? 0x20 : 0);
        if (c == 'S') start = {x, y};
        if (c == 'G' || c == 'W') goal = {x, y};
      }
    }
  }
  static int Flags(Cell c) { return Map.GetBarrier(c.first, c.second); }
  // The direction from one cell to a neighbour, or -1 when b is not one step from a.
  static int StepDir(Cell a, Cell b) {
    for (int d = 0; d < 8; ++d) {
      int x = a.first, y = a.second;
      Map::Step(x, y, d);
      if (x == b.first && y == b.second) return d;
    }
    return -1;
  }
  // Every cell of the walk is one step the map allows from the one before.
  static void ExpectWalkable(Cell from, const std::vector<Cell>& cells) {
    Cell at = from;
    for (const Cell& c : cells) {
      const int d = StepDir(at, c);
      ASSERT_GE(d, 0) << at.first << "," << at.second << " -> " << c.first << "," << c.second;
      EXPECT_EQ(Map.TestPass(at.first, at.second, d), 1) << at.first << "," << at.second << " dir " << d;
      at = c;
    }
  }

  Cell start{0, 0}, goal{0, 0};
};
