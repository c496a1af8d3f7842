// Writers of the player's files in \save\game:
// - player.ini: section Init with the keys of the player's character record, then the player's
//   keys (CanRun, MagicSelect, EquipAttack, Skill0 .. Money ...), in the order given; the
//   portrait as [Face] Image;
// - magic.ini: [Head] Count, then a section "%d" per used slot with IniFile and Level;
// - Goods.dat: the bag's goods-list stream (u8 version, per slot 1 to 99 a u16 goods number and
//   the 176-byte record), the goods screen's box block (u16 usable cells, then two boxes of a u16
//   cell count and cells of seven 16-bit words), u16 current horse slot (0xFFFF none) and three
//   268-byte horse records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/writers/goods_writer.h"
#include "tools/writers/npc_writer.h"

namespace writers {

// record and player are key lists in the order they are written; an empty portrait leaves
// [Face] out.
std::string PlayerIni(const NpcKeys& record, const NpcKeys& player, std::string_view portrait = {});

struct MagicEntry {
  int slot = 1;
  std::string file;
  long level = 1;
};
// Count is the number of entries unless given.
std::string MagicListIni(const std::vector<MagicEntry>& entries, long count = -1);

// A horse slot, 268 bytes little-endian (strings cut to their fields).
struct HorseRecord {
  std::string iniFile, image, name, info;                         // 32, 32, 32, 128 bytes at 0, 32, 64, 96
  uint16_t slot = 0, imageNumber = 0;                             // 224, 226
  int16_t level = 0;                                              // 228
  uint16_t id = 0;                                                // 230
  int16_t defend = 0, maxLevel = 0;                               // 232, 234
  int32_t cost = 0, life = 0, lifeMax = 0, exp = 0, expNext = 0;  // 236 .. 252
  uint8_t face = 0;                                               // 256
  uint32_t specialFlag = 0;                                       // 260
};
std::string HorseRecordBytes(const HorseRecord& h);

using BoxCell = std::array<int16_t, 7>;  // covered, x, y, width, height, icon, goods slot
struct GoodsDat {
  std::vector<std::pair<uint16_t, GoodsRecord>> bag;  // slot 1 onward; missing slots empty, 99 in all
  uint16_t usableCells = 0;
  std::vector<BoxCell> boxes[2];  // the character box, the horse box
  int16_t horseIdx = -1;
  HorseRecord horses[3];
};
std::string GoodsDatBytes(const GoodsDat& file);

}  // namespace writers
