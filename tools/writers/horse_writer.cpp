/*
 * Lays out the horse list and a single horse's file as INI text. Section returns the IniText
 * itself, so init, s and ini are one object and a key lands in the section opened last.
 */
#include "tools/writers/horse_writer.h"

#include <cstdio>

#include "tools/writers/ini_writer.h"

namespace writers {

std::string HorseNameListIni(const std::vector<std::pair<int, std::string>>& horses) {
  IniText ini;
  auto& names = ini.Section("NameList");
  for (const auto& [id, file] : horses) {
    char key[16];
    std::snprintf(key, sizeof(key), "%04d", id);
    names.Key(key, file);
  }
  return ini.Text();
}

std::string HorseIni(const HorseFile& h) {
  IniText ini;
  auto& init = ini.Section("Init");
  // An unset number leaves its key out, while a set 0 is written.
  const auto put = [](IniText& s, const char* key, const std::optional<long>& v) {
    if (v) s.Key(key, *v);
  };
  if (!h.image.empty()) init.Key("Image", h.image);
  if (!h.name.empty()) init.Key("Name", h.name);
  if (!h.info.empty()) init.Key("Info", h.info);
  put(init, "Life", h.life);
  put(init, "LifeMax", h.lifeMax);
  put(init, "Cost", h.cost);
  put(init, "Defend", h.defend);
  put(init, "SpecialFlag", h.specialFlag);
  put(init, "Level", h.level);
  put(init, "MaxLevel", h.maxLevel);
  // The [Init] keys must be in before this loop, since its first Section call ends [Init].
  for (const HorseLevel& l : h.levels) {
    auto& s = ini.Section("Level" + std::to_string(l.level));
    put(s, "EXPNext", l.expNext);
    put(s, "Life", l.life);
    put(s, "LifeMax", l.lifeMax);
    put(s, "Cost", l.cost);
    put(s, "Defend", l.defend);
  }
  return ini.Text();
}

}  // namespace writers
