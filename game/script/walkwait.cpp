#include "game/script/walkwait.h"

#include "characters/npc/npc.h"
#include "world/map/map.h"

namespace {

TNpc* Walker(int index) {
  if (index < 1 || index >= TNpc::kCount || !g_Npc[index].IsLive()) return nullptr;
  return &g_Npc[index];
}

}  // namespace

void TWalkWait::Start() const {
  if (TNpc* n = Walker(index)) n->SetCommand(order, x, y, 0);
}

int TWalkWait::Done() const {
  TNpc* n = Walker(index);
  if (!n) return 1;
  const bool stopped = stopAnyButWalk ? n->m_byActState != 2 : n->m_byActState == 0;
  if (!stopped) return 0;
  if (n->m_MapX == x && n->m_MapY == y) return 1;
  n->SetCommand(order, x, y, 0);
  return Map.GetNpcAt(x, y, 0) != 0;
}
