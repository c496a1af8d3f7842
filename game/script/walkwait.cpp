#include "game/script/walkwait.h"

#include <algorithm>

#include "characters/npc/npc.h"
#include "world/map/map.h"

TNpc* ActiveWalker(int index) {
  if (index < 1 || index >= TNpc::kCount || !g_Npc[index].IsLive()) return nullptr;
  switch (g_Npc[index].m_byActState) {
    case 12:
    case 24:
    case 27: return nullptr;
    default: return &g_Npc[index];
  }
}

void GotoDirGoal(int& x, int& y, int dir, int steps) {
  // Every step moves a column or a row, so from any tile of the map this many lead off it.
  const int across = std::max(Map.GetWidth(), Map.GetHeight()) + 1;
  Map::StepN(x, y, dir, std::min(steps, across));
}

void TWalkWait::Start() const {
  if (TNpc* n = ActiveWalker(index)) n->SetCommand(order, x, y, 0);
}

int TWalkWait::Done() const {
  TNpc* n = ActiveWalker(index);
  if (!n) return 1;
  if (n->m_Order.nOrder != -1) return 0;
  const bool stopped = stopAnyButWalk ? n->m_byActState != 2 : n->m_byActState == 0;
  if (!stopped) return 0;
  if (n->m_MapX == x && n->m_MapY == y) return 1;
  n->SetCommand(order, x, y, 0);
  return Map.GetNpcAt(x, y, 0) != 0;
}
