// The detour walker of the duel's fighters: toward the goal, pushing each blocked direction on a
// stack and stepping aside, then taking the blocked direction again as soon as it is open.
#include <cmath>
#include <cstdlib>

#include "characters/path/walkers.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "world/map/map.h"

int TDetourWalker::Start(int32_t x, int32_t y, int32_t goalX, int32_t goalY) {
  m_nX = x;
  m_nY = y;
  if (goalX != m_nGoalX || goalY != m_nGoalY) {
    m_nGoalX = goalX;
    m_nGoalY = goalY;
  }
  return 1;
}

int TDetourWalker::Side(int dir) const {
  const int left = TurnDir(dir, -1), right = TurnDir(dir, 1);
  if (Map.TestPass(m_nX, m_nY, left)) return left;
  if (Map.TestPass(m_nX, m_nY, right)) return right;
  if (dir & 1) return dir;
  const int dx = m_nGoalX - m_nX;
  if (dx > 0) return 6;
  if (dx < 0) return 2;
  return (plat::TickMs() & 1) ? 6 : 2;
}

int TDetourWalker::Next(uint16_t* x, uint16_t* y) {
  if (m_nX == m_nGoalX && m_nY == m_nGoalY) return 0;
  if (Map.GetBlock(m_nGoalX, m_nGoalY) != 0 && Map::GetDistance(m_nX, m_nY, m_nGoalX, m_nGoalY) < 2) return 0;
  int d;
  if (m_nTop >= 0) {
    if (Map.TestPass(m_nX, m_nY, m_nStack[m_nTop])) {
      d = m_nStack[m_nTop--];
    } else {
      d = Map::GetDirection(m_nX, m_nY, m_nGoalX, m_nGoalY) & 7;
    }
  } else {
    // Aimed from a point beside the walker, one cell over only when the goal lies straight
    // along one axis.
    const double dx = m_nGoalX - m_nX, dy = m_nGoalY - m_nY;
    const double dist = std::sqrt(dx * dx + dy * dy);
    const int px = m_nX + static_cast<int>(std::fabs(dy) / dist);
    const int py = m_nY + static_cast<int>(std::fabs(dx) / dist);
    d = Map::GetDirection(px, py, m_nGoalX, m_nGoalY) & 7;
  }
  if (!Map.TestPass(m_nX, m_nY, d)) {
    DebugLog("\n\xB2\xBB\xBF\xC9\xCD\xA8\xB9\xFD)");  // 不可通过 (GB2312)
    if (m_nTop < 0 || m_nStack[m_nTop] != d) {
      if (m_nTop + 1 >= kStack) {
        m_nTop = -1;
        return 0;
      }
      m_nStack[++m_nTop] = d;
    }
    d = Side(d);
  }
  Map::Step(m_nX, m_nY, d);
  if (x) *x = static_cast<uint16_t>(m_nX);
  if (y) *y = static_cast<uint16_t>(m_nY);
  return 1;
}
