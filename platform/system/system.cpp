#include "platform/system.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/app.h"
#include "platform/video.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();

struct TestSwitches {
  uint32_t fixedTick = 0;  // 0: real clock
  uint32_t exitAfter = 0;  // 0: never
  TestSwitches() {
    if (const char* s = std::getenv("GAME_FIXED_TICK")) fixedTick = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
    if (const char* s = std::getenv("GAME_EXIT_AFTER")) exitAfter = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
  }
};
const TestSwitches& Switches() {
  static const TestSwitches s;
  return s;
}

std::atomic<uint32_t> g_fakeTick{0};        // the fixed-tick clock
std::atomic<bool> g_testTickSet{false};
std::atomic<uint32_t> g_testTick{0};
std::atomic<uint32_t> g_frames{0};
bool g_exitPosted = false;

std::mutex g_boxMutex;
MessageBoxHook g_boxHook;

}  // namespace

uint32_t TickMs() {
  if (g_testTickSet.load()) return g_testTick.load();
  if (Switches().fixedTick) return g_fakeTick.load();
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start);
  return static_cast<uint32_t>(d.count());
}

uint64_t PerfFrequency() { return 1000000000ull; }

uint64_t PerfCounter() {
  if (g_testTickSet.load() || Switches().fixedTick) return uint64_t{TickMs()} * (PerfFrequency() / 1000);
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_start).count());
}

void SleepMs(uint32_t ms) {
  if (g_testTickSet.load()) {
    g_testTick += ms;
    return;
  }
  if (Switches().fixedTick) {
    g_fakeTick += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FrameDone() {
  uint32_t n = ++g_frames;
  if (Switches().fixedTick) g_fakeTick += Switches().fixedTick;
  if (Switches().exitAfter && n >= Switches().exitAfter && !g_exitPosted) {
    g_exitPosted = true;
    SnapFrameIfAsked(n);  // the last frame of the run
    PostMsg(Message{Msg::Close, 0, 0});
  }
}

uint32_t FrameCount() { return g_frames.load(); }

void SetTestTick(uint32_t ms) {
  g_testTick = ms;
  g_testTickSet = true;
}

void ClearTestTick() { g_testTickSet = false; }

std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool HasDisplay() {
  std::string drv = GetEnv("SDL_VIDEODRIVER");
  if (drv == "dummy" || drv == "offscreen") return false;
  return !GetEnv("DISPLAY").empty() || !GetEnv("WAYLAND_DISPLAY").empty();
}

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  g_boxHook = std::move(hook);
}

int MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    if (g_boxHook) {
      g_boxHook(text, caption, flags);
      return 1;
    }
  }
  std::string t(text), c(caption);
  if (HasDisplay()) {
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == kMbIconError) kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == kMbIconWarning) kind = SDL_MESSAGEBOX_WARNING;
    if (SDL_ShowSimpleMessageBox(kind, c.c_str(), t.c_str(), nullptr) == 0) return 1;
  }
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  return 1;
}

}  // namespace plat
