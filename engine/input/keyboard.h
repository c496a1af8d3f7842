// The keyboard poller: once per frame it turns the key state into key messages of gc_MsgQueue.
//
// Key codes are the PC scan codes of the input layer (Esc 1 to F12 88, Home 199 to Delete 211);
// modifier bits: 1 either Shift (42, 54), 2 either Ctrl (29, 157), 4 either Alt (56, 184).
#pragma once

#include <cstdint>

// The current key state, read into this process-wide buffer by every poll.
extern uint8_t g_byKeyState[256];

class TKeyboard {
 public:
  // Reads the keyboard; after a failed read nothing else happens. Then, for the codes 1 to 88
  // and 199 to 211 in that order: a changed byte posts 12 (now down) or 11 (now up) and is kept;
  // an unchanged byte posts 13 while its key is down. Each carries p1 = the code, p2 = the
  // modifier bits of this poll.
  void Poll();
  // The modifier bits of the last poll.
  uint8_t GetModifiers() const { return m_byModifiers; }

 private:
  uint8_t m_byPrevState[256] = {};
  uint8_t m_byModifiers = 0;
};

extern TKeyboard gc_Keyboard;
