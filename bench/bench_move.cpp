// Character movement on the sample town's tiles: TPathFinder::Find between far free tiles
// (paths per second, and the share found within the search's limits), and one TNpcSet::Update
// of 150 characters walking with the path finder, given a new far goal whenever one stands (as
// their AI would), against the 31 ms of a game tick ("of_tick_pct").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/path/walkers.h"
#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "game/play/game.h"
#include "platform/files.h"
#include "platform/system.h"
#include "tools/sample/maps.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/map/map.h"

namespace {

using Tile = std::pair<int, int>;

// The file's bytes are built once and kept, since the library may call a benchmark function
// several times. CreateEmpty goes before the copy so that the tiles being filled are those of the
// 40 x 80 map: 64000 bytes at 20 a tile, taken from offset 122.
void LoadTown() {
  static const std::string file = writers::MapFileBytes(sample::TownMap());
  Map.Init();
  Map.CreateEmpty(40, 80);
  std::memcpy(Map.GetTiles(), file.data() + 122, 40 * 80 * 20);
}

// Goes by GetBlock alone, row by row. Callers take the list once and draw from it at random, so it
// must not be empty.
std::vector<Tile> FreeTiles() {
  std::vector<Tile> v;
  for (int y = 0; y < Map.GetHeight(); ++y)
    for (int x = 0; x < Map.GetWidth(); ++x)
      if (Map.GetBlock(x, y) == 0) v.emplace_back(x, y);
  return v;
}

// Pairs of free tiles at least 20 steps apart.
std::vector<std::pair<Tile, Tile>> FarPairs(size_t count) {
  const std::vector<Tile> free = FreeTiles();
  // A fixed seed, so each run searches the same pairs.
  std::mt19937 rng(5);
  std::vector<std::pair<Tile, Tile>> pairs;
  // Draws again until a pair is far enough apart; the loop ends only if the map has free tiles at
  // least 20 apart.
  while (pairs.size() < count) {
    const Tile a = free[rng() % free.size()], b = free[rng() % free.size()];
    if (Map::GetDistance(a.first, a.second, b.first, b.second) >= 20) pairs.emplace_back(a, b);
  }
  return pairs;
}

void BM_PathFinderTown(benchmark::State& state) {
  LoadTown();
  const auto pairs = FarPairs(256);
  TPathFinder finder;
  size_t i = 0, found = 0, cells = 0;
  for (auto _ : state) {
    // Goes round the pairs, so with 256 of them iteration 256 searches pair 0 again.
    const auto& [a, b] = pairs[i++ % pairs.size()];
    const int ok = finder.Find(a.first, a.second, b.first, b.second);
    // Added up as a number, so found_pct is a true share as long as Find gives 0 or 1.
    found += static_cast<size_t>(ok);
    cells += finder.PathLength();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["found_pct"] = 100.0 * double(found) / double(state.iterations());
  // At least 1 in the divisor, so a run that finds no path does not divide by zero.
  state.counters["cells"] = double(cells) / double(std::max<size_t>(found, 1));
  Map.Free();
}
BENCHMARK(BM_PathFinderTown)->Unit(benchmark::kMicrosecond);

// A game root with one walking body: GamePath.ini, the resource file and an 8-direction sprite.
std::string MakeRoot() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench_move_root";
  std::filesystem::create_directories(root / "ini" / "NpcRes");
  std::filesystem::create_directories(root / "Gfx" / "Character");
  const auto write = [&root](const std::string& rel, const std::string& bytes) {
    std::ofstream(root / rel, std::ios::binary) << bytes;
  };
  writers::IniText ini;
  ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
  ini.Section("Sort").Key("Character", "Character");
  write("ini/GamePath.ini", ini.Text());
  // Standing and walking share one sprite file, so a single picture serves both states.
  write("ini/NpcRes/body.ini",
        writers::NpcResIni({{"Stand", "body.mpc", "", "", ""}, {"Walk", "body.mpc", "", "", ""}}));
  writers::MpcFile m;
  m.width = m.height = 8;
  m.directions = 8;
  m.interval = 80;
  m.palette = {{60, 60, 200}};
  // Four frames for each of the 8 directions, 32 in all, each with its 64 pixels on palette entry
  // 0.
  for (int f = 0; f < 8 * 4; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
  write("Gfx/Character/body.mpc", writers::BuildMpc(m));
  return root.string();
}

void BM_NpcSetUpdate150Walkers(benchmark::State& state) {
  const std::string root = MakeRoot();
  // The roots are set before the path table is loaded, and both come before LoadBody needs the
  // files under them.
  plat::SetRootDir(root);
  SetRootPath(root + "\\game");
  gc_GamePath.Load();
  // Every update is on the play state's tick.
  gc_Game.m_bUpdateDue = 1;
  LoadTown();
  const std::vector<Tile> free = FreeTiles();
  std::mt19937 rng(9);
  uint32_t now = 100000;
  // The clock is held and moved by hand, so game time advances 31 ms an update however long the
  // update really takes.
  plat::SetTestTick(now);
  for (int i = 1; i <= 150; ++i) {
    TNpc& n = g_Npc[i];
    n.Init(static_cast<uint16_t>(i));
    n.m_byPathFinder = 1;
    std::strcpy(n.m_szNpcIni, "body.ini");
    n.LoadBody();
    Tile t;
    // Draws until the tile holds no character, so no two start on the same one; this relies on
    // PlaceAt entering each character in the map before the next draw.
    do t = free[rng() % free.size()];
    while (Map.GetNpcAt(t.first, t.second, 0));
    n.PlaceAt(t.first, t.second);
  }
  // Gives a goal only to characters in state 0 with a nonzero m_dwThink; the others keep what they
  // are doing. The goal is any tile free of blocks, with no check on its distance or on who stands
  // there.
  const auto orderStanding = [&] {
    for (int i = 1; i <= 150; ++i) {
      TNpc& n = g_Npc[i];
      if (n.m_byActState != 0 || !n.m_dwThink) continue;
      const Tile t = free[rng() % free.size()];
      n.SetCommand(2, t.first, t.second, 0);
    }
  };
  // Under way before the measuring starts.
  for (int f = 0; f < 200; ++f) {
    orderStanding();
    // The clock moves before the update, so each update sees 31 ms gone by; 200 of them make 6.2
    // seconds of game time.
    plat::SetTestTick(now += 31);
    gc_NpcSet.Update();
  }
  int walking = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    orderStanding();
    plat::SetTestTick(now += 31);
    gc_NpcSet.Update();
    // Sampled after each update, so the counter is the mean number in state 2 out of 150. This
    // loop and the giving of orders are inside the measured time.
    for (int i = 1; i <= 150; ++i) walking += g_Npc[i].m_byActState == 2;
  }
  const double each =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(state.iterations());
  state.counters["walking"] = double(walking) / double(state.iterations());
  // Seconds per iteration over the tick's 0.031 s: 310 microseconds an iteration gives 1 percent.
  state.counters["of_tick_pct"] = 100.0 * each / 0.031;
  gc_NpcSet.FreeAll();
  Map.Free();
  // The characters, the map, this flag and the clock are shared by the whole program, so they are
  // put back for whatever benchmark runs next.
  gc_Game.m_bUpdateDue = 0;
  plat::ClearTestTick();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_NpcSetUpdate150Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
