// The sample's maps: the town and the field as map files in \Map, the traps of both and the
// goods lying in the town in \ini\GameInit (a new game's state), and the trap marker image.
#include "tools/sample/maps.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/sprite_writer.h"

namespace sample {

namespace {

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
