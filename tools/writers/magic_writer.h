// Writers of the magic files:
// - a flight definition (\ini\magic): section Init with the keys given (MoveKind, Speed,
//   StartImage, FlyingImage, VanishImage and their sounds, Random and the numbered variant keys
//   FlyingImage01 ...), and sections Level<n> with LifeFrame;
// - a magic file (<Set>\<Magic>): [Init] Name, Intro, Image, Action, SpecialKind and per level
//   [Level<n>] Effect, ManaCost, LifeFrame;
// - proj.ini: [Head] Count and sections PRO1, PRO2 ... with FileName and the object's keys.
// magic.ini is written by the player writer (player_writer.h). Every file is INI text; the caller packs what the game
// keeps packed (Lzpk).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace writers {

using IniKeys = std::vector<std::pair<std::string, std::string>>;

struct FlightDef {
  IniKeys init;
  std::vector<std::pair<int, long>> levelLifeFrames;  // {level, LifeFrame}

  FlightDef& Key(const std::string& key, const std::string& value);
  FlightDef& Key(const std::string& key, long value);
};
std::string FlightIni(const FlightDef& def);

struct MagicLevel {
  int level = 1;
  long effect = 0, manaCost = 0, lifeFrame = 0;
};
struct MagicInfo {
  std::string name, intro, image;
  long action = 0, specialKind = 0;
  std::vector<MagicLevel> levels;
};
std::string MagicInfoIni(const MagicInfo& magic);

struct ProjObject {
  std::string file;
  IniKeys keys;  // in the order given
  ProjObject& Key(const std::string& key, long value);
};
std::string ProjIni(const std::vector<ProjObject>& objects);

}  // namespace writers
