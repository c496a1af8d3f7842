// Writers of the map file and of the map's files beside it:
// - the map file: a 122-byte header ("MAP File Ver2.2" at 0, the companions' base name at 32,
//   the tile-data size at 64, width and height in tiles at 68 and 72, the camera at load at 84
//   and 88), the tile records of 20 bytes row after row, a u16 object count and the 48-byte
//   object records;
// - Traps.ini: one section per map (the map name less its last four characters), keys "1" to
//   "20" holding trap script names;
// - the name of a map's lying-goods file, "%d.Itm" of NameHash2 of the map name less its last
//   four characters (its content is a goods-list stream, tools/writers/goods_writer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace writers {

// One tile record. unread holds bytes 0-3, 9, 11 and 17-19 in that order, which the game keeps
// as they are.
struct MapTile {
  uint16_t zRecord = 0;  // 4: depth record number + 1
  uint8_t flags = 0;     // 6: 0x01 object, 0x02 character, 0x04 flying object, 0x10 negative light,
                         //    0x20, 0x40 no walking, 0x80 blocks walking and sight
  uint8_t zMark = 0;     // 7
  uint8_t trap = 0;      // 8: trap number
  uint8_t height = 0;    // 10: light offset
  uint16_t goods = 0;    // 12: lying goods slot
  uint8_t npc = 0;       // 14
  uint8_t obj = 0;       // 15
  uint8_t trapMark = 0;  // 16: bit 0 the trap marker is shown
  uint8_t unread[9] = {};
};
std::string MapTileBytes(const MapTile& t);

struct MapObject {
  std::string objFile;  // at most 32 bytes at 0
  uint8_t lum = 0, dir = 0, kind = 0, unread = 0;
  int16_t offsetX = 0, offsetY = 0;
  uint32_t mapX = 0, mapY = 0;
};
std::string MapObjectBytes(const MapObject& o);

struct MapFile {
  std::string version = "MAP File Ver2.2";  // 15 bytes at 0 (cut or zero-filled)
  std::string baseName;                     // at most 32 bytes at 32
  int32_t width = 0, height = 0;            // written as u32
  int32_t cameraX = 0, cameraY = 0;
  std::vector<MapTile> tiles;               // the tile data, row after row
  std::optional<uint32_t> tileBytes;        // the header's size; default 20 x the tiles given
  std::vector<MapObject> objects;
  std::optional<uint16_t> objectCount;      // default the objects given
  uint8_t filler = 0;                       // every header byte that holds no field

  // A grid of width x height empty tiles.
  static MapFile Grid(int32_t width, int32_t height);
  MapTile& At(int x, int y) { return tiles[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};
std::string MapFileBytes(const MapFile& map);

// Sections of Traps.ini: the map's section name and its (trap number, script name) keys.
using TrapSection = std::pair<std::string, std::vector<std::pair<int, std::string>>>;
std::string TrapsIni(const std::vector<TrapSection>& sections);

// The section of a map in Traps.ini and the key of its goods file: the name less its last four
// characters.
std::string MapSectionName(std::string_view mapName);
// "%d.Itm" of the map name.
std::string MapGoodsFileName(std::string_view mapName);

}  // namespace writers
