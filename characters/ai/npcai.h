// The character AI: what a character does next. TNpc::Update calls Think with the character's
// index whenever its think flag is set (in duel mode the duel's AI thinks instead); the AI acts
// only through the character's orders and moves (TNpc::SetCommand, MoveToNpc, MoveAwayFrom,
// WanderStep) and its target. One global object.
#pragma once

#include <cstdint>

class TNpcAI {
 public:
  virtual ~TNpcAI() = default;
  // Decides for the character of that index by its Kind.
  virtual void Think(int index);

 protected:
  uint32_t m_dwIndex = 0;  // the character being thought for
  uint32_t m_dwThink = 1;
};

extern TNpcAI gc_NpcAI;
