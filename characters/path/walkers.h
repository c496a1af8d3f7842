// The walkers that hand out a character's next cell, one per call: the path finder (a best-first
// search over the map's cells, record key PathFinder 1), the step walker (a greedy walker that
// steps around obstacles without planning, PathFinder 0) and the detour walker (a greedy walker
// that remembers the directions that were blocked, used by the duel's fighters). Each character
// record owns one path finder and one step walker; the duel keeps its own detour walkers. All
// passability questions go to the map (Map::TestPass, Map::GetBlock); the walkers only answer
// with cells, the movement between them belongs to the character update.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A direction turned by n (+1 or -1): values above 7 become 0, below 0 become 7.
inline int TurnDir(int dir, int n) {
  const int d = dir + n;
  return d > 7 ? 0 : d < 0 ? 7 : d;
}

class TStepWalker {
 public:
  // The current cell becomes (x, y); a goal that differs from the stored one is stored with the
  // detour reset (count 0, side +1); the same goal keeps the detour. 1.
  int Start(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
  // 1 with the next cell, 0 at the goal or, for a goal that blocks its tile, less than two tiles
  // from it. Straight toward the goal where the map lets it, else around the obstacle on the
  // side that reopens the way sooner; boxed in, the cell of the last direction tried.
  int Next(uint16_t* x, uint16_t* y);

  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nGoalX = 0, m_nGoalY = 0;
  int32_t m_nDetourCount = 0;
  int32_t m_nDetourDir = 0;
  int32_t m_nSide = 1;

 private:
  // The steps a detour on that side needs from the current cell until dir is open again with no
  // detour pending; 100 at most, and 100 after five failed detours.
  int Probe(int dir, int side) const;
};

class TDetourWalker {
 public:
  static constexpr int kStack = 100;

  // The current cell becomes (x, y); a different goal is stored (the direction stack stays). 1.
  int Start(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
  // 1 with the next cell, 0 at the goal, less than two tiles from a goal that blocks its tile,
  // or when the stack of blocked directions overflows (it is emptied).
  int Next(uint16_t* x, uint16_t* y);

  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nGoalX = 0, m_nGoalY = 0;
  int32_t m_nTop = -1;  // -1: the stack is empty
  int32_t m_nStack[kStack] = {};

 private:
  // The way around a blocked direction: the open neighbour of dir (dir - 1 first); with both
  // closed an odd dir stays, an even one turns to the goal's side (6 right, 2 left).
  int Side(int dir) const;
};

class TPathFinder {
 public:
  // Searches stop after this many nodes taken from the open list or beyond this path cost.
  static constexpr int kMaxTaken = 1200;
  static constexpr int kMaxCost = 100;

  TPathFinder() = default;
  ~TPathFinder() { Clear(); }
  TPathFinder(const TPathFinder&) = delete;
  TPathFinder& operator=(const TPathFinder&) = delete;

  // 1 when a path from (x, y) to the goal exists: best first by f = h * h + g * g (h the map
  // distance to the goal, g the path cost: 2 per step across a tile edge, 4 across a corner);
  // among equal costs the node that entered the open list first. A goal that blocks its tile is
  // reached next to it. Start = goal answers 1 with an empty path and leaves the found flag 0;
  // a start outside the map answers 0.
  int Find(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
  // 1 while cells remain (only after a successful search): the first cell is taken off the path.
  int Next(uint16_t* x, uint16_t* y);
  // Empties the path of the last search.
  void Clear();

  int Found() const { return m_bFound; }
  size_t PathLength() const { return m_Path.size() - m_nTaken; }

 private:
  std::vector<std::pair<int32_t, int32_t>> m_Path;  // in walking order
  size_t m_nTaken = 0;
  uint32_t m_bFound = 0;
};
