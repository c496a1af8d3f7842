// System services: clocks, sleeping, message boxes and the test-support switches read from the
// environment. Game code reaches the host only through the platform headers.
#pragma once

#include <cstdint>
#include <functional>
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

// Called once for every frame the game ran. Advances the fixed tick, counts frames and, when
// GAME_EXIT_AFTER=N frames have run, posts a close of the main window (once).
void FrameDone();
uint32_t FrameCount();

// Tests: a clock the test sets (SleepMs then only advances it); ClearTestTick restores the real one.
void SetTestTick(uint32_t ms);
void ClearTestTick();

// Message-box flags (the subset the game uses).
enum MessageBoxFlags : unsigned {
  kMbOk = 0x0,
  kMbIconError = 0x10,
  kMbIconWarning = 0x30,
  kMbIconInfo = 0x40,
  kMbTopmost = 0x40000,  // kept on top of other windows (SDL's boxes are modal anyway)
};

// A modal box with the text and caption: SDL's box where a display exists, else the text on
// stderr. Returns 1 (OK).
int MessageBox(std::string_view text, std::string_view caption, unsigned flags = kMbOk);

// Tests: route every message box to the hook instead (an empty function restores the default).
using MessageBoxHook = std::function<void(std::string_view text, std::string_view caption, unsigned flags)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Whether a real display can be used (not SDL's dummy driver, a DISPLAY or WAYLAND_DISPLAY set).
bool HasDisplay();

// An environment variable, or "" when unset.
std::string GetEnv(const char* name);

}  // namespace plat
