// The map background's per-frame work on the sample town while the camera scrolls: the layer
// blits to the render target, the depth buffer's band update and the software copies of the
// picture and the water layer into the back buffer; and a full depth rebuild. Each is timed
// against memcpys of one 800 x 600 16-bit frame in the same run ("x_memcpy": the work's time over
// the copy's). The aim for the scrolling frame is 3 copies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_root.h"
#include "bench/frame_bench.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tools/sample/maps.h"
#include "tools/sample/scenery.h"
#include "tools/writers/depth_writer.h"
#include "tools/writers/map_picture_writer.h"
#include "tools/writers/map_writer.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/zbuffer/zbuffer.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The sample town's tiles, picture, water layer and depth records, loaded as Map::Load loads
// them; the back buffer is pixels of our own, the layers' surfaces are the display's.
bool LoadTown(std::vector<uint16_t>& back) {
  static const std::string root = [] {
    const std::string dir = bench_root::Dir("bench_background");
    std::filesystem::create_directories(dir + "/Map");
    const sample::Scenery& s = sample::TownScenery();
    writers::MgPicture p;
    p.width = s.width, p.height = s.height, p.pixels = s.picture;
    WriteFile(dir + "/Map/town", writers::BuildMg(p));
    writers::LayerFile l;
    l.layers = s.layers;
    WriteFile(dir + "/Map/town.LAY", writers::BuildLayers(l));
    writers::ZbgFile z;
    for (size_t i = 0; i < s.records.size(); ++i) {
      const sample::DepthRecord& r = s.records[i];
      z.entries.push_back({uint16_t(i), writers::BuildZbf(writers::ZbfFromDepths(r.x, r.y, r.w, r.depths))});
    }
    WriteFile(dir + "/Map/town.ZBG", writers::BuildZbg(z));
    return dir;
  }();
  if (!frame_bench::OpenDisplay()) return false;
  plat::SetRootDir(root);
  SetRootPath(root + "\\game");
  static const std::string map = writers::MapFileBytes(sample::TownMap());
  if (!Map.Init() || !Map.CreateEmpty(40, 80)) return false;
  std::memcpy(Map.GetTiles(), map.data() + 122, 40 * 80 * 20);
  Map.SetViewRect({0, 0, 800, 600});
  MapRes.SetViewRect({0, 0, 800, 600});
  if (!MapRes.LoadPicture("town") || !MapRes.LoadLayer("town.LAY") || !gc_ZBuffer.AllocScreen() ||
      !gc_ZBuffer.Load("town.ZBG"))
    return false;
  back.assign(800 * 600, 0);
  DirectDraw::g_pPixels = back.data();
  DirectDraw::g_lPitch = 1600;
  DirectDraw::g_rcClip = {0, 0, 800, 600};
  return true;
}

void Report(benchmark::State& state, double seconds) {
  const double copy = frame_bench::MemcpySeconds(state.iterations());
  state.counters["x_memcpy"] = copy > 0 ? seconds / copy : 0;
  state.counters["memcpy_us"] = 1e6 * copy / double(state.iterations());
}

void BM_ScrollingFrame(benchmark::State& state) {
  std::vector<uint16_t> back;
  if (!LoadTown(back)) {
    state.SkipWithError("the town does not load");
    return;
  }
  // A walk round the pond and the houses: 4 pixels a frame right, down, left and up.
  const int legs[4][3] = {{4, 0, 200}, {0, 4, 100}, {-4, 0, 200}, {0, -4, 100}};
  Map.SetCamera(400, 200);
  int leg = 0, step = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Map.MoveCamera(legs[leg][0], legs[leg][1]);
    if (++step == legs[leg][2]) step = 0, leg = (leg + 1) % 4;
    TTileRange r;
    Map.GetVisibleTiles(&r);
    gc_ZBuffer.Build(r.firstX, r.firstY, r.lastX, r.lastY);
    MapRes.BltLayerObjects();
    MapRes.DrawPicture(Map.GetCameraX(), Map.GetCameraY());
    MapRes.DrawLayerObjects();
    gc_ZBuffer.EndFrame();
    Map.ClearScroll();
    benchmark::ClobberMemory();
  }
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMicrosecond);

void BM_FullDepthRebuild(benchmark::State& state) {
  std::vector<uint16_t> back;
  if (!LoadTown(back)) {
    state.SkipWithError("the town does not load");
    return;
  }
  Map.SetCamera(96, 32);  // the inn, trees and the pond's edge
  TTileRange r;
  Map.GetVisibleTiles(&r);
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gc_ZBuffer.Reset();
    gc_ZBuffer.Build(r.firstX, r.firstY, r.lastX, r.lastY);
    gc_ZBuffer.EndFrame();
    benchmark::ClobberMemory();
  }
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_FullDepthRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
