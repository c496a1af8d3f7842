// The step walker: straight toward the goal while the map allows the step; around an obstacle
// by turning to one side, turning back toward the goal after each open step of the detour.
#include "characters/path/walkers.h"
#include "world/map/map.h"

namespace {

constexpr int kTries = 6;
constexpr int kMaxDetours = 5;
constexpr int kProbeSteps = 100;

// The walker's cell has reached the goal, or stands next to a goal that blocks its tile.
bool Arrived(int x, int y, int gx, int gy) {
  if (x == gx && y == gy) return true;
  return Map.GetBlock(gx, gy) != 0 && Map::GetDistance(x, y, gx, gy) < 2;
}

}  // namespace

int TStepWalker::Start(int32_t x, int32_t y, int32_t goalX, int32_t goalY) {
  m_nX = x;
  m_nY = y;
  if (goalX != m_nGoalX || goalY != m_nGoalY) {
    m_nGoalX = goalX;
    m_nGoalY = goalY;
    m_nDetourCount = 0;
    m_nSide = 1;
  }
  return 1;
}

int TStepWalker::Probe(int dir, int side) const {
  int x = m_nX, y = m_nY;
  int detour = dir, count = (dir & 1) ? 1 : 0;
  int failed = 0;
  for (int steps = 0; steps < kProbeSteps;) {
    if (count == 0 && Map.TestPass(x, y, dir)) return steps;
    const int d = count > 0 ? detour : dir;
    int go = -1;
    if (Map.TestPass(x, y, d)) {
      if (count > 0) {
        detour = TurnDir(TurnDir(detour, -side), -side);
        --count;
      }
      go = d;
    } else {
      if (count == 0) {
        detour = d;
        count = (d & 1) ? 1 : 0;
      }
      const int d1 = TurnDir(detour, side);
      const int d2 = TurnDir(d1, side);
      if (Map.TestPass(x, y, d1)) {
        go = d1;
      } else if (Map.TestPass(x, y, d2)) {
        go = d2;
      } else {
        detour = d2;
        ++count;
        if (++failed >= kMaxDetours) return kProbeSteps;
        continue;
      }
    }
    Map::Step(x, y, go);
    ++steps;
  }
  return kProbeSteps;
}

int TStepWalker::Next(uint16_t* x, uint16_t* y) {
  if (Arrived(m_nX, m_nY, m_nGoalX, m_nGoalY)) return 0;
  int d = 0;
  for (int t = 0; t < kTries; ++t) {
    d = m_nDetourCount > 0 ? m_nDetourDir : Map::GetDirection(m_nX, m_nY, m_nGoalX, m_nGoalY) & 7;
    if (Map.TestPass(m_nX, m_nY, d)) {
      if (m_nDetourCount > 0) {
        m_nDetourDir = TurnDir(TurnDir(m_nDetourDir, -m_nSide), -m_nSide);
        --m_nDetourCount;
      }
      break;
    }
    if (m_nDetourCount == 0) {
      m_nDetourDir = d;
      m_nDetourCount = (d & 1) ? 1 : 0;
      m_nSide = Probe(d, 1) >= Probe(d, -1) ? -1 : 1;
    }
    const int d1 = TurnDir(m_nDetourDir, m_nSide);
    if (Map.TestPass(m_nX, m_nY, d1)) {
      d = d1;
      break;
    }
    const int d2 = TurnDir(d1, m_nSide);
    d = d2;
    if (Map.TestPass(m_nX, m_nY, d2)) break;
    const int before = m_nDetourCount;
    m_nDetourDir = d2;
    ++m_nDetourCount;
    if (before >= kMaxDetours) break;
  }
  // Boxed in, the walker still moves in the last direction it tried; the character decides.
  int nx = m_nX, ny = m_nY;
  Map::Step(nx, ny, d);
  m_nX = nx;
  m_nY = ny;
  if (x) *x = static_cast<uint16_t>(nx);
  if (y) *y = static_cast<uint16_t>(ny);
  return 1;
}
