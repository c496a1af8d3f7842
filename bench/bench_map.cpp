// The map's per-frame work on the sample town: one DrawTiles pass over a full 800 x 600 screen
// (the bare town, and the town with characters, objects and flying objects on every few tiles:
// the character set's records and the flying objects' own, with small pictures), against a
// memcpy of one 16-bit frame timed in the same run ("x_memcpy" is the pass's time over the
// copy's); and LineOfSight and TestPass in a loop, per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_bench.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "platform/files.h"
#include "tools/sample/maps.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/map/map.h"

namespace {

// A game root with a character body (an 8 x 8 sprite) and a flight (a 4 x 4 picture).
std::string MakeRoot() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench_map_root";
  for (const char* dir : {"ini/NpcRes", "ini/magic", "Gfx/Character", "Save/Game"})
    std::filesystem::create_directories(root / dir);
  const auto write = [&root](const std::string& rel, const std::string& bytes) {
    std::ofstream(root / rel, std::ios::binary) << bytes;
  };
  writers::IniText ini;
  ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
  ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic");
  write("ini/GamePath.ini", ini.Text());
  write("ini/NpcRes/body.ini", writers::NpcResIni({{"Stand", "body.mpc", "", "", ""}}));
  writers::MpcFile m;
  m.width = m.height = 8;
  m.directions = 1;
  m.palette = {{60, 60, 200}};
  m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
  write("Gfx/Character/body.mpc", writers::BuildMpc(m));
  writers::RpcFile r;
  r.width = r.height = 4;
  r.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0xF800})));
  write("Gfx/Character/spark.rpc", writers::BuildRpc(r));
  write("ini/magic/spark.ini",
        writers::FlightIni(writers::FlightDef().Key("FlyingImage", "spark.rpc").Key("WaitFrame", 0)));
  return root.string();
}

// The sample town's tiles in the map, the view the whole screen; crowded, characters stand on
// every sixth free tile (as many as the set has records), objects mark every tenth and flying
// objects fly over every twentieth (as many as the set holds).
void LoadTown(bool crowded) {
  static const std::string file = writers::MapFileBytes(sample::TownMap());
  Map.Init();
  Map.CreateEmpty(40, 80);
  std::memcpy(Map.GetTiles(), file.data() + 122, 40 * 80 * 20);
  Map.SetViewRect({0, 0, 800, 600});
  if (!crowded) return;
  std::vector<writers::ProjObject> flights;
  int record = 1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 40; ++x) {
      const int n = y * 40 + x;
      if (Map.GetBarrier(x, y)) continue;
      if (n % 6 == 0 && record < TNpc::kCount) {
        TNpc& c = g_Npc[record];
        c.Init(static_cast<uint16_t>(record++));
        std::strcpy(c.m_szNpcIni, "body.ini");
        c.LoadBody();
        c.PlaceAt(x, y);
      }
      if (n % 10 == 3) Map.AddObj(x, y, 1 + n % 199);
      if (n % 20 == 7 && flights.size() + 1 < TFlySet::kCount)
        flights.push_back(writers::ProjObject{"spark.ini", {}}.Key("MapX", x).Key("MapY", y).Key("Doing", 1));
    }
  std::ofstream(plat::RootDir() + "/Save/Game/proj.ini", std::ios::binary)
      << writers::Lzpk(writers::ProjIni(flights));
  gc_FlySet.Load("\\Save\\Game\\proj.ini");
}

// The root for the run, a back buffer and depth buffer of our own, and everything the run put
// in the sets given back after.
struct Root {
  Root() : path(MakeRoot()), back(800 * 600, 0), depth(800 * 600, 0), columns(800), rows(600) {
    plat::SetRootDir(path);
    SetRootPath(path + "\\game");
    gc_GamePath.Load();
    SetScreenPixelLayout(true);
    SelectBlitters(1);
    DirectDraw::g_pPixels = back.data();
    DirectDraw::g_lPitch = 1600;
    DirectDraw::g_rcClip = {0, 0, 800, 600};
    for (int i = 0; i < 800; ++i) columns[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < 600; ++i) rows[i] = static_cast<uint16_t>(i);
    g_DepthView = {depth.data(), columns.data(), rows.data()};
  }
  ~Root() {
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_NpcSet.FreeAll();
    Map.Free();
    g_DepthView = {};
    DirectDraw::g_pPixels = nullptr;
    std::filesystem::remove_all(path);
  }
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;
  std::string path;
  std::vector<uint16_t> back, depth, columns, rows;
};

int LiveCharacters() {
  int n = 0;
  for (int i = 1; i < TNpc::kCount; ++i) n += g_Npc[i].IsLive();
  return n;
}

void DrawTilesPass(benchmark::State& state, bool crowded) {
  const Root root;
  LoadTown(crowded);
  state.counters["characters"] = LiveCharacters();
  state.counters["flights"] = gc_FlySet.CountLiving();
  // The camera walks over the town, one frame per position.
  std::vector<std::pair<int, int>> cameras;
  for (int y = 0; y <= 1264 - 600; y += 48)
    for (int x = 0; x <= 2528 - 800; x += 96) cameras.emplace_back(x, y);
  size_t i = 0;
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
  const Root root;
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
}
BENCHMARK(BM_LineOfSight);

void BM_TestPass(benchmark::State& state) {
  const Root root;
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
}
BENCHMARK(BM_TestPass);

}  // namespace
