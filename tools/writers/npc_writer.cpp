/*
 * Builds the INI text of character files from plain structs. Callers chain Key and Remove on an
 * NpcKeys, whose vector keeps insertion order, and AddKeys replays that order into whichever
 * section the calling function has just opened. Values are already strings by then, so FixedPosHex
 * output goes in like other text. The attack set, level and resource writers work from their own
 * structs instead and loop over them, one section per element.
 */
#include "tools/writers/npc_writer.h"

#include <cstdio>

#include "tools/writers/ini_writer.h"
#include "tools/writers/le_bytes.h"

namespace writers {

// The linear search keeps names unique and makes an overwrite hold its position, so setting Kind
// on a record from NpcRecord leaves it second. The comparison is case-sensitive.
NpcKeys& NpcKeys::Key(std::string_view key, std::string_view value) {
  for (auto& [k, v] : keys)
    if (k == key) {
      v = value;
      return *this;
    }
  keys.emplace_back(std::string(key), std::string(value));
  return *this;
}

NpcKeys& NpcKeys::Key(std::string_view key, long value) { return Key(key, std::to_string(value)); }

NpcKeys& NpcKeys::Remove(std::string_view key) {
  // A removed key loses its place: setting it again appends it at the end. An absent key changes
  // nothing.
  std::erase_if(keys, [key](const auto& kv) { return kv.first == key; });
  return *this;
}

NpcKeys NpcRecord(std::string_view name, int kind, int x, int y) {
  NpcKeys r;
  r.Key("Name", name).Key("Kind", kind).Key("MapX", x).Key("MapY", y);
  return r;
}

std::string FixedPosHex(const std::vector<std::pair<int32_t, int32_t>>& points) {
  std::string bytes;
  // The loop runs eight times whatever the input, giving 64 bytes and so 128 hex digits; points
  // past the eighth are ignored.
  for (size_t i = 0; i < 8; ++i) {
    const auto p = i < points.size() ? points[i] : std::pair<int32_t, int32_t>{0, 0};
    Put32(bytes, static_cast<uint32_t>(p.first));
    Put32(bytes, static_cast<uint32_t>(p.second));
  }
  std::string hex;
  // The unsigned type matters: a negative char would be widened with its sign and print as more
  // than two digits.
  for (unsigned char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof(two), "%02X", c);
    hex += two;
  }
  return hex;
}

namespace {

void AddKeys(IniText& ini, const NpcKeys& r) {
  for (const auto& [k, v] : r.keys) ini.Key(k, v);
}

}  // namespace

std::string CharacterFileIni(std::string_view map, const std::vector<NpcKeys>& records, std::optional<long> count) {
  IniText ini;
  ini.Section("Head");
  if (!map.empty()) ini.Key("Map", map);
  // An explicit count changes only this number; the sections below still follow the records.
  ini.Key("Count", count ? *count : static_cast<long>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "NPC%03zu", i);
    ini.Section(name);
    AddKeys(ini, records[i]);
  }
  return ini.Text();
}

std::string NpcTemplateIni(const NpcKeys& record) {
  IniText ini;
  ini.Section("INIT");
  AddKeys(ini, record);
  return ini.Text();
}

std::string AttackSetIni(const std::vector<AttackSetSection>& sections) {
  IniText ini;
  for (const AttackSetSection& s : sections) {
    ini.Section(s.name);
    for (const AttackSlotKeys& k : s.slots) {
      char key[32];
      auto put = [&](const char* format, const std::optional<long>& v) {
        // An unset value writes no key, while a set 0 is written.
        if (!v) return;
        std::snprintf(key, sizeof(key), format, k.slot);
        ini.Key(key, *v);
      };
      put("Attack%02d", k.attack);
      put("AttackRadius%02d", k.radius);
      put("AttackLevel%02d", k.level);
      put("AttackSpeed%02d", k.speed);
      // The file is text, so it can't go through put, which takes numbers. A set but empty string
      // still writes its key.
      if (k.file) {
        std::snprintf(key, sizeof(key), "AttackFile%02d", k.slot);
        ini.Key(key, *k.file);
      }
    }
  }
  return ini.Text();
}

std::string LevelNpcIni(const std::vector<NpcLevel>& levels) {
  IniText ini;
  for (const NpcLevel& l : levels) {
    ini.Section("Level" + std::to_string(l.level));
    ini.Key("Exp", l.exp).Key("Life", l.life).Key("Attack", l.attack).Key("Defend", l.defend).Key("Evade", l.evade);
  }
  return ini.Text();
}

std::string NpcResIni(const std::vector<NpcResAction>& actions) {
  IniText ini;
  for (const NpcResAction& a : actions) {
    ini.Section(a.section);
    // Here an empty string means absent, and an action with four empty strings still gets its
    // section.
    if (!a.image.empty()) ini.Key("Image", a.image);
    if (!a.imageEx.empty()) ini.Key("ImageEx", a.imageEx);
    if (!a.shade.empty()) ini.Key("Shade", a.shade);
    if (!a.sound.empty()) ini.Key("Sound", a.sound);
  }
  return ini.Text();
}

}  // namespace writers
