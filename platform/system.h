// System services: clocks, sleeping, message boxes and the test-support switches read from the
// environment. Game code reaches the host only through the platform headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Milliseconds counted from process start. With GAME_FIXED_TICK=MS the tick instead advances by
// MS at every FrameDone() (and by the requested time at every SleepMs), so runs repeat exactly.
uint32_t TickMs();

// High-resolution counter and its frequency in ticks per second.
uint64_t PerfCounter();
uint64_t PerfFrequency();

void SleepMs(uint32_t ms);

// Called once for every frame the game ran: counts the frame, advances the fixed tick, then calls
// the frame hooks with the number of frames run so far.
void FrameDone();
uint32_t FrameCount();

// A service that acts at given frames (a run's last snapshot, its end) adds its hook when it
// starts. Hooks run in the order they were added; adding one again does nothing.
using FrameHook = void (*)(uint32_t frame);
void AddFrameHook(FrameHook hook);

// GAME_EXIT_AFTER=N: the number of frames after which a test run ends, as a close of the main
// window would end it; 0 when unset.
uint32_t ExitAfterFrames();
// GAME_FIXED_TICK=MS: the milliseconds the tick advances per frame; 0 when the clock is the host's.
uint32_t FixedTickMs();

// Tests: a clock the test sets (SleepMs then only advances it); ClearTestTick restores the real one.
void SetTestTick(uint32_t ms);
void ClearTestTick();

// A local date and time of the calendar.
struct LocalTime {
  int year = 0;  // e.g. 2003
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The host's local time now. The tick's test support holds for it too: with GAME_FIXED_TICK or
// GAME_FIXED_TIME="YYYY-MM-DD HH:MM:SS" set it is that time (2000-01-01 00:00:00 without
// GAME_FIXED_TIME) advanced by the whole seconds of TickMs, so runs repeat exactly.
LocalTime LocalNow();

// Tests: a local time the test sets, held as it is; ClearTestLocalTime restores the real one.
void SetTestLocalTime(const LocalTime& t);
void ClearTestLocalTime();

// Message-box flags (the subset the game uses).
enum MessageBoxFlags : unsigned {
  kMbOk = 0x0,
  kMbIconError = 0x10,
  kMbIconWarning = 0x30,
  kMbIconInfo = 0x40,
  kMbTopmost = 0x40000,  // kept on top of other windows (SDL's boxes are modal anyway)
};

// A modal box with the text and caption: SDL's box where a display exists (SDL is loaded for it
// when the program has not loaded it already), else the text on stderr. Returns 1 (OK).
// Test support, GAME_BOXES=FILE: the box is appended to FILE instead of being shown, as a line
// "FLAGS CAPTION-BYTES TEXT-BYTES" followed by the caption, the text and a line feed.
int MessageBox(std::string_view text, std::string_view caption, unsigned flags = kMbOk);

// GAME_NULL=audio,input,video: the services named (separated by commas) run on their null
// backends, chosen as each opens: audio plays into no device (the mixer runs when its frames are
// pulled), input has no host input services (OpenInput fails), video shows its frames nowhere.
bool NullBackendChosen(std::string_view service);

// Whether a real display can be used (not SDL's dummy driver, a DISPLAY or WAYLAND_DISPLAY set).
bool HasDisplay();

// An environment variable, or "" when unset.
std::string GetEnv(const char* name);

}  // namespace plat
