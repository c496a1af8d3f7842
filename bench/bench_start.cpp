// The program's start: a headless run of the real game on the sample tree that ends after its
// first frame (GAME_EXIT_AFTER=1), timed from the spawn to the first present (the snapshot that
// GAME_SNAP writes of that frame appears) and to the exit, with the peak memory the run reached. BENCH_BASELINE_GAME=PATH measures another build of the program in the same run, for a
// ratio on a noisy machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The sample tree, made once for the whole run.
const std::string& SampleRoot() {
  static const std::string root = [] {
    std::string dir = (std::filesystem::temp_directory_path() / ("bench_start-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string(SAMPLE_BUILDER) + " " + dir + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? dir : std::string();
  }();
  return root;
}

struct Run {
  double seconds = 0;       // to the exit
  double firstPresent = 0;  // to the snapshot of the first frame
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
  setenv("GAME_EXIT_AFTER", "1", 1);
  const std::string snaps = SampleRoot() + "/snaps";
  std::filesystem::remove_all(snaps);
  setenv("GAME_SNAP", snaps.c_str(), 1);
  const std::string firstSnap = snaps + "/frame-00001.bmp";
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, game.c_str(), &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0 && !std::filesystem::exists(firstSnap)) usleep(100);
    run.firstPresent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (done == pid || wait4(pid, &status, 0, &usage) == pid) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      run.peakKiB = usage.ru_maxrss;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

void Measure(benchmark::State& state, const std::string& game) {
  if (SampleRoot().empty()) {
    state.SkipWithError("the sample tree could not be made");
    return;
  }
  long peak = 0;
  double firstPresent = 0;
  for (auto _ : state) {
    Run run = RunOnce(game);
    if (!run.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKiB);
    firstPresent += run.firstPresent;
  }
  state.counters["first_present_ms"] = 1000.0 * firstPresent / double(state.iterations());
  state.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_Start(benchmark::State& state) { Measure(state, GAME_BINARY); }
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartBaseline(benchmark::State& state) {
  const char* baseline = std::getenv("BENCH_BASELINE_GAME");
  if (!baseline) {
    state.SkipWithError("BENCH_BASELINE_GAME is not set");
    return;
  }
  Measure(state, baseline);
}
BENCHMARK(BM_StartBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
