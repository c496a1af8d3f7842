// The map's per-frame work on the sample town: one DrawTiles pass over a full 800 x 600 screen
// (the bare town, and the town with characters, objects and flying objects on every few tiles,
// their draws counted), against a memcpy of one 16-bit frame timed in the same run ("x_memcpy"
// is the pass's time over the copy's); and LineOfSight and TestPass in a loop, per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_bench.h"
#include "tools/sample/maps.h"
#include "tools/writers/map_writer.h"
#include "world/map/map.h"
#include "world/map/maphooks.h"

namespace {

int g_draws = 0;

// The sample town's tiles in the map, the view the whole screen.
void LoadTown(bool crowded) {
  static const std::string file = writers::MapFileBytes(sample::TownMap());
  Map.Init();
  Map.CreateEmpty(40, 80);
  std::memcpy(Map.GetTiles(), file.data() + 122, 40 * 80 * 20);
  Map.SetViewRect({0, 0, 800, 600});
  if (!crowded) return;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 40; ++x) {
      const int n = y * 40 + x;
      if (Map.GetBarrier(x, y)) continue;
      if (n % 6 == 0) Map.AddNpc(x, y, 1 + n % 200);
      if (n % 10 == 3) Map.AddObj(x, y, 1 + n % 199);
      if (n % 20 == 7) Map.AddFlyObj(x, y);
    }
}

TMapHooks CountingHooks() {
  TMapHooks h = DefaultMapHooks();
  h.npcDraw = [](int) { ++g_draws; };
  h.npcDrawAt = [](int, int) { ++g_draws; };
  h.flyDrawBefore = [](int, int) { ++g_draws; };
  h.flyDrawAfter = [](int, int) { ++g_draws; };
  h.npcBlockAt = [](int, int) { return 0x60; };
  return h;
}
const TMapHooks kHooks = CountingHooks();

void DrawTilesPass(benchmark::State& state, bool crowded) {
  SetMapHooks(&kHooks);
  LoadTown(crowded);
  // The camera walks over the town, one frame per position.
  std::vector<std::pair<int, int>> cameras;
  for (int y = 0; y <= 1264 - 600; y += 48)
    for (int x = 0; x <= 2528 - 800; x += 96) cameras.emplace_back(x, y);
  size_t i = 0;
  g_draws = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto [x, y] = cameras[i++ % cameras.size()];
    Map.SetCamera(x, y);
    Map.DrawTiles();
    benchmark::ClobberMemory();
  }
  const double pass = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double copy = frame_bench::MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? pass / copy : 0;
  state.counters["memcpy_us"] = 1e6 * copy / double(state.iterations());
  state.counters["draws"] = double(g_draws) / double(state.iterations());
  Map.Free();
  SetMapHooks(nullptr);
}

void BM_DrawTilesTown(benchmark::State& state) { DrawTilesPass(state, false); }
void BM_DrawTilesCrowdedTown(benchmark::State& state) { DrawTilesPass(state, true); }
BENCHMARK(BM_DrawTilesTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTilesCrowdedTown)->Unit(benchmark::kMicrosecond);

// Pairs of tiles up to 12 tiles apart, all over the town.
std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> Pairs() {
  std::mt19937 rng(3);
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> pairs;
  for (int k = 0; k < 4096; ++k) {
    const int x = int(rng() % 40), y = int(rng() % 80);
    const int dx = int(rng() % 25) - 12, dy = int(rng() % 49) - 24;
    pairs.push_back({{x, y}, {x + dx, y + dy}});
  }
  return pairs;
}

void BM_LineOfSight(benchmark::State& state) {
  SetMapHooks(&kHooks);
  LoadTown(true);
  const auto pairs = Pairs();
  size_t i = 0;
  int blocked = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ & 4095];
    blocked += Map.LineOfSight(a.first, a.second, b.first, b.second);
  }
  benchmark::DoNotOptimize(blocked);
  state.counters["blocked_pct"] = 100.0 * blocked / double(state.iterations());
  state.SetItemsProcessed(int64_t(state.iterations()));
  Map.Free();
  SetMapHooks(nullptr);
}
BENCHMARK(BM_LineOfSight);

void BM_TestPass(benchmark::State& state) {
  SetMapHooks(&kHooks);
  LoadTown(true);
  int x = 0, y = 0, dir = 0, passed = 0;
  for (auto _ : state) {
    passed += Map.TestPass(x, y, dir);
    if (++dir == 8) {
      dir = 0;
      if (++x == 40) {
        x = 0;
        if (++y == 80) y = 0;
      }
    }
  }
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(int64_t(state.iterations()));
  Map.Free();
  SetMapHooks(nullptr);
}
BENCHMARK(BM_TestPass);

}  // namespace
