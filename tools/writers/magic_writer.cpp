/*
 * Builds INI text for flight definitions, magic infos and lists of PRO sections. The Key methods
 * gather pairs as strings and return their object for chaining, and the writers print the pairs in
 * the order added. Init or Head is filled before further sections open, because a key goes to the
 * section opened last.
 */
#include "tools/writers/magic_writer.h"

#include "tools/writers/ini_writer.h"

namespace writers {

FlightDef& FlightDef::Key(const std::string& key, const std::string& value) {
  init.emplace_back(key, value);
  return *this;
}

FlightDef& FlightDef::Key(const std::string& key, long value) { return Key(key, std::to_string(value)); }

std::string FlightIni(const FlightDef& def) {
  IniText ini;
  ini.Section("Init");
  for (const auto& [k, v] : def.init) ini.Key(k, v);
  for (const auto& [level, life] : def.levelLifeFrames)
    ini.Section("Level" + std::to_string(level)).Key("LifeFrame", life);
  return ini.Text();
}

// Keys are written even when a text is empty or a number is 0; with no levels the file is just
// [Init].
std::string MagicInfoIni(const MagicInfo& m) {
  IniText ini;
  ini.Section("Init").Key("Name", m.name).Key("Intro", m.intro).Key("Image", m.image).Key("Action", m.action);
  ini.Key("SpecialKind", m.specialKind);
  for (const MagicLevel& l : m.levels)
    ini.Section("Level" + std::to_string(l.level))
        .Key("Effect", l.effect)
        .Key("ManaCost", l.manaCost)
        .Key("LifeFrame", l.lifeFrame);
  return ini.Text();
}

ProjObject& ProjObject::Key(const std::string& key, long value) {
  keys.emplace_back(key, std::to_string(value));
  return *this;
}

std::string ProjIni(const std::vector<ProjObject>& objects) {
  IniText ini;
  ini.Section("Head").Key("Count", static_cast<long>(objects.size()));
  // Sections are numbered from 1 without padding, so three objects give Count=3 and PRO1 to PRO3.
  // FileName comes first, then the object's own keys.
  for (size_t i = 0; i < objects.size(); ++i) {
    ini.Section("PRO" + std::to_string(i + 1)).Key("FileName", objects[i].file);
    for (const auto& [k, v] : objects[i].keys) ini.Key(k, v);
  }
  return ini.Text();
}

}  // namespace writers
