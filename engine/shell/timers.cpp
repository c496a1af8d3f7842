#include "engine/shell/timers.h"

#include "platform/system.h"

TFrameTimer gc_FrameTimer;

int TTickTimer::Check(uint32_t ms) {
  uint32_t now = plat::TickMs();
  // The tick counts from process start, so a fresh timer is marked apart instead of by a zero
  // last tick: it fires on its first test whatever the time.
  if (!m_bStarted || static_cast<int32_t>(now - m_dwLastTick) >= static_cast<int32_t>(ms)) {
    m_bStarted = true;
    m_dwLastTick = now;
    return 1;
  }
  return 0;
}

int TFpsCounter::Count(uint32_t* fps) {
  uint32_t now = plat::TickMs();
  uint32_t d = now - m_dwLastTick;
  if (d < 1000) {
    ++m_dwFrames;
    return 0;
  }
  m_dwLastTick = now;
  int reported = 0;
  if (d < 1101) {
    if (fps) *fps = m_dwFrames;
    reported = 1;
  }
  m_dwFrames = 0;
  return reported;
}

TFrameTimer::TFrameTimer() {
  m_qwFrequency = plat::PerfFrequency();
  m_qwTicksPerFrame = m_qwFrequency / m_dwTargetRate;
  m_qwTicksPerMs = m_qwFrequency / 1000;
}

int TFrameTimer::CountFrame(uint32_t* fps) {
  uint32_t now = plat::TickMs();
  if (now - m_dwLastTick >= 1000) {
    if (fps) *fps = m_dwFrames;
    m_dwFrames = 0;
    m_dwLastTick = now;
    return 1;
  }
  ++m_dwFrames;
  return 0;
}

int TFrameTimer::Elapsed(uint64_t* ticks) {
  uint64_t now = plat::PerfCounter();
  // The whole counter is compared, so the difference does not wrap at 32 bits.
  uint64_t d = now - m_qwLastCounter;
  m_qwLastCounter = now;
  if (ticks) *ticks = d;
  return 1;
}

uint32_t TFrameTimer::Tick() {
  uint64_t d = 0;
  Elapsed(&d);
  m_qwAccumulated += d;
  ++m_dwSecondFrames;
  if (m_qwAccumulated >= m_qwFrequency) {
    m_dwFps = m_dwSecondFrames;
    m_qwAccumulated = 0;
    m_dwSecondFrames = 0;
  }
  return m_dwFps;
}

int TFrameTimer::Wait() {
  uint64_t due = uint64_t{m_dwSecondFrames} * m_qwTicksPerFrame;
  if (m_qwAccumulated > due) return 1;
  if (m_qwTicksPerMs) plat::SleepMs(static_cast<uint32_t>((due - m_qwAccumulated) / m_qwTicksPerMs));
  return 0;
}
