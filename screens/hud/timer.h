// Timer: the on-screen countdown that scripts start (EnableTimer) and stop (DisableTimer). It
// shows the time left as minutes and seconds in a small box, beeps and blinks through the last 20
// seconds and queues its script when it reaches zero. The game states other than play pause it,
// keeping the part of the second that had passed; it is saved in game.ini's [State].
#pragma once

#include <cstdint>

#include "platform/rect.h"

class TIniFile;

class Timer {
 public:
  // <Set>\<Gui>\Timer\Window.ini section "Init": Left, Top (0), Sound (loaded from \sound), Color
  // (r,g,b). Stopped. 1, or 0 with "Timer::Init  Error" when the file cannot be read.
  int Init();
  // Runs n seconds from now, then queues script (none for null or empty; at most 31 characters);
  // warning from the start when n <= 20.
  void Start(int n, const char* script);
  // Stopped at once; the script does not run.
  void Stop();
  // While shown and running: a last Tick, then frozen with the part of the second that had passed.
  void Pause();
  // While shown and paused: the second goes on from the part it had reached.
  void Resume();
  // While shown and running, once a second has lasted 1000 ms: one second less; at zero the
  // script is queued from the current map's script directory and the timer stops; from 20 on
  // (and while warning) one beep a second.
  void Tick();
  // The box = (Left, Top) from the origin's corner, 60 x 20.
  void Move(const plat::Rect& origin);
  // While shown: the box filled, the time in the 20-pixel font; while warning the text shows 10
  // frames in its colour and 5 in red.
  void Draw();
  // The keys Timer, TimerScript and TimerEnable of the section (0 each when missing). A timer
  // with seconds left is shown and paused (it goes on when the play state is entered). A script
  // name that would leave the game's root is not kept.
  void Load(const TIniFile& ini, const char* section);
  void Save(TIniFile& ini, const char* section) const;

  int32_t m_nSeconds = 0;
  uint32_t m_dwLastTick = 0;
  uint32_t m_dwPart = 0;
  char m_szTimerScript[32] = {};
  plat::Rect m_rcBox;
  int32_t m_nLeft = 0, m_nTop = 0;
  int32_t m_nSound = 0;
  uint8_t m_Color[3] = {};
  uint32_t m_bWarning = 0;
  int16_t m_sBlink = 0;
  uint32_t m_bShown = 0;
  uint32_t m_bPaused = 0;
  char m_szText[32] = {};

 private:
  void SetText();
  void SetScript(const char* script);
};

extern Timer gc_Timer;
