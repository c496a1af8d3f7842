// Statements a second through TScriptRunner::Run of a long script of Assign, Add and If, next to
// a plain loop doing the same arithmetic on eight integers. A frame's variable changes reach the
// working game.ini once, at the end of the runner's step (reads come from its copy in memory), so
// the figure that matters is the runner's rate of statements, and how far it is below the plain
// loop; the write itself (the whole file written beside the old one and renamed over it) is
// measured alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_root.h"
#include "engine/data/paths.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/files.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/script_writer.h"

namespace {

constexpr int kGroups = 1000;  // of three statements each
constexpr int kStatements = 3 * kGroups;

// The root with the script and a working game.ini holding a [State] section as a game has it.
const std::string& Root() {
  static const std::string root = [] {
    const std::string r = bench_root::Dir("bench_script");
    SetRootPath(r + "\\game");
    writers::ScriptText s;
    for (int i = 0; i < kGroups; ++i) {
      const std::string v = std::string("$A").append(std::to_string(i % 8));
      const std::string n = std::to_string(i);
      std::string line;
      line.append("Assign(").append(v).append(", ").append(n).append("); Add(").append(v).append(", 3); If(");
      line.append(v).append("<>0)@L").append(n).append(";");
      s.Line(line);
      s.Label(std::string("L").append(n));
    }
    writers::WriteHostFile(r + "/script/common/long.txt", s.Text());
    writers::WriteHostFile(r + "/script/common/loop.txt", writers::ScriptText().Label("L").Line("Goto(@L);").Text());
    writers::WriteHostFile(r + "/script/common/addloop.txt",
                           writers::ScriptText().Label("L").Line("Add($x, 1); Goto(@L);").Text());
    writers::IniText ini;
    ini.Section("State").Key("Map", "town.map").Key("Npc", "town.npc").Key("Obj", "town.obj");
    writers::WriteHostFile(r + "/save/game/game.ini", writers::Lzpk(ini.Text()));
    return r;
  }();
  return root;
}

void BM_RunnerAssignAddIf(benchmark::State& state) {
  Root();
  for (auto _ : state) {
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("long.txt");
    while (gc_ScriptRunner.IsBusy()) gc_ScriptRunner.Run();
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_RunnerAssignAddIf)->Unit(benchmark::kMillisecond);

// One frame of a Goto loop without a wait: the frame's bound is what keeps the window answering,
// so its time is the longest a runaway script of light statements holds a frame (each Goto of
// this short file weighs one statement).
void BM_RunawayLoopFrame(benchmark::State& state) {
  Root();
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("loop.txt");
  for (auto _ : state) gc_ScriptRunner.Run();
  gc_ScriptRunner.End();
  state.SetItemsProcessed(state.iterations() * TScriptRunner::kFrameWeight);
}
BENCHMARK(BM_RunawayLoopFrame)->Unit(benchmark::kMillisecond);

// One frame of a loop that counts a variable without a wait: the longest frame a runaway counting
// script holds (the frame's statement bound ends it, and game.ini is written once at its end);
// "adds" is how many of its Adds one frame ran.
void BM_RunawayAddLoopFrame(benchmark::State& state) {
  Root();
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("addloop.txt");
  int before = 0, after = 0;
  GetScriptVar("x", &before);
  for (auto _ : state) gc_ScriptRunner.Run();
  GetScriptVar("x", &after);
  gc_ScriptRunner.End();
  state.counters["adds"] = benchmark::Counter(after - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunawayAddLoopFrame)->Unit(benchmark::kMillisecond);

// One change outside a frame's step: game.ini read from its copy, changed and written whole.
void BM_GameIniWrite(benchmark::State& state) {
  Root();
  int i = 0;
  for (auto _ : state) SetScriptVar("w", ++i);
}
BENCHMARK(BM_GameIniWrite)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopSameArithmetic(benchmark::State& state) {
  int vars[8] = {};
  for (auto _ : state) {
    int jumps = 0;
    for (int i = 0; i < kGroups; ++i) {
      int& v = vars[i % 8];
      v = i;
      benchmark::DoNotOptimize(v);
      v += 3;
      benchmark::DoNotOptimize(v);
      jumps += v != 0;
    }
    benchmark::DoNotOptimize(jumps);
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_PlainLoopSameArithmetic);

}  // namespace
