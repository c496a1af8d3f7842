// 200 sprites of 64 x 96 pixels drawn into an 800 x 600 back buffer per iteration (byte runs,
// alpha runs, each plain and depth-tested), as pixels per second against a memcpy of the same
// number of 16-bit pixels timed in the same run (a sprite's depth is its foot line): "Mpx_s" the
// blitter's rate, "memcpy_Mpx_s" the copy's, "x_memcpy" their ratio. BM_x/N caps the blitters'
// instruction sets at level N (2 AVX-512, 1 AVX2, 0 the baseline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "engine/display/blit.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "tools/writers/frame_writer.h"

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSpriteW = 64, kSpriteH = 96, kSprites = 200, kColours = 200;
constexpr int64_t kPixels = int64_t{kSprites} * kSpriteW * kSpriteH;

// A figure: an ellipse of opaque pixels with a one-pixel edge ring, transparent around it.
struct Sprites {
  std::string byteRuns, alphaRuns;
  Sprites() {
    std::vector<int> idx(kSpriteW * kSpriteH, -1);
    std::vector<writers::AlphaPixel> ap(idx.size());
    std::mt19937 rng(5);
    for (int y = 0; y < kSpriteH; ++y)
      for (int x = 0; x < kSpriteW; ++x) {
        const double dx = (x - 31.5) / 30.0, dy = (y - 47.5) / 46.0, r = dx * dx + dy * dy;
        const size_t i = size_t(y * kSpriteW + x);
        const uint8_t colour = uint8_t(rng() % kColours);
        if (r < 0.92) {
          idx[i] = colour;
          ap[i] = {writers::AlphaPixel::Opaque, 0, colour};
        } else if (r < 1.0) {
          idx[i] = colour;
          ap[i] = {writers::AlphaPixel::Edge, uint8_t(8 + rng() % 17), colour};
        }
      }
    byteRuns = writers::ByteRunFrame(kSpriteW, kSpriteH, idx);
    alphaRuns = writers::AlphaRunFrame(kSpriteW, kSpriteH, ap);
  }
};

struct Scene {
  std::vector<uint16_t> screen = std::vector<uint16_t>(size_t(kScreenW) * kScreenH, 0x4208);
  std::vector<uint16_t> depth = std::vector<uint16_t>(size_t(kScreenW) * kScreenH);
  std::vector<uint16_t> columns, rows, palette = std::vector<uint16_t>(kColours);
  std::vector<std::pair<int, int>> places;
  Scene() {
    std::mt19937 rng(9);
    // The map's depth: 0 on the ground, the foot line of each standing object over its picture.
    for (int i = 0; i < 60; ++i) {
      const int w = 40 + int(rng() % 120), h = 60 + int(rng() % 160);
      const int x0 = int(rng() % kScreenW), y0 = int(rng() % kScreenH);
      for (int y = y0; y < std::min(y0 + h, kScreenH); ++y)
        for (int x = x0; x < std::min(x0 + w, kScreenW); ++x) depth[size_t(y) * kScreenW + size_t(x)] = uint16_t(y0 + h);
    }
    for (int x = 0; x < kScreenW; ++x) columns.push_back(uint16_t(x));
    for (int y = 0; y < kScreenH; ++y) rows.push_back(uint16_t(y));
    for (auto& p : palette) p = uint16_t(rng());
    // Spread over the screen, a few of them across its edges.
    for (int i = 0; i < kSprites; ++i) places.push_back({int(rng() % (kScreenW + 32)) - 48, int(rng() % (kScreenH + 48)) - 72});
    // The locked back buffer the blitters draw into.
    DirectDraw::g_pPixels = screen.data();
    DirectDraw::g_lPitch = kScreenW * 2;
    DirectDraw::g_rcClip = plat::Rect{0, 0, kScreenW, kScreenH};
    SelectBlitters(1);
  }
};

double MemcpyPixelsPerSecond() {
  static const double rate = [] {
    std::vector<uint16_t> a(static_cast<size_t>(kPixels), 1), b(static_cast<size_t>(kPixels));
    const int reps = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
      a[size_t(i)] = uint16_t(i);
      std::memcpy(b.data(), a.data(), b.size() * 2);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return double(kPixels) * reps / s;
  }();
  return rate;
}

template <class DrawFn>
void Run(benchmark::State& state, DrawFn draw) {
  const frame_bench::LevelCap cap(state);
  const double copy = MemcpyPixelsPerSecond();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double rate = s > 0 ? double(kPixels) * double(state.iterations()) / s : 0;
  state.counters["Mpx_s"] = rate / 1e6;
  state.counters["memcpy_Mpx_s"] = copy / 1e6;
  state.counters["x_memcpy"] = copy > 0 ? rate / copy : 0;
  state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

SpriteFrame FrameOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size())}; }

void BM_ByteRuns(benchmark::State& state) {
  static Sprites sp;
  Scene sc;
  const Palette16 pal{sc.palette.data(), kColours};
  Run(state, [&] {
    for (auto [x, y] : sc.places) BltSprite(x, y, FrameOf(sp.byteRuns), pal);
  });
}
BENCHMARK(BM_ByteRuns)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ByteRunsDepth(benchmark::State& state) {
  static Sprites sp;
  Scene sc;
  const Palette16 pal{sc.palette.data(), kColours};
  Run(state, [&] {
    for (auto [x, y] : sc.places)
      BltSpriteDepth(x, y, FrameOf(sp.byteRuns), sc.depth.data(), pal, y + kSpriteH, sc.columns.data(), sc.rows.data());
  });
}
BENCHMARK(BM_ByteRunsDepth)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AlphaRuns(benchmark::State& state) {
  static Sprites sp;
  Scene sc;
  const Palette16 pal{sc.palette.data(), kColours};
  Run(state, [&] {
    for (auto [x, y] : sc.places) g_Blitters.plain(x, y, FrameOf(sp.alphaRuns), pal);
  });
}
BENCHMARK(BM_AlphaRuns)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AlphaRunsDepth(benchmark::State& state) {
  static Sprites sp;
  Scene sc;
  const Palette16 pal{sc.palette.data(), kColours};
  Run(state, [&] {
    for (auto [x, y] : sc.places)
      g_Blitters.depth(x, y, FrameOf(sp.alphaRuns), sc.depth.data(), pal, y + kSpriteH, sc.columns.data(),
                       sc.rows.data(), 0);
  });
}
BENCHMARK(BM_AlphaRunsDepth)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
