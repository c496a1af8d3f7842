// Writers of the goods files:
// - Goods.ini: [NameList] "%03d" goods number -> the goods' INI file, Gold -> the goods number of
//   gold, "Level%02d" -> the count of goods of a drop level;
// - a goods INI file: [Init] with the definition keys (Name, Image, Intro, Ground, Kind, Life,
//   Thew, LifeMax, ThewMax, ManaMax, PlayerImage, AttackFile) and the item keys (ScriptFile,
//   DedendIce .. DedendLighting, FretPercent, SolidityMax, Solidity, Cost, Mana, Attack, Defend,
//   Evade, SpAttack, SpLifeTime, SpInterval, MixNum, SpecailLevelI/P/F/L, Specail);
// - the 176-byte goods item record and the goods-list stream: u8 version, then per slot a u16
//   goods number and the record;
// - Prescription.ini: [Init] Number, sections "Item%03d" with SourceNumber, "Source%02d" and
//   Destination;
// - a shop's stock list: [NameList] Number and "%04d" from 1 holding goods numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace writers {

struct GoodsNameList {
  std::vector<std::pair<int, std::string>> files;  // goods number, INI file name
  std::optional<int> gold;
  std::vector<int> levels;  // Level01 onward
};
std::string GoodsNameListIni(const GoodsNameList& list);

// One goods INI file's [Init] keys: the definition's, then any further keys in the given order.
// Empty texts and zero numbers of the definition are left out.
struct GoodsDefinition {
  std::string name, image, intro, ground, playerImage, attackFile;
  int kind = 0;
  long life = 0, thew = 0, lifeMax = 0, thewMax = 0, manaMax = 0;
  std::vector<std::pair<std::string, std::string>> keys;  // e.g. {"Cost", "120"}
  GoodsDefinition& Key(const std::string& key, long value);
  GoodsDefinition& Key(const std::string& key, const std::string& value);
};
std::string GoodsDefinitionIni(const GoodsDefinition& def);

// The item record as goods-list files hold it (little-endian, 176 bytes).
struct GoodsRecord {
  std::string scriptFile;  // at most 32 bytes at offset 0
  std::string name;        // at most 64 bytes at offset 32 (the name may run into bytes 64..95)
  uint8_t dedend[4] = {};  // 96: ice, fire, poison, lightning
  uint8_t level[4] = {};   // 100: ice, poison, fire, lightning
  uint16_t mixNum = 0, kindSlot = 0, slot = 0;  // 104, 106, 108
  uint8_t unused110[4] = {};
  int16_t starFrame = 0, frame = 0;     // 114, 116
  int32_t mapX = 0, mapY = 0;           // 118, 122
  int16_t fretPercent = 0;              // 126
  int32_t solidityMax = 0, solidity = 0, cost = 0, attack = 0, defend = 0, evade = 0, spAttack = 0;  // 128..155
  uint16_t spLifeTime = 0, spInterval = 0;  // 156, 158
  int32_t mana = 0;                         // 160
  uint32_t specail = 0, starWaitTick = 0, starFrameTick = 0;  // 164, 168, 172
};
std::string GoodsRecordBytes(const GoodsRecord& r);

// Per slot 1 onward: the goods number (0 empty) and the record.
std::string GoodsStream(const std::vector<std::pair<uint16_t, GoodsRecord>>& slots, uint8_t version = 1);

struct Recipe {
  std::vector<int> sources = {};
  int destination = 0;
  std::optional<int> sourceNumber = {};  // written instead of the number of sources
};
std::string PrescriptionIni(const std::vector<Recipe>& recipes);

std::string ShopStockIni(const std::vector<int>& goods);

}  // namespace writers
