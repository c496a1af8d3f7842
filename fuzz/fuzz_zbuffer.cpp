// Depth-record packages (ZBG of ZBF records): the entries, their row tables and runs, then full
// and band-wise builds of the depth buffer over a map whose tiles name the records.

#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_root.h"
#include "platform/system.h"
#include "world/map/map.h"
#include "world/zbuffer/zbuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(FuzzRoot() + "/Map");
    plat::SetTestTick(0);
    if (!Map.Init() || !Map.CreateEmpty(40, 80) || !gc_ZBuffer.AllocScreen()) return false;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 40; ++x) Map.GetTile(x, y)->wZRecord = static_cast<uint16_t>((x + 7 * y) % 12);
    Map.GetTile(3, 3)->wZRecord = 9600;
    return true;
  }();
  if (!ready) return 0;
  FuzzFile("Map/in.ZBG", data, size);
  SetDataDir("\\Map");
  gc_ZBuffer.Load("in.ZBG");
  Map.SetCamera(320, 160);
  const int moves[][2] = {{0, 0}, {32, 0}, {-7, 0}, {0, 16}, {0, -40}, {25, 30}, {-900, 0}};
  for (const auto& m : moves) {
    Map.MoveCamera(m[0], m[1]);
    TTileRange r;
    Map.GetVisibleTiles(&r);
    gc_ZBuffer.Build(r.firstX, r.firstY, r.lastX, r.lastY);
    gc_ZBuffer.EndFrame();
    Map.ClearScroll();
  }
  gc_ZBuffer.Free();
  return 0;
}
