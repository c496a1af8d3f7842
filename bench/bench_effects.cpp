// One frame of the effects at 800 x 600: the back buffer copied to the render target, then 200
// snow particles and the cloud layer (a 256 x 256 texture, perspective-correct, filtered, added)
// drawn by the software renderer, against a plain memcpy of the frame's 960,000 bytes in the
// same run; the counter "x_memcpy" is the ratio of the two. BM_EffectsFrame/N caps the
// renderer's instruction sets at level N (2 AVX-512, 1 AVX2, 0 the baseline). The engine runs
// without the game here, on the engine tests' neutral table (no map, no scroll), as the weather
// reads the scene's scroll through it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/frame_bench.h"
#include "engine/effects/d3d.h"
#include "engine/display/ddraw.h"
#include "engine/data/gamepath.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "engine/effects/weather.h"
#include "platform/files.h"
#include "tests/engine/game_layers.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"

namespace {

using frame_bench::kFrameBytes;
using frame_bench::MemcpySeconds;

// A root holding GamePath.ini and a cloudy texture, so the display's effects load it.
std::string MakeRoot() {
  const std::string root = (std::filesystem::temp_directory_path() / "bench_effects_root").string();
  writers::IniText ini;
  ini.Section("Directory").Key("Gfx", "\\Gfx");
  ini.Section("Sort").Key("Effect", "Effects");
  writers::WriteHostFile(root + "/ini/GamePath.ini", ini.Text());
  std::vector<uint32_t> rgb(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const double v = std::sin(x * 0.049) * std::cos(y * 0.061) + std::sin((x + y) * 0.023);
      const int g = v > 0.2 ? std::min(255, int((v - 0.2) * 200)) : 0;
      rgb[size_t(y) * 256 + x] = g ? uint32_t(g) * 0x010101u : 0;
    }
  writers::WriteHostFile(root + "/Gfx/Effects/Cloudy.bmp", writers::Bmp24File(256, 256, rgb));
  SetRootPath(root + "\\game");
  gc_GamePath.Load();
  return root;
}

bool OpenDisplay() { return frame_bench::OpenDisplay() && Cloudy_GetTexture() != nullptr; }

void BM_EffectsFrame(benchmark::State& state) {
  const frame_bench::LevelCap cap(state);
  const std::string root = MakeRoot();
  if (!OpenDisplay()) {
    state.SkipWithError("no display or no cloud texture");
    return;
  }
  TOption::ShowEffect = 1;
  gc_Weather.Create(200);
  gc_Weather.SetState(1);
  Cloudy_SetMode(1);
  for (int i = 0; i < 300; ++i) {  // clouds faded in, every particle shown
    Cloudy_Update(1, 0);
    gc_Weather.Update();
  }
  const plat::Rect full{0, 0, 800, 600};
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Cloudy_Update(1, 0);
    gc_Weather.Update();
    DirectDraw::BltToTarget(0);
    if (D3D_BeginScene(&full)) {
      gc_Weather.Render();
      Cloudy_Render();
      D3D_EndScene();
    }
    benchmark::DoNotOptimize(DirectDraw::GetRenderTarget()->pixels);
    benchmark::ClobberMemory();
  }
  double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double copy = MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? frame / copy : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
  DirectDraw::Release();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_EffectsFrame)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
