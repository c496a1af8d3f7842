// The walkers each character record holds: the step walker (a greedy walker that steps around
// obstacles without planning, record key PathFinder 0) and the path finder (a best-first search
// over the map's cells, PathFinder 1). Each hands out the character's next cell, one per call.
// Their searches belong to the movement code; the record only owns them, so that a copy of a
// record never shares the path finder's lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TStepWalker {
 public:
  // The current cell becomes (x, y); a new goal is stored with the detour reset. 1.
  int Start(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
  // 1 with the next cell, 0 at the end.
  int Next(uint16_t* x, uint16_t* y);

  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nGoalX = 0, m_nGoalY = 0;
  int32_t m_nDetourCount = 0;
  int32_t m_nDetourDir = 0;
  int32_t m_nSide = 1;
};

class TPathFinder {
 public:
  TPathFinder() = default;
  ~TPathFinder() { Clear(); }
  TPathFinder(const TPathFinder&) = delete;
  TPathFinder& operator=(const TPathFinder&) = delete;

  // 1 when a path from (x, y) to the goal exists; start = goal answers 1 with an empty path.
  int Find(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
  // 1 while cells remain (only after a successful search): the first cell is taken off the path.
  int Next(uint16_t* x, uint16_t* y);
  // Empties the lists of the last search.
  void Clear();

  int Found() const { return m_bFound; }
  size_t PathLength() const { return m_Path.size() - m_nTaken; }

 private:
  std::vector<std::pair<int32_t, int32_t>> m_Path;  // in walking order
  size_t m_nTaken = 0;
  uint32_t m_bFound = 0;
};
