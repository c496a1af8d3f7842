// One drawn play frame of the sample town, the program started in process on the sample tree:
// the depth update of a camera that steps 4 pixels to and fro, then the scene of TGame::Draw up
// to the render target (layers, picture, the tiles' objects, people and lying goods, the little
// map, the enemy bar, the HUD), without the effects and the present; against a memcpy of one
// 800 x 600 16-bit frame timed in the same run ("x_memcpy"). The second case fills the screen
// with 150 characters copied from the town's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/frame_bench.h"
#include "characters/npc/npc.h"
#include "tests/game/sample_play.h"
#include "world/zbuffer/zbuffer.h"

namespace {

// The sample tree and the program started on it, once for the whole run.
bool Started() {
  static const bool ok = [] {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("bench_play-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string(SAMPLE_BUILDER) + " " + dir + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && sample_play::Start(dir);
  }();
  return ok;
}

// Copies of the town's people on free tiles of the view until count more characters stand in it.
int AddCrowd(int count) {
  int source = 0;
  for (int i = 1; i < TNpc::kCount && !source; ++i)
    if (g_Npc[i].IsLive()) source = i;
  if (!source) return 0;
  int placed = 0;
  TTileRange r;
  Map.GetVisibleTiles(&r);
  for (int y = r.firstY; y <= r.lastY && placed < count; y += 2)
    for (int x = r.firstX; x <= r.lastX && placed < count; ++x) {
      if (Map.GetBlock(x, y)) continue;
      const int index = gc_NpcSet.FindFree();
      if (!index) return placed;
      g_Npc[index].CopyRecordFrom(g_Npc[source], static_cast<int16_t>(index));
      g_Npc[index].LoadBody();
      g_Npc[index].PlaceAt(x, y);
      ++placed;
    }
  return placed;
}

void PlayFrame(benchmark::State& state, int crowd) {
  if (!Started()) {
    state.SkipWithError("the sample town could not be started");
    return;
  }
  // The crowd is added once; the benchmark's later runs find it standing.
  static int added = 0;
  if (crowd && !added) added = AddCrowd(crowd);
  int live = 0;
  for (int i = 1; i < TNpc::kCount; ++i) live += g_Npc[i].IsLive();
  state.counters["characters"] = live;
  int step = 4;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Map.MoveCamera(step, 0);
    step = -step;
    TTileRange tiles;
    Map.GetVisibleTiles(&tiles);
    gc_ZBuffer.Build(tiles.firstX, tiles.firstY, tiles.lastX, tiles.lastY);
    gc_Game.DrawScene();
    gc_ZBuffer.EndFrame();
    Map.ClearScroll();
    benchmark::ClobberMemory();
  }
  const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double copy = frame_bench::MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? frame / copy : 0;
  state.counters["memcpy_us"] = 1e6 * copy / double(state.iterations());
}

void BM_PlayFrameTown(benchmark::State& state) { PlayFrame(state, 0); }
void BM_PlayFrameTown150(benchmark::State& state) { PlayFrame(state, 150); }
BENCHMARK(BM_PlayFrameTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameTown150)->Unit(benchmark::kMicrosecond);

}  // namespace
