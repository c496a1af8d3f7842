// Writers of the character files:
// - a character record: the INI keys of one section (Name, Kind, NpcIni, MapX ...), in the order
//   given; FixedPos as 64 bytes (eight x, y pairs of 32-bit little-endian numbers) in hex;
// - a character file: [Head] Map and Count, then the records as sections NPC000, NPC001 ...
//   (partner.ini: the same without Map);
// - a character template: one section INIT;
// - an attack set: sections Default and Level<n> with Attack%02d, AttackRadius%02d,
//   AttackLevel%02d, AttackSpeed%02d (units of 500 ms in Default, milliseconds in a level's
//   section) and AttackFile%02d for slots 0 to 2;
// - level-npc.ini: sections Level<n> with Exp, Life, Attack, Defend, Evade;
// - a character resource file: one section per action (Stand, Walk, Attack, StandFight ...) with
//   Image, ImageEx, Shade and Sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace writers {

struct NpcKeys {
  std::vector<std::pair<std::string, std::string>> keys;

  // Sets a key; one set before keeps its place and takes the new value.
  NpcKeys& Key(std::string_view key, std::string_view value);
  NpcKeys& Key(std::string_view key, long value);
  NpcKeys& Remove(std::string_view key);
};

// A record with Name, Kind, MapX and MapY.
NpcKeys NpcRecord(std::string_view name, int kind, int x, int y);

// Up to eight points, the rest zero.
std::string FixedPosHex(const std::vector<std::pair<int32_t, int32_t>>& points);

// Count is the number of records unless given; an empty map name leaves the Map key out.
std::string CharacterFileIni(std::string_view map, const std::vector<NpcKeys>& records,
                             std::optional<long> count = std::nullopt);
std::string NpcTemplateIni(const NpcKeys& record);

// The keys of one attack slot (0 to 2) in a section of an attack set; a missing value is left out.
struct AttackSlotKeys {
  int slot = 0;
  std::optional<long> attack, radius, level, speed;
  std::optional<std::string> file;
};
struct AttackSetSection {
  std::string name;  // "Default" or "Level<n>"
  std::vector<AttackSlotKeys> slots;
};
std::string AttackSetIni(const std::vector<AttackSetSection>& sections);

struct NpcLevel {
  int level = 1;
  long exp = 10, life = 100, attack = 10, defend = 10, evade = 10;
};
std::string LevelNpcIni(const std::vector<NpcLevel>& levels);

struct NpcResAction {
  std::string section;
  std::string image, imageEx, shade, sound;
};
std::string NpcResIni(const std::vector<NpcResAction>& actions);

}  // namespace writers
