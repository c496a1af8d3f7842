// One frame of play while a script runs on without a wait, the program started in process on the
// sample tree with a new game loaded, on a held clock 31 ms a frame. The runner gives the frame
// back once the work it repeated weighs its bound, so each case's time is the longest such a loop
// holds a frame:
// - BM_RunawayFrame/0: LoadMap("town.map"); Goto(@L);
// - BM_RunawayFrame/1: LoadGame(0); Goto(@L);
// - BM_RunawayFrame/2: UpHorse; DownHorse; Goto(@L); (each mount reloads the hero's pictures)
// - BM_RunawayFrame/3: Add($N, 1); Goto(@L); (light statements only)
// - BM_RunawayFrame/4: the same behind about 38 KB of comment, which each jump searches through.
// "heavy" is how many loads, mounts or Adds one frame ran. A map load ends with a pause of 50 ms,
// which moves the held clock instead of waiting: on the real clock each load adds it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_root.h"
#include "engine/data/paths.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/system.h"
#include "tests/game/sample_play.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/script_writer.h"

namespace {

uint32_t g_tick = 1000;

void Frame() {
  plat::SetTestTick(g_tick += 31);
  RunStateFrame();
}

bool Started() {
  static const bool ok = [] {
    if (!bench_root::WriteSampleTree("bench_runaway")) return false;
    plat::SetTestTick(g_tick);
    if (!sample_play::Start(bench_root::Dir("bench_runaway"), "audio")) return false;
    for (int i = 0; i < 4; ++i) Frame();
    return GetGameState() == GS_PLAY;
  }();
  return ok;
}

struct Loop {
  const char* file;
  const char* prelude;  // run to its end first
  int padding;          // lines of comment before the label
  const char* body;     // after the label, looping back to it
  bool loads;           // counted by the held clock's pauses, else by $N
};
constexpr Loop kLoops[] = {
    {"map.txt", "", 0, "LoadMap(\"town.map\"); Goto(@L);", true},
    {"game.txt", "", 0, "LoadGame(0); Goto(@L);", true},
    {"horse.txt", "AddHorse(1);", 0, "Add($N, 1); UpHorse; DownHorse; Goto(@L);", false},
    {"add.txt", "", 0, "Add($N, 1); Goto(@L);", false},
    {"far.txt", "", 1000, "Add($N, 1); Goto(@L);", false},
};

void BM_RunawayFrame(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the sample town could not be started");
    return;
  }
  const Loop& loop = kLoops[state.range(0)];
  const std::string dir = bench_root::Dir("bench_runaway") + "/script/common/";
  writers::ScriptText script;
  script.Line(loop.prelude);
  for (int i = 0; i < loop.padding; ++i) script.Comment("a line of padding before the loop");
  writers::WriteHostFile(dir + loop.file, script.Label("L").Line(loop.body).Text());
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push(loop.file);
  Frame();  // opens it
  int before = 0, after = 0;
  GetScriptVar("N", &before);
  uint64_t paused = 0;
  for (auto _ : state) {
    const uint32_t start = g_tick;
    Frame();
    paused += plat::TickMs() - start - 31;
    g_tick = plat::TickMs();
  }
  GetScriptVar("N", &after);
  gc_ScriptRunner.End();
  const double heavy = loop.loads ? static_cast<double>(paused) / 50 : after - before;
  state.counters["heavy"] = benchmark::Counter(heavy, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunawayFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
