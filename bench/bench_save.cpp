// A save of the sample town as the player makes it, the program started in process on the sample
// tree with a new game's working directory: the save screen's save of row 0 (the working files
// brought up to date, slot 1's package, its description and its shot), and TGame::Save alone
// (without the shot). Each file that outlives the session is flushed to the disk, so the figures
// depend on the disk the temporary directory lies on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_root.h"
#include "game/play/game.h"
#include "screens/system/saveload.h"
#include "tests/game/sample_play.h"

namespace {

// The sample tree, the program started on it and a new game's files, once for the whole run.
bool Started() {
  static const bool ok = [] {
    if (!bench_root::WriteSampleTree("bench_save") || !sample_play::Start(bench_root::Dir("bench_save"))) return false;
    gc_Game.Clear();
    return gc_Game.Load(0) == 1;
  }();
  return ok;
}

void BM_SaveFromTheScreen(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the sample town could not be started");
    return;
  }
  gc_GuiSaveLoad.m_sSelected = 0;
  for (auto _ : state) gc_GuiSaveLoad.Save();
}
BENCHMARK(BM_SaveFromTheScreen)->Unit(benchmark::kMillisecond);

void BM_GameSave(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the sample town could not be started");
    return;
  }
  for (auto _ : state)
    if (gc_Game.Save(1) != 1) state.SkipWithError("the save failed");
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond);

}  // namespace
