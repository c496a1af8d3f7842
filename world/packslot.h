// Selects a slot of the package set for a reader and puts the old one back on every way out.
#pragma once

#include "engine/data/pack.h"

class TPackSlotScope {
 public:
  explicit TPackSlotScope(int slot) : m_nOld(gc_PackSet.GetSlot()) { gc_PackSet.SetSlot(slot); }
  ~TPackSlotScope() { gc_PackSet.SetSlot(m_nOld); }
  TPackSlotScope(const TPackSlotScope&) = delete;
  TPackSlotScope& operator=(const TPackSlotScope&) = delete;

 private:
  int m_nOld;
};
