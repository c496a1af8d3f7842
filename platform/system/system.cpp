/*
 * Supplies time, sleep, frame counting, message boxes and environment lookups, with switches that
 * make runs repeatable. TickMs, PerfCounter, SleepMs and LocalNow choose in the same order: a time
 * set by a test, then the simulated one, then the host's. FrameDone drives the simulated tick,
 * from which PerfCounter and the calendar time are derived, so they advance together. The counters
 * are atomic, while separate mutexes guard the hook list, the test's local time and the boxes.
 */
#include "platform/system.h"

// SDL's header only for the message box's declaration: SDL is loaded when a box is shown.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/host-library.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();

struct TestSwitches {
  uint32_t fixedTick = 0;  // 0: real clock
  uint32_t exitAfter = 0;  // 0: never
  bool fixedTime = false;  // the local time runs from fixedTimeStart with the tick
  LocalTime fixedTimeStart{2000, 1, 1, 0, 0, 0};
  TestSwitches() {
    // Text that does not start with a number parses as 0, which leaves the switch off.
    if (const char* s = std::getenv("GAME_FIXED_TICK")) fixedTick = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
    if (const char* s = std::getenv("GAME_EXIT_AFTER")) exitAfter = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
    // A fixed tick also fixes the calendar, but GAME_FIXED_TIME alone leaves the tick on the
    // host's clock.
    fixedTime = fixedTick != 0;
    if (const char* s = std::getenv("GAME_FIXED_TIME")) {
      LocalTime t;
      // Parsed into a temporary and taken only with all six fields, so a date without a time
      // changes nothing.
      if (std::sscanf(s, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) == 6) {
        fixedTimeStart = t;
        fixedTime = true;
      }
    }
  }
};
// Built on the first call and kept, so later changes to these variables have no effect.
const TestSwitches& Switches() {
  static const TestSwitches s;
  return s;
}

std::atomic<uint32_t> g_fakeTick{0};        // the fixed-tick clock
std::atomic<bool> g_testTickSet{false};
std::atomic<uint32_t> g_testTick{0};
std::atomic<uint32_t> g_frames{0};

std::mutex g_hookMutex;
std::vector<FrameHook> g_frameHooks;

std::mutex g_boxMutex;

// SDL's soname, the same for every SDL 2 release.
constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

// SDL's box; false when SDL cannot be loaded or shows none.
bool ShowSdlBox(unsigned flags, const std::string& caption, const std::string& text) {
  // The load is tried once, at the first box that gets here; a failure is kept as null and later
  // calls return false at once.
  static decltype(&SDL_ShowSimpleMessageBox) show = [] {
    decltype(&SDL_ShowSimpleMessageBox) fn = nullptr;
    std::string why;
    if (void* lib = host::LoadLibrary(kSdlLibrary, &why)) host::FindFunction(lib, "SDL_ShowSimpleMessageBox", fn, &why);
    return fn;
  }();
  if (!show) return false;
  Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
  // The whole icon field is compared because its values share bits: 0x30 (warning) contains 0x10
  // (error), so testing that bit alone would match both.
  if ((flags & 0xF0) == kMbIconError) kind = SDL_MESSAGEBOX_ERROR;
  else if ((flags & 0xF0) == kMbIconWarning) kind = SDL_MESSAGEBOX_WARNING;
  return show(kind, caption.c_str(), text.c_str(), nullptr) == 0;
}

// GAME_BOXES=FILE: the box as a record of FILE.
bool RecordBox(std::string_view text, std::string_view caption, unsigned flags) {
  std::string path = GetEnv("GAME_BOXES");
  if (path.empty()) return false;
  if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
    // The byte counts let a reader split caption and text even when they contain line feeds: flags
    // 0x10, caption "Error" and text "No disk" start with the line "16 5 7".
    std::fprintf(f, "%u %zu %zu\n", flags, caption.size(), text.size());
    std::fwrite(caption.data(), 1, caption.size(), f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
  return true;
}

}  // namespace

uint32_t TickMs() {
  if (g_testTickSet.load()) return g_testTick.load();
  if (Switches().fixedTick) return g_fakeTick.load();
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start);
  // Wraps to 0 after 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(d.count());
}

uint64_t PerfFrequency() { return 1000000000ull; }

