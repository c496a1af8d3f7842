// Writers of the horse files:
// - Horse.ini (in the Set directory): [NameList] "%04d" of a horse id -> the horse's INI file;
// - a horse's INI file (<Set>\Horse, and the same name in \Ini\Horse for its levels): [Init]
//   Image, Name, Info, Life, LifeMax, Cost, Defend, SpecialFlag, Level, MaxLevel, then a section
//   "Level%d" per level with EXPNext, Life, LifeMax, Cost and Defend.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace writers {

std::string HorseNameListIni(const std::vector<std::pair<int, std::string>>& horses);

struct HorseLevel {
  int level = 1;
  // Keys left unset are not written (the reader's defaults apply).
  std::optional<long> expNext = {}, life = {}, lifeMax = {}, cost = {}, defend = {};
};

struct HorseFile {
  std::string image = {}, name = {}, info = {};
  // [Init] numbers; unset ones are not written.
  std::optional<long> life = {}, lifeMax = {}, cost = {}, defend = {}, specialFlag = {}, level = {}, maxLevel = {};
  std::vector<HorseLevel> levels = {};
};
std::string HorseIni(const HorseFile& horse);

}  // namespace writers
