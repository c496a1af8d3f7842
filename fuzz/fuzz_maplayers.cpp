// Layer files (LY): the record table and sizes, then the layers drawn through a picture of pure
// blue and slid by camera moves.

#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "tools/writers/map_picture_writer.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"

// Builds the map and the blue picture's file once per process, then swaps in a new layer file for
// each input and draws it over six camera moves if it loads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(FuzzRoot() + "/Map");
    writers::MgPicture blue;
    blue.width = 1200, blue.height = 900;
    blue.pixels.assign(size_t(1200) * 900, 0x001F);
    const std::string bytes = writers::BuildMg(blue);
    FuzzFile("Map/blue", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Map.Init() == 1 && Map.CreateEmpty(20, 60);
  }();
  if (!ready) return 0;
  FuzzScreen(true);
  // Loaded only while no pixels are held, so the 1200 x 900 picture is not read again for each
  // input.
  if (!MapRes.Pixels() && !MapRes.LoadPicture("blue")) return 0;
  FuzzFile("Map/in.LAY", data, size);
  if (MapRes.LoadLayer("in.LAY")) {
    Map.SetCamera(0, 0);
    for (int i = 0; i < 6; ++i) {
      // Three moves of 96 are followed by three of -64, while y alternates between -16 and 48. The
      // first move from 0, 0 thus asks for a y above the top.
      Map.MoveCamera(i < 3 ? 96 : -64, i % 2 ? 48 : -16);
      MapRes.DrawPicture(Map.GetCameraX(), Map.GetCameraY());
      MapRes.DrawLayerObjects();
      MapRes.DrawRegion(100 * i, 50 * i, 200, 150);
      MapRes.BltLayerObjects();
      Map.ClearScroll();
    }
    for (int i = 0; i < MapRes.kMaxLayers; ++i) RedrawMapResLayer(i);
  }
  return 0;
}
