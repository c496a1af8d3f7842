// The backgrounds of the sample maps beside their map files in \Map: the whole-map pictures
// (named by the maps' base names, "town" and "field"), the water layers (.LAY), the depth records
// of houses, trees and rocks (.ZBG) and the little-map pictures (.LM); and the little map's
// window in the settings (\ini\ui\LittleMap: Window.ini and its frame image).
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/sample/scenery.h"
#include "tools/writers/depth_writer.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/littlemap_writer.h"
#include "tools/writers/map_picture_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

constexpr int kFrameBorder = 4;

bool WriteBytes(const sample::Context& ctx, const std::string& path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

// The little map's frame: a gilt border round a dark ground on which the explored cells show.
std::string FrameImage() {
  constexpr int kSide = 200 + 2 * kFrameBorder;
  std::vector<int> px;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int d = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
      px.push_back(d >= kFrameBorder ? 0 : d == 0 || d == kFrameBorder - 1 ? 1 : 2);
    }
  writers::MpcFile m;
  m.width = m.height = kSide;
  m.palette = {{20, 24, 36}, {120, 90, 30}, {214, 176, 72}};
  m.frames = {writers::ByteRunFrame(kSide, kSide, px)};
  return writers::BuildMpc(m);
}

}  // namespace

namespace sample {

bool WriteBackground(const Context& ctx, const std::string& base, const Scenery& s) {
  writers::MgPicture picture;
  picture.width = static_cast<uint32_t>(s.width);
  picture.height = static_cast<uint32_t>(s.height);
  picture.pixels = s.picture;
  writers::LayerFile layers;
  layers.layers = s.layers;
  writers::ZbgFile depth;
  for (size_t i = 0; i < s.records.size(); ++i) {
    const DepthRecord& r = s.records[i];
    depth.entries.push_back(
        {static_cast<uint16_t>(i), writers::BuildZbf(writers::ZbfFromDepths(r.x, r.y, r.w, r.depths))});
  }
  writers::LmPicture lm;
  lm.width = static_cast<int16_t>(s.lmWidth);
  lm.height = static_cast<int16_t>(s.lmHeight);
  lm.offsetX = static_cast<int16_t>((200 - s.lmWidth) / 2);
  lm.offsetY = static_cast<int16_t>((200 - s.lmHeight) / 2);
  lm.pixels = s.littleMap;
  const std::string dir = "\\Map\\" + base;
  return WriteBytes(ctx, dir, writers::BuildMg(picture)) && WriteBytes(ctx, dir + ".LAY", writers::BuildLayers(layers)) &&
         WriteBytes(ctx, dir + ".ZBG", writers::BuildZbg(depth)) && WriteBytes(ctx, dir + ".LM", writers::BuildLm(lm));
}

}  // namespace sample

SAMPLE_STEP(Backgrounds, 51) {
  if (!sample::WriteBackground(ctx, "town", sample::TownScenery()) ||
      !sample::WriteBackground(ctx, "field", sample::FieldScenery()))
    return false;
  writers::IniText window;
  window.Section("Init")
      .Key("Left", 800 - 200 - 2 * kFrameBorder - 12)
      .Key("Top", 12)
      .Key("BorderWidth", kFrameBorder)
      .Key("DropHeight", 200)
      .Key("Image", "LMapFrame.mpc");
  return ctx.WriteText("\\ini\\ui\\LittleMap\\Window.ini", window.Text()) &&
         WriteBytes(ctx, "\\ini\\ui\\LittleMap\\LMapFrame.mpc", FrameImage());
}
