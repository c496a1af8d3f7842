// Millisecond interval timers, the frames-per-second counter and the frame-rate lock.
#pragma once

#include <cstdint>

// An interval test on the system tick: fires when at least ms have passed since it last fired
// (a fresh timer fires at once). Check(0) simply restarts it.
class TTickTimer {
 public:
  int Check(uint32_t ms);

 private:
  uint32_t m_dwLastTick = 0;
  bool m_bStarted = false;
};

// Counts frames; reports the count of a second that lasted under 1101 ms.
class TFpsCounter {
 public:
  int Count(uint32_t* fps);

 private:
  uint32_t m_dwLastTick = 0;
  uint32_t m_dwFrames = 0;
};

// Measures frames with the high-resolution counter and can hold the rate to 40 a second.
class TFrameTimer {
 public:
  TFrameTimer();
  int CountFrame(uint32_t* fps);
  int Elapsed(uint64_t* ticks);
  uint32_t Tick();
  int Wait();

 private:
  uint32_t m_dwFirst = 0;
  uint32_t m_dwLastTick = 0;
  uint32_t m_dwFrames = 0;
  uint64_t m_qwLastCounter = 0;
  uint64_t m_qwFrequency = 0;
  uint32_t m_dwTargetRate = 40;
  uint32_t m_dwFps = 40;
  uint32_t m_dwSecondFrames = 0;
  uint64_t m_qwAccumulated = 0;
  uint64_t m_qwTicksPerFrame = 0;
  uint64_t m_qwTicksPerMs = 0;
};

extern TFrameTimer gc_FrameTimer;
