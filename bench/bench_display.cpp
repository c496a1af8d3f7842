// One frame of the display's path at 800 x 600 against a plain memcpy of the same 960,000 bytes
// in the same run, the counter "x_memcpy" being the ratio of the two: the whole path, its fill of
// the back buffer with the copy to the render target, and the present into the window under
// SDL's dummy driver (a software renderer) alone; BM_Present/N with the instruction sets capped
// at level N (0 the baseline, 1 AVX2, 2 AVX-512).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/frame_bench.h"
#include "engine/display/ddraw.h"

namespace {

using frame_bench::kFrameBytes;
using frame_bench::MemcpySeconds;
using frame_bench::OpenDisplay;

enum Steps { kFillCopy = 1, kPresent = 2 };

void Frame(benchmark::State& state, int steps) {
  if (!OpenDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  const plat::Rect screen{0, 0, 800, 600};
  uint16_t colour = 0;
  DirectDraw::Lock(&screen);
  DirectDraw::FillRect(screen, 0x1234);
  DirectDraw::Unlock();
  DirectDraw::BltToTarget(0);
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (steps & kFillCopy) {
      DirectDraw::Lock(&screen);
      DirectDraw::FillRect(screen, colour++);
      DirectDraw::Unlock();
      DirectDraw::BltToTarget(0);
    }
    if (steps & kPresent) DirectDraw::Flip();
    benchmark::ClobberMemory();
  }
  double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double copy = MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? frame / copy : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
  DirectDraw::Release();
}

void BM_FramePath(benchmark::State& state) { Frame(state, kFillCopy | kPresent); }
void BM_FillCopy(benchmark::State& state) { Frame(state, kFillCopy); }
void BM_Present(benchmark::State& state) {
  const frame_bench::LevelCap cap(state);
  Frame(state, kPresent);
}
BENCHMARK(BM_FramePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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
