/*
 * Compares the scanned key bytes with those kept from earlier polls and posts the changes, and the
 * keys still down, to gc_MsgQueue.
 */
#include "engine/input/keyboard.h"

#include "engine/input/dinput.h"
#include "engine/input/msgqueue.h"

uint8_t g_byKeyState[256];
TKeyboard gc_Keyboard;

namespace {

bool Down(uint8_t b) { return b > 127; }

}  // namespace

void TKeyboard::Poll() {
  if (!DirectInput::ReadKeyboard(g_byKeyState)) return;
  const uint8_t* s = g_byKeyState;
  // Worked out before the scans, so a Shift press already carries its own bit.
  m_byModifiers = 0;
  if (Down(s[42]) || Down(s[54])) m_byModifiers |= 1;
  if (Down(s[29]) || Down(s[157])) m_byModifiers |= 2;
  if (Down(s[56]) || Down(s[184])) m_byModifiers |= 4;
  auto scan = [&](int first, int last) {
    for (int k = first; k <= last; ++k) {
      // A byte that reads 0, 128, 128, 0 over four polls posts nothing, then 12, 13 and 11.
      if (s[k] == m_byPrevState[k]) {
        if (Down(s[k])) gc_MsgQueue.Post(0, 13, k, m_byModifiers, 0);
      } else {
        gc_MsgQueue.Post(0, Down(s[k]) ? 12 : 11, k, m_byModifiers, 0);
        m_byPrevState[k] = s[k];
      }
    }
  };
  scan(1, 88);
  scan(199, 211);
}
