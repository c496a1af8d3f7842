// One frame of the display's path at 800 x 600 (fill of the back buffer, its copy to the render
// target, the present into the window under SDL's dummy driver) against a plain memcpy of the
// same 960,000 bytes in the same run; the counter "x_memcpy" is the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/frame_bench.h"
#include "engine/display/ddraw.h"

namespace {

using frame_bench::kFrameBytes;
using frame_bench::MemcpySeconds;
using frame_bench::OpenDisplay;

void BM_FramePath(benchmark::State& state) {
  if (!OpenDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  const plat::Rect screen{0, 0, 800, 600};
  uint16_t colour = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    DirectDraw::Lock(&screen);
    DirectDraw::FillRect(screen, colour++);
    DirectDraw::Unlock();
    DirectDraw::BltToTarget(0);
    DirectDraw::Flip();
  }
  double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double copy = MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? frame / copy : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
  DirectDraw::Release();
}
BENCHMARK(BM_FramePath)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kFrameBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
