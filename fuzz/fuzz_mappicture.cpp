// Map pictures (MG files): the header and size checks, run-coded pictures decoded as they load,
// the tint, and the software copies of the picture at cameras inside and outside it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/display/pixelformat.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(FuzzRoot() + "/Map");
    return Map.Init() == 1;
  }();
  if (!ready) return 0;
  FuzzFile("Map/in", data, size);
  for (int pass = 0; pass < 2; ++pass) {
    FuzzScreen(pass == 0);
    MapRes.SetLight(pass ? 20 : 31);
    MapRes.SetSaturation(pass ? -7 : 0);
    if (MapRes.LoadPicture("in")) {
      const int w = MapRes.Width(), h = MapRes.Height();
      for (int cy : {-16, 0, h / 2, h})
        for (int cx : {-32, 0, w / 2, w}) {
          Map.SetCameraX(cx);
          Map.SetCameraY(cy);
          MapRes.DrawPicture(cx, cy);
          MapRes.DrawLayerObjects();
          MapRes.DrawRegion(cx % 800 - 8, cy % 600 - 8, 120, 90);
        }
    }
    MapRes.Free();
  }
  // The run-coded branch of the tint over the input as words.
  std::vector<uint16_t> words(size / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
  MapRes.SetLight(15);
  MapRes.ApplyTint(words.data(), static_cast<int>(words.size()), 1);
  MapRes.SetLight(31);
  MapRes.SetSaturation(0);
  return 0;
}
