// The per-frame update of a character. Until the movement code takes it over, characters stand
// where they were put and a turn toward a tile faces it at once.
#include "characters/npc/npc.h"
#include "world/map/map.h"

void TNpc::Update() {}

void TNpc::FaceCell(int x, int y) {
  if (x == m_MapX && y == m_MapY) return;
  const int dir = Map::GetDirection(m_MapX, m_MapY, x, y);
  if (dir >= 0 && dir < 8) m_byDir = static_cast<uint8_t>(dir);
}
