// The game's one message queue: every input event and GUI notification travels through it as a
// five-word record, posted by the input pollers and the controls, popped by the current screen.
//
// Codes of the input: 11 key released, 12 key pressed, 13 key held (p1 key code, p2 modifier
// bits 1 Shift, 2 Ctrl, 4 Alt); 21, 22, 23 left button up, down, held; 24, 25, 26 right button
// up, down, held; 27 mouse moved; 28 mouse resting 500 ms (p1 x, p2 y, p3 modifier bits).
#pragma once

#include <cstdint>
#include <mutex>

struct TMessage {
  uint32_t target = 0;   // 0 for input; a control id or a screen's own value otherwise
  uint32_t message = 0;  // the code
  uint32_t p1 = 0, p2 = 0, p3 = 0;
};

class TMsgQueue {
 public:
  static constexpr uint32_t kSize = 50;  // one slot stays unused: at most 49 wait

  // Adds a message at the end: 1, or 0 with "Message Queue Overflow !" logged when the queue is
  // full (the new message is the one lost).
  int Post(uint32_t target, uint32_t message, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0);
  // Takes the oldest message out: 1; 0 when empty, and then only the record's code is set to 0.
  int Pop(TMessage* out);
  // Drops every waiting message.
  void Flush();

  // Tests: the ring's indices.
  uint32_t ReadIndex();
  uint32_t WriteIndex();

 private:
  // The loading screen's worker pops while the window thread posts.
  std::mutex m_Lock;
  TMessage m_Records[kSize];
  uint32_t m_dwRead = 0;
  uint32_t m_dwWrite = 0;
};

extern TMsgQueue gc_MsgQueue;