uint64_t PerfCounter() {
  // One millisecond is 1,000,000 counts, so tick 5 reads as 5,000,000; widening first keeps the
  // product from overflowing 32 bits.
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

namespace {

// GAME_FRAME_TIMES=FILE: one line a frame, the host microseconds since the frame before (the
// first: since the start); written through the C library's buffer, flushed at the exit.
void LogFrameTime() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("GAME_FRAME_TIMES");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (!file) return;
  static Clock::time_point last = g_start;
  const Clock::time_point now = Clock::now();
  std::fprintf(file, "%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count()));
  last = now;
}

}  // namespace

void FrameDone() {
  // Logged before the hooks run, so their time counts towards the next frame's line.
  LogFrameTime();
  uint32_t n = ++g_frames;
  if (Switches().fixedTick) g_fakeTick += Switches().fixedTick;
  // Hooks run from a copy, outside the lock, so a hook may call AddFrameHook without deadlock; one
  // added that way first runs at the next frame.
  std::vector<FrameHook> hooks;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hooks = g_frameHooks;
  }
  for (FrameHook hook : hooks) hook(n);
}

void AddFrameHook(FrameHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  if (hook && std::find(g_frameHooks.begin(), g_frameHooks.end(), hook) == g_frameHooks.end()) g_frameHooks.push_back(hook);
}

uint32_t ExitAfterFrames() { return Switches().exitAfter; }

uint32_t FixedTickMs() { return Switches().fixedTick; }

uint32_t FrameCount() { return g_frames.load(); }

void SetTestTick(uint32_t ms) {
  // The value goes in before the flag, so a thread that sees the flag does not read a stale tick.
  g_testTick = ms;
  g_testTickSet = true;
}

void ClearTestTick() { g_testTickSet = false; }

namespace {

std::mutex g_localTimeMutex;
bool g_testLocalTimeSet = false;
LocalTime g_testLocalTime;

LocalTime FromTm(const std::tm& tm) {
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The fixed start advanced by seconds, on the calendar alone (no time zone, no daylight saving).
LocalTime Advance(const LocalTime& start, uint32_t seconds) {
  std::tm tm{};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  // timegm reads the fields as UTC and the sum carries through the calendar: 2000-02-28 23:59:30
  // plus 45 seconds gives 2000-02-29 00:00:15.
  const std::time_t at = timegm(&tm) + static_cast<std::time_t>(seconds);
  std::tm out{};
  gmtime_r(&at, &out);
  return FromTm(out);
}

}  // namespace

LocalTime LocalNow() {
  {
    std::lock_guard<std::mutex> lock(g_localTimeMutex);
    if (g_testLocalTimeSet) return g_testLocalTime;
  }
  if (Switches().fixedTime) return Advance(Switches().fixedTimeStart, TickMs() / 1000);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FromTm(local);
}

void SetTestLocalTime(const LocalTime& t) {
  std::lock_guard<std::mutex> lock(g_localTimeMutex);
  g_testLocalTime = t;
  g_testLocalTimeSet = true;
}

void ClearTestLocalTime() {
  std::lock_guard<std::mutex> lock(g_localTimeMutex);
  g_testLocalTimeSet = false;
}

std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool NullBackendChosen(std::string_view service) {
  const std::string list = GetEnv("GAME_NULL");
  // Compares whole names between commas, without trimming spaces: in "audio,video" the pieces
  // start at 0 and 6, and the last one ends at the list's size, 11.
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    if (std::string_view(list).substr(at, end - at) == service) return true;
    at = end + 1;
  }
  return false;
}

bool HasDisplay() {
  std::string drv = GetEnv("SDL_VIDEODRIVER");
  if (drv == "dummy" || drv == "offscreen") return false;
  return !GetEnv("DISPLAY").empty() || !GetEnv("WAYLAND_DISPLAY").empty();
}

int MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  std::lock_guard<std::mutex> lock(g_boxMutex);  // one box at a time, as a modal box is
  if (RecordBox(text, caption, flags)) return 1;
  // Copied because the C calls below need terminated strings, which a string_view does not
  // promise.
  std::string t(text), c(caption);
  if (HasDisplay() && ShowSdlBox(flags, c, t)) return 1;
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  return 1;
}

}  // namespace plat
