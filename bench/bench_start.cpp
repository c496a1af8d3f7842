// The program's start: a headless run of the real game on the sample tree, timed from the spawn
// to the first presented frame, the title's ("first_present_ms": when the first snapshot that
// GAME_SNAP writes was written, by its file's time, so that a run ending before the poll sees it
// still counts its own; a snapshot is asked for after each of the first frames, and one of a
// frame that presented nothing is not written), and to the exit after those frames, with the
// peak memory the run reached. BENCH_BASELINE_GAME=PATH measures another build of the program
// side by side, a run of each in turn: "x_baseline" and "x_baseline_present" are the medians of
// the pairs' ratios (this build over the other) of the exit and first-present times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_root.h"

extern char** environ;

namespace {

// The sample tree, made once for the whole run.
const std::string& SampleRoot() {
  static const std::string root = [] {
    return bench_root::WriteSampleTree("bench_start") ? bench_root::Dir("bench_start") : std::string();
  }();
  return root;
}

// The frames a run plays: the title presents from the second one on.
constexpr int kFrames = 4;

// An input file that asks for a snapshot after each of the run's frames.
const std::string& SnapInput() {
  static const std::string path = [] {
    const std::string p = SampleRoot() + "/snap-input.txt";
    std::string text;
    for (int i = 1; i <= kFrames; ++i) text += std::to_string(i) + " snap\n";
    std::FILE* f = std::fopen(p.c_str(), "w");
    if (f) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    return p;
  }();
  return path;
}

struct Run {
  double seconds = 0;       // to the exit
  double firstPresent = 0;  // to the first snapshot
  bool presented = false;   // a snapshot was written
  long peakKiB = 0;
  bool ok = false;
};

Run RunOnce(const std::string& game) {
  std::vector<std::string> args = {game, "--root", SampleRoot()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("GAME_EXIT_AFTER", std::to_string(kFrames).c_str(), 1);
  const std::string snaps = SampleRoot() + "/snaps";
  std::filesystem::remove_all(snaps);
  setenv("GAME_SNAP", snaps.c_str(), 1);
  setenv("GAME_INPUT", SnapInput().c_str(), 1);
  std::vector<std::string> frames;
  for (int i = 1; i <= kFrames; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05d.bmp", i);
    frames.push_back(snaps + name);
  }
  auto presented = [&] {
    return std::any_of(frames.begin(), frames.end(), [](const std::string& f) { return std::filesystem::exists(f); });
  };
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  timespec spawned{};
  clock_gettime(CLOCK_REALTIME, &spawned);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, game.c_str(), &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0 && !presented()) usleep(100);
    run.firstPresent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.presented = presented();
    if (done == pid || wait4(pid, &status, 0, &usage) == pid) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      run.peakKiB = usage.ru_maxrss;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The earliest snapshot's own time, where the file system keeps one after the spawn.
    for (const std::string& f : frames) {
      struct stat st {};
      if (stat(f.c_str(), &st) != 0) continue;
      const double at =
          double(st.st_mtim.tv_sec - spawned.tv_sec) + 1e-9 * double(st.st_mtim.tv_nsec - spawned.tv_nsec);
      if (at > 0 && at < run.firstPresent) run.firstPresent = at;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// baseline: another build run after each run of game, or empty.
void Measure(benchmark::State& state, const std::string& game, const std::string& baseline) {
  if (SampleRoot().empty()) {
    state.SkipWithError("the sample tree could not be made");
    return;
  }
  long peak = 0;
  double firstPresent = 0;
  std::vector<double> exits, presents;
  for (auto _ : state) {
    Run run = RunOnce(game);
    if (!run.ok || !run.presented) {
      state.SkipWithError(run.ok ? "the program presented no frame" : "the program did not run to its end");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKiB);
    firstPresent += run.firstPresent;
    if (baseline.empty()) continue;
    const Run other = RunOnce(baseline);
    if (!other.ok || !other.presented || other.seconds <= 0 || other.firstPresent <= 0) {
      state.SkipWithError("the baseline did not run to its end");
      return;
    }
    exits.push_back(run.seconds / other.seconds);
    presents.push_back(run.firstPresent / other.firstPresent);
  }
  state.counters["first_present_ms"] = 1000.0 * firstPresent / double(state.iterations());
  state.counters["peak_MiB"] = double(peak) / 1024.0;
  if (!baseline.empty()) {
    state.counters["x_baseline"] = Median(exits);
    state.counters["x_baseline_present"] = Median(presents);
  }
}

void BM_Start(benchmark::State& state) {
  const char* baseline = std::getenv("BENCH_BASELINE_GAME");
  Measure(state, GAME_BINARY, baseline ? baseline : "");
}
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
