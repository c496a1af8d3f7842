/*
 * Keeps waiting messages in a ring of fixed size: Post writes at the write index, Pop reads at the
 * read index, and equal indices mean empty. Each method holds the one lock for its whole run, so
 * indices and records change together.
 */
#include "engine/input/msgqueue.h"

#include "engine/shell/debuglog.h"
#include "platform/input.h"

TMsgQueue gc_MsgQueue;

int TMsgQueue::Post(uint32_t target, uint32_t message, uint32_t p1, uint32_t p2, uint32_t p3) {
  std::lock_guard<std::mutex> lock(m_Lock);
  uint32_t next = m_dwWrite + 1;
  if (next >= kSize) next = 0;
  // With read at 0 and write at 49, next wraps to 0 and meets read: full, with 49 waiting.
  if (next == m_dwRead) {
    DebugLog("Message Queue Overflow !");
    return 0;
  }
  m_Records[m_dwWrite] = TMessage{target, message, p1, p2, p3};
  m_dwWrite = next;
  plat::TraceMessage(target, message, p1, p2, p3);
  return 1;
}

int TMsgQueue::Pop(TMessage* out) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_dwRead == m_dwWrite) {
    out->message = 0;
    return 0;
  }
  *out = m_Records[m_dwRead];
  m_dwRead = m_dwRead + 1 >= kSize ? 0 : m_dwRead + 1;
  return 1;
}

void TMsgQueue::Flush() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_dwRead = m_dwWrite;
}

uint32_t TMsgQueue::ReadIndex() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_dwRead;
}

uint32_t TMsgQueue::WriteIndex() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_dwWrite;
}
