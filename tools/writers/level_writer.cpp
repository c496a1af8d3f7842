/*
 * Renders the player's level table as INI text, one section per entry in table order.
 */
#include "tools/writers/level_writer.h"

#include "tools/writers/ini_writer.h"

namespace writers {

// Levels is written as given, not counted from the table. An entry's own level names its section,
// so gaps and repeats pass through.
std::string PlayerLevelIni(const std::vector<PlayerLevel>& table, std::optional<long> levels) {
  IniText ini;
  if (levels) ini.Section("Head").Key("Levels", *levels);
  const auto put = [](IniText& s, const char* key, const std::optional<long>& v) {
    if (v) s.Key(key, *v);
  };
  for (const PlayerLevel& l : table) {
    auto& s = ini.Section("Level" + std::to_string(l.level));
    put(s, "LevelUpExp", l.levelUpExp);
    put(s, "LifeMax", l.lifeMax);
    put(s, "ThewMax", l.thewMax);
    put(s, "ManaMax", l.manaMax);
    put(s, "Attack", l.attack);
    put(s, "Defend", l.defend);
    put(s, "Evade", l.evade);
    // Here an empty string means unset, while the optional numbers are written even when 0.
    if (!l.newMagic.empty()) s.Key("NewMagic", l.newMagic);
    put(s, "NewMagicKind", l.newMagicKind);
  }
  return ini.Text();
}

}  // namespace writers
