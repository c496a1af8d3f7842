// The frame the game runs in play, the program started in process on the sample tree: the play
// state's frame as the engine calls it (the update, then the draw: the map with its people, the
// little map, the HUD with its bottom bar and portrait, the effects, the present through the
// window's own presenting code on SDL's dummy driver), on a held clock 31 ms a frame so that
// every frame draws, the camera stepping 4 pixels to and fro. Each case prints "x_floor", its
// ratio to one fill of the back buffer, copy to the render target and present on the same
// display: measured side by side, kRound frames of the case and as many floors in turn, the
// median of the rounds' ratios ("floor_us" the floor's median time):
// - BM_PlayFrameTown/N: the sample town;
// - BM_PlayFrameCrowd: the town with 150 more characters, copied from its own;
// - BM_PlayFrameFieldMist/N: the field, snowing, under the full mist (the cloud layer faded in);
// - BM_PlayFrameFieldFade/N: the field as its script shows it, the mist fading out from full
//   grey (ShowFog(0) from 0x88, a new colour every frame): one whole fade, its kFadeFrames
//   frames, every one of them drawing the mist.
// N caps the inner loops' instruction sets (2 AVX-512, 1 AVX2, 0 the baseline). The cases move
// the game on in their order (town, crowd, field), so a run with a filter keeps that order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_root.h"
#include "bench/frame_bench.h"
#include "bench/sample_frame.h"
#include "characters/npc/npc.h"
#include "screens/hud/hud.h"
#include "tests/game/sample_play.h"
#include "platform/system.h"
#include "tools/writers/map_writer.h"

namespace {

using sample_frame::Frame;
using sample_frame::g_tick;

// The sample tree and the program started on it, once for the whole run: the bars shown, as a
// new game's script shows them, and the hero invincible to direct damage (the developer
// switch's god mode).
bool Started() {
  static const bool ok = [] {
    if (!bench_root::WriteSampleTree("bench_play")) return false;
    plat::SetTestTick(g_tick);
    if (!sample_play::Start(bench_root::Dir("bench_play"), "audio")) return false;
    for (int i = 0; i < 4; ++i) Frame();
    GuiHud::ShowBars();
    gc_Player.m_pGodMode = std::make_unique<uint32_t>(1);
    for (int i = 0; i < 4; ++i) Frame();
    return GetGameState() == GS_PLAY;
  }();
  return ok;
}

// Copies of the town's people on free tiles of the view until count more characters stand in it.
int AddCrowd(int count) {
  int source = 0;
  for (int i = 1; i < TNpc::kCount && !source; ++i)
    if (g_Npc[i].IsLive() && i != gc_Player.m_sIndex) source = i;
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

// Down the town's south gate by its own script, and on until the mist it fades out has gone.
bool ToTheMist() {
  SetDataDir(("\\script\\map\\" + writers::MapSectionName("town.map")).c_str());
  gc_ScriptRunner.Push("ToField.txt");
  SetDataDir("\\");
  for (int i = 0; i < 400 && gc_ScriptRunner.IsBusy(); ++i) Frame();
  for (int i = 0; i < 400 && TOption::ShowFog == 0; ++i) Frame();
  return !gc_ScriptRunner.IsBusy() && TOption::ShowFog == 2 && GetGameState() == GS_PLAY;
}

// Seconds for frames fills, copies and presents of the screen.
double FloorSeconds(int frames) {
  const plat::Rect screen{0, 0, 800, 600};
  static uint16_t colour = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    DirectDraw::Lock(&screen);
    DirectDraw::FillRect(screen, colour++);
    DirectDraw::Unlock();
    DirectDraw::BltToTarget(0);
    DirectDraw::Flip();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The mist as the case wants it: full and steady, or fading out from full grey, as the field's
// script fades it with ShowFog(0).
enum class Mist { kAsIs, kSteady, kFading };
void SetMist(Mist mist) {
  if (mist == Mist::kAsIs) return;
  if (mist == Mist::kSteady && TOption::ShowFog == 3) return;
  Cloudy_SetMode(1);
  while (TOption::ShowFog == 1) Cloudy_Update(0, 0);
  if (mist == Mist::kFading) Cloudy_SetMode(0);
}
// Whether the last frame drew the mist as the case wants it (a fade still going, or the full mist).
bool MistDrawn(Mist mist) { return mist == Mist::kAsIs || TOption::ShowFog == (mist == Mist::kFading ? 0 : 3); }
// The frames of a whole fade from full grey: the grey steps from 0x88 down by one a frame, and
// the frame after the one that draws it at 0 ends the mist. A multiple of kRound.
constexpr int kFadeFrames = 0x88;

enum class Scene { kTown, kCrowd, kField };

bool Reach(Scene want) {
  static Scene at = Scene::kTown;
  if (want < at) return false;  // the game only moves on
  if (at == Scene::kTown && want != Scene::kTown) {
    if (AddCrowd(150) != 150) return false;
    at = Scene::kCrowd;
  }
  if (at == Scene::kCrowd && want == Scene::kField) {
    if (!ToTheMist()) return false;
    at = Scene::kField;
  }
  return true;
}

// One measured frame, the camera a step over (a function of its own, for profilers).
[[gnu::noinline]] void MeasuredFrame(int step) {
  Map.MoveCamera(step, 0);
  Frame();
}

// Frames measured in a round, then as many floors.
constexpr int kRound = 8;
static_assert(kFadeFrames % kRound == 0, "a fade is whole rounds");

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void PlayFrames(benchmark::State& state, Scene scene, Mist mist = Mist::kAsIs) {
  if (!Started() || !Reach(scene)) {
    state.SkipWithError("the sample game could not be brought to this scene");
    return;
  }
  int live = 0;
  for (int i = 1; i < TNpc::kCount; ++i) live += g_Npc[i].IsLive();
  state.counters["characters"] = live;
  SetMist(mist);
  int step = 4, inRound = 0;
  std::vector<double> ratios, floors;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MeasuredFrame(step);
    step = -step;
    benchmark::ClobberMemory();
    if (!MistDrawn(mist)) {
      state.SkipWithError("a measured frame without the case's mist");
      break;
    }
    if (++inRound < kRound) continue;
    const double frames = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    const double floor = FloorSeconds(kRound);
    if (floor > 0) ratios.push_back(frames / floor);
    floors.push_back(floor / kRound);
    inRound = 0;
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
  }
  if (GetGameState() != GS_PLAY)
    state.SkipWithError(("the game left play for state " + std::to_string(GetGameState())).c_str());
  state.counters["x_floor"] = Median(ratios);
  state.counters["floor_us"] = 1e6 * Median(floors);
}

void BM_PlayFrameTown(benchmark::State& state) {
  const frame_bench::LevelCap cap(state);
  PlayFrames(state, Scene::kTown);
}
void BM_PlayFrameCrowd(benchmark::State& state) { PlayFrames(state, Scene::kCrowd); }
void BM_PlayFrameFieldMist(benchmark::State& state) {
  const frame_bench::LevelCap cap(state);
  PlayFrames(state, Scene::kField, Mist::kSteady);
}
void BM_PlayFrameFieldFade(benchmark::State& state) {
  const frame_bench::LevelCap cap(state);
  PlayFrames(state, Scene::kField, Mist::kFading);
}
BENCHMARK(BM_PlayFrameTown)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameCrowd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameFieldMist)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameFieldFade)->Arg(2)->Arg(1)->Arg(0)->Iterations(kFadeFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
