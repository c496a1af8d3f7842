/*
 * Serialises the player's save data, as INI text for the character and magic lists and as packed
 * bytes for Goods.dat. The binary part has no offsets or markers of its own: fields are simply
 * appended in order, so each must have its exact width or what follows shifts.
 */
#include "tools/writers/player_writer.h"

#include <cstring>

#include "tools/writers/ini_writer.h"
#include "tools/writers/le_bytes.h"

namespace writers {

std::string PlayerIni(const NpcKeys& record, const NpcKeys& player, std::string_view portrait) {
  IniText ini;
  auto& init = ini.Section("Init");
  for (const auto& [k, v] : record.keys) init.Key(k, v);
  for (const auto& [k, v] : player.keys) init.Key(k, v);
  if (!portrait.empty()) ini.Section("Face").Key("Image", portrait);
  return ini.Text();
}

std::string MagicListIni(const std::vector<MagicEntry>& entries, long count) {
  IniText ini;
  // Any negative count means the number of entries; 0 is written as 0.
  ini.Section("Head").Key("Count", count < 0 ? static_cast<long>(entries.size()) : count);
  for (const MagicEntry& e : entries) ini.Section(std::to_string(e.slot)).Key("IniFile", e.file).Key("Level", e.level);
  return ini.Text();
}

namespace {

// Appends exactly field bytes, cutting longer text and zero-padding shorter. Text that fills the
// field has no terminator.
void PutText(std::string& out, const std::string& text, size_t field) {
  std::string s = text.substr(0, field);
  s.resize(field, '\0');
  out += s;
}

}  // namespace

std::string HorseRecordBytes(const HorseRecord& h) {
  std::string out;
  PutText(out, h.iniFile, 32);
  PutText(out, h.image, 32);
  PutText(out, h.name, 32);
  PutText(out, h.info, 128);
  Put16(out, h.slot);
  Put16(out, h.imageNumber);
  Put16(out, static_cast<uint16_t>(h.level));
  Put16(out, h.id);
  Put16(out, static_cast<uint16_t>(h.defend));
  Put16(out, static_cast<uint16_t>(h.maxLevel));
  for (int32_t v : {h.cost, h.life, h.lifeMax, h.exp, h.expNext}) Put32(out, static_cast<uint32_t>(v));
  out.push_back(static_cast<char>(h.face));
  // Pads face, at byte 256, so that specialFlag starts at 260; the zero word after it brings the
  // record to 268 bytes.
  out.append(3, '\0');
  Put32(out, h.specialFlag);
  Put32(out, 0);
  return out;
}

std::string GoodsDatBytes(const GoodsDat& file) {
  std::vector<std::pair<uint16_t, GoodsRecord>> bag = file.bag;
  // Fixes the bag at 99 slots: extra entries are dropped, and missing ones become goods number 0
  // with a default record.
  bag.resize(99);
  std::string out = GoodsStream(bag);
  Put16(out, file.usableCells);
  for (const std::vector<BoxCell>& box : file.boxes) {
    Put16(out, static_cast<uint32_t>(box.size()));
    for (const BoxCell& c : box)
      for (int16_t w : c) Put16(out, static_cast<uint16_t>(w));
  }
  // The cast turns -1 into 0xFFFF. The three horse records follow whether or not a horse is
  // selected.
  Put16(out, static_cast<uint16_t>(file.horseIdx));
  for (const HorseRecord& h : file.horses) out += HorseRecordBytes(h);
  return out;
}

}  // namespace writers
