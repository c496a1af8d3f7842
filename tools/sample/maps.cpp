// The sample's maps: the town and the field as map files in \Map, the traps of both and the
// goods lying in the town in \Ini\GameInit (a new game's state), and the trap marker image.
#include "tools/sample/maps.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/sprite_writer.h"

namespace sample {

const House kTownHouses[3] = {{4, 10, 11, 21}, {26, 10, 34, 23}, {6, 48, 14, 60}};

namespace {

constexpr int kTownWidth = 40, kTownHeight = 80;
constexpr int kFieldWidth = 24, kFieldHeight = 200;
constexpr int kRoad0 = 19, kRoad1 = 20;  // the town's road and gate, the field's road
constexpr int kInnDoorX = 7;             // in the inn's south wall (house 0)

// Trees of the town and rocks of the field: single blocked tiles.
constexpr std::pair<int, int> kTownTrees[] = {{3, 30}, {8, 34}, {30, 32}, {33, 40}, {25, 52}, {31, 60}, {5, 70}, {35, 72}};
constexpr std::pair<int, int> kFieldRocks[] = {{5, 20}, {17, 33}, {8, 60}, {15, 81}, {6, 130}, {18, 150}, {9, 177}};

// Goods lying in the town when a new game begins: goods numbers of the sample's Goods.ini.
struct Lying {
  uint16_t goods;
  int x, y;
};
constexpr Lying kTownGoods[] = {
    {12, 24, 28},  // a token: goods of Kind 12 stay where they lie
    {9, 10, 30},   // a potion
    {1, 30, 44},   // a sword
};

bool InPond(int x, int y) {
  const double u = (x - 20) / 5.0, v = (y - 36) / 10.0;
  return u * u + v * v <= 1.0;
}

// The editor's own bytes of every tile, which the game carries unread.
void Mark(writers::MapTile& t, int x, int y) {
  t.unread[0] = static_cast<uint8_t>(x);
  t.unread[1] = static_cast<uint8_t>(y);
}

}  // namespace

writers::MapFile TownMap() {
  writers::MapFile m = writers::MapFile::Grid(kTownWidth, kTownHeight);
  // The base name stays empty: the picture is named after the map file, "town".
  m.cameraX = 1010;  // rounded down to (992, 320) on loading
  m.cameraY = 333;
  for (int y = 0; y < kTownHeight; ++y) {
    for (int x = 0; x < kTownWidth; ++x) {
      writers::MapTile& t = m.At(x, y);
      Mark(t, x, y);
      const bool gate = (x == kRoad0 || x == kRoad1) && y >= kTownHeight - 2;
      if ((x == 0 || x == kTownWidth - 1 || y < 2 || y >= kTownHeight - 2) && !gate) t.flags = kWall;
      if (InPond(x, y)) t.flags = kWater;
    }
  }
  for (const House& h : kTownHouses) {
    for (int y = h.y0; y <= h.y1; ++y)
      for (int x = h.x0; x <= h.x1; ++x) m.At(x, y).flags = kWall;
    // The two rows below a house lie in its shade.
    for (int y = h.y1 + 1; y <= h.y1 + 2; ++y)
      for (int x = h.x0; x <= h.x1; ++x) {
        m.At(x, y).height = 4;
        m.At(x, y).flags |= 0x10;
      }
  }
  for (auto [x, y] : kTownTrees) m.At(x, y).flags = kWall;
  // The inn's door: a gap in its south wall that runs a script, shown by the trap marker.
  writers::MapTile& door = m.At(kInnDoorX, kTownHouses[0].y1);
  door.flags = 0;
  door.trap = kTrapDoor;
  door.trapMark = 1;
  for (int y = kTownHeight - 2; y < kTownHeight; ++y)
    for (int x = kRoad0; x <= kRoad1; ++x) m.At(x, y).trap = kTrapToField;
  // Sunlit squares by the pond.
  for (int x = 14; x <= 26; ++x) m.At(x, 48).height = 3;
  return m;
}

writers::MapFile FieldMap() {
  writers::MapFile m = writers::MapFile::Grid(kFieldWidth, kFieldHeight);
  m.baseName = "field";
  m.cameraX = 320;
  m.cameraY = 5000;  // beyond the end: the camera stops 160 pixels short of the last rows
  for (int y = 0; y < kFieldHeight; ++y) {
    for (int x = 0; x < kFieldWidth; ++x) {
      writers::MapTile& t = m.At(x, y);
      Mark(t, x, y);
      const bool road = x == 11 || x == 12;
      const bool hedge = x < 3 || x >= kFieldWidth - 3 || y >= kFieldHeight - 2 || (y < 2 && !road);
      if (hedge) t.flags = kWall;
      // A stream across the field with a ford on the road.
      if (y >= 100 && y <= 103 && !hedge && !road) t.flags = kWater;
      if (y < 2 && road) t.trap = kTrapToTown;
    }
  }
  for (auto [x, y] : kFieldRocks) m.At(x, y).flags = kWall;
  return m;
}

namespace {

bool WriteBytes(const Context& ctx, const std::string& path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

// The trap marker: a glowing diamond on the tile that pulses in six frames.
std::string TrapMarker() {
  constexpr int kW = 48, kH = 24;
  writers::RpcFile rpc;
  rpc.width = kW;
  rpc.height = kH;
  rpc.yOffset = -16;  // centred on the tile
  rpc.interval = 120;
  for (int f = 0; f < 6; ++f) {
    const double glow = 0.5 + 0.5 * std::sin(f * 3.14159265358979 / 3);
    std::vector<writers::RpcPixel> px(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double d = std::fabs((x + 0.5 - kW / 2.0) / (kW / 2.0)) + std::fabs((y + 0.5 - kH / 2.0) / (kH / 2.0));
        if (d > 1.0 || d < 0.7) continue;
        const uint8_t a = static_cast<uint8_t>(8 + 20 * glow * (1.0 - std::fabs(d - 0.85) / 0.15));
        px[size_t(y * kW + x)] = {a, 0xFEA0};  // amber
      }
    rpc.frames.push_back(writers::RpcFrame(kW, kH, px));
  }
  return writers::BuildRpc(rpc);
}

}  // namespace

}  // namespace sample

SAMPLE_STEP(Maps, 50) {
  const writers::MapFile town = sample::TownMap();
  for (const auto& g : sample::kTownGoods)
    if (town.tiles[size_t(g.y) * town.width + g.x].flags) return false;  // goods lie on free tiles
  if (!sample::WriteBytes(ctx, std::string("\\Map\\") + sample::kTownMap, writers::MapFileBytes(town)) ||
      !sample::WriteBytes(ctx, std::string("\\Map\\") + sample::kFieldMap, writers::MapFileBytes(sample::FieldMap())))
    return false;

  const std::string traps = writers::TrapsIni({
      {writers::MapSectionName(sample::kTownMap), {{sample::kTrapToField, "ToField.txt"}, {sample::kTrapDoor, "Inn.txt"}}},
      {writers::MapSectionName(sample::kFieldMap), {{sample::kTrapToTown, "ToTown.txt"}}},
  });
  if (!ctx.WriteText("\\ini\\GameInit\\Traps.ini", traps)) return false;

  std::vector<std::pair<uint16_t, writers::GoodsRecord>> slots(99);
  for (size_t i = 0; i < std::size(sample::kTownGoods); ++i) {
    const auto& g = sample::kTownGoods[i];
    writers::GoodsRecord r;
    r.slot = static_cast<uint16_t>(i + 1);
    r.mapX = g.x;
    r.mapY = g.y;
    r.fretPercent = 10;
    r.spLifeTime = r.spInterval = 10;
    slots[i] = {g.goods, r};
  }
  if (!sample::WriteBytes(ctx, "\\ini\\GameInit\\" + writers::MapGoodsFileName(sample::kTownMap),
                          writers::GoodsStream(slots)))
    return false;
  return sample::WriteBytes(ctx, "\\Gfx\\Effects\\TrapMark.rpc", sample::TrapMarker());
}
