/*
 * Builds the goods files in memory and returns them as strings. The text files go through an
 * IniText, which adds a key to the section opened last, so a section is opened before its keys.
 * The binary record is appended field by field, and the stream repeats that record behind a goods
 * number.
 */
#include "tools/writers/goods_writer.h"

#include <cstdio>

#include "tools/writers/ini_writer.h"
#include "tools/writers/le_bytes.h"

namespace writers {

namespace {

// The width in the format is a minimum: "%03d" gives "007" for 7 and "1234" for 1234.
std::string Fmt(const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof(key), format, n);
  return key;
}

// Cuts or zero-fills the text to exactly size bytes, which keeps the offsets of the later fields
// fixed. A text that fills the field has no closing zero byte.
void PutText(std::string& out, const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  out += field;
}

}  // namespace

std::string GoodsNameListIni(const GoodsNameList& list) {
  IniText ini;
  ini.Section("NameList");
  for (const auto& [id, file] : list.files) ini.Key(Fmt("%03d", id), file);
  if (list.gold) ini.Key("Gold", *list.gold);
  for (size_t i = 0; i < list.levels.size(); ++i) ini.Key(Fmt("Level%02d", static_cast<int>(i + 1)), list.levels[i]);
  return ini.Text();
}

GoodsDefinition& GoodsDefinition::Key(const std::string& key, long value) {
  keys.emplace_back(key, std::to_string(value));
  return *this;
}

GoodsDefinition& GoodsDefinition::Key(const std::string& key, const std::string& value) {
  keys.emplace_back(key, value);
  return *this;
}

std::string GoodsDefinitionIni(const GoodsDefinition& d) {
  IniText ini;
  ini.Section("Init");
  auto text = [&](const char* key, const std::string& v) {
    if (!v.empty()) ini.Key(key, v);
  };
  // An unset number can't be told from a 0 here. To write a 0, add it through
  // GoodsDefinition::Key, whose pairs are written unfiltered.
  auto number = [&](const char* key, long v) {
    if (v) ini.Key(key, v);
  };
  text("Name", d.name);
  text("Image", d.image);
  text("Intro", d.intro);
  text("Ground", d.ground);
  number("Kind", d.kind);
  number("Life", d.life);
  number("Thew", d.thew);
  number("LifeMax", d.lifeMax);
  number("ThewMax", d.thewMax);
  number("ManaMax", d.manaMax);
  text("PlayerImage", d.playerImage);
  text("AttackFile", d.attackFile);
  for (const auto& [k, v] : d.keys) ini.Key(k, v);
  return ini.Text();
}

// The order of the calls is the layout, with no padding: the seven 32-bit values run from 128 to
// 155 and spLifeTime follows at 156. Signed fields keep their bit pattern, so a frame of -1
// becomes FF FF.
std::string GoodsRecordBytes(const GoodsRecord& r) {
  std::string out;
  PutText(out, r.scriptFile, 32);
  PutText(out, r.name, 64);
  for (uint8_t b : r.dedend) out.push_back(static_cast<char>(b));
  for (uint8_t b : r.level) out.push_back(static_cast<char>(b));
  Put16(out, r.mixNum);
  Put16(out, r.kindSlot);
  Put16(out, r.slot);
  for (uint8_t b : r.unused110) out.push_back(static_cast<char>(b));
  Put16(out, static_cast<uint16_t>(r.starFrame));
  Put16(out, static_cast<uint16_t>(r.frame));
  Put32(out, static_cast<uint32_t>(r.mapX));
  Put32(out, static_cast<uint32_t>(r.mapY));
  Put16(out, static_cast<uint16_t>(r.fretPercent));
  for (int32_t v : {r.solidityMax, r.solidity, r.cost, r.attack, r.defend, r.evade, r.spAttack})
    Put32(out, static_cast<uint32_t>(v));
  Put16(out, r.spLifeTime);
  Put16(out, r.spInterval);
  Put32(out, static_cast<uint32_t>(r.mana));
  Put32(out, r.specail);
  Put32(out, r.starWaitTick);
  Put32(out, r.starFrameTick);
  return out;
}

// No slot index is stored: the position in the vector is the slot, so an empty one still needs its
// entry. Three slots give 1 + 3 * (2 + 176) = 535 bytes.
std::string GoodsStream(const std::vector<std::pair<uint16_t, GoodsRecord>>& slots, uint8_t version) {
  std::string out(1, static_cast<char>(version));
  for (const auto& [id, rec] : slots) {
    Put16(out, id);
    out += GoodsRecordBytes(rec);
  }
  return out;
}

std::string PrescriptionIni(const std::vector<Recipe>& recipes) {
  IniText ini;
  ini.Section("Init").Key("Number", static_cast<long>(recipes.size()));
  for (size_t i = 0; i < recipes.size(); ++i) {
    const Recipe& r = recipes[i];
    ini.Section(Fmt("Item%03d", static_cast<int>(i)));
    // A given sourceNumber wins even when it is 0 or differs from the list; the Source lines still
    // follow r.sources.
    ini.Key("SourceNumber", r.sourceNumber.value_or(static_cast<int>(r.sources.size())));
    for (size_t s = 0; s < r.sources.size(); ++s) ini.Key(Fmt("Source%02d", static_cast<int>(s)), r.sources[s]);
    ini.Key("Destination", r.destination);
  }
  return ini.Text();
}

std::string ShopStockIni(const std::vector<int>& goods) {
  IniText ini;
  ini.Section("NameList").Key("Number", static_cast<long>(goods.size()));
  for (size_t i = 0; i < goods.size(); ++i) ini.Key(Fmt("%04d", static_cast<int>(i + 1)), goods[i]);
  return ini.Text();
}

}  // namespace writers
