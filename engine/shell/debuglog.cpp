/*
 * Lines are formatted on the caller's stack, then appended under one mutex to a fixed static
 * buffer; writing the file, copying the text and clearing take the same mutex. Nothing here
 * reaches the disk until WriteDebugLog is called. Random shares none of this state.
 */
#include "engine/shell/debuglog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/data/file.h"

namespace {

constexpr size_t kLogSize = 64000;
constexpr size_t kReserve = 256;
constexpr size_t kMaxLine = 1024;

std::mutex g_logMutex;  // the loading screen's worker logs too
char g_log[kLogSize];
size_t g_used = 0;

}  // namespace

void DebugLog(const char* format, ...) {
  char line[kMaxLine + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the whole text needed, so a 3000-byte line gives 3000 and is cut
  // to the 1024 bytes really in the buffer. The terminator is not copied.
  size_t len = static_cast<size_t>(n) > kMaxLine ? kMaxLine : static_cast<size_t>(n);
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_used + kReserve > kLogSize) return;
  if (g_used + len + 2 > kLogSize) return;  // a long line that does not fit whole is dropped
  std::memcpy(g_log + g_used, line, len);
  g_log[g_used + len] = '\r';
  g_log[g_used + len + 1] = '\n';
  g_used += len + 2;
}

int WriteDebugLog() {
  TFile f;
  if (!f.Create("\\debug.txt")) return 0;
  std::lock_guard<std::mutex> lock(g_logMutex);
  const uint32_t n = static_cast<uint32_t>(g_used);
  return f.Write(g_log, n) == n && f.Close() ? 1 : 0;
}

std::string DebugLogText() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return std::string(g_log, g_used);
}

void ClearDebugLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_used = 0;
}

int Random(int n) {
  if (n == 0) return 0;
  return std::rand() % n;
}
