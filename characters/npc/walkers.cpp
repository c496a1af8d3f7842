/*
 * Hands out a found path cell by cell through an advancing index, leaving the vector itself
 * untouched until Clear.
 */
#include "characters/npc/walkers.h"

int TPathFinder::Next(uint16_t* x, uint16_t* y) {
  if (!m_bFound || m_nTaken >= m_Path.size()) return 0;
  const auto [cx, cy] = m_Path[m_nTaken++];
  if (x) *x = static_cast<uint16_t>(cx);
  if (y) *y = static_cast<uint16_t>(cy);
  return 1;
}

void TPathFinder::Clear() {
  m_Path.clear();
  m_Path.shrink_to_fit();
  m_nTaken = 0;
  m_bFound = 0;
}
