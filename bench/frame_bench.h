// What the frame benchmarks share: the display opened under SDL's dummy driver, the time of
// plain memcpys of one 800 x 600 16-bit frame to compare a frame's work with, and the cap on the
// inner loops' instruction sets that a benchmark's argument names.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/display/ddraw.h"
#include "platform/app.h"
#include "platform/cpu.h"

namespace frame_bench {

constexpr size_t kFrameBytes = 800 * 600 * 2;

// Seconds for iterations memcpys of a frame.
inline double MemcpySeconds(size_t iterations) {
  std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
  auto t0 = std::chrono::steady_clock::now();
  for (size_t i = 0; i < iterations; ++i) {
    a[i % kFrameBytes] = static_cast<uint8_t>(i);
    std::memcpy(b.data(), a.data(), kFrameBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The window and a windowed 800 x 600 display.
inline bool OpenDisplay() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!plat::AppInit()) return false;
  if (!plat::MainWindowExists() && !plat::CreateMainWindow("Game Window", 800, 600)) return false;
  SetScreenMode(0, 800, 600);
  return DirectDraw::Create() == 1;
}

// The inner loops capped at level state.range(0) (2 AVX-512, 1 AVX2, 0 the baseline) while it
// lives.
struct LevelCap {
  explicit LevelCap(const benchmark::State& state) {
    plat::cpu::LimitForTest(static_cast<plat::cpu::Level>(state.range(0)));
  }
  ~LevelCap() { plat::cpu::LimitForTest(plat::cpu::Level::Avx512); }
  LevelCap(const LevelCap&) = delete;
  LevelCap& operator=(const LevelCap&) = delete;
};

}  // namespace frame_bench
