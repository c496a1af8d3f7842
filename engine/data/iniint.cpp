/*
 * Returns INI numbers by value, as read or clamped to a range, on top of TIniFile::GetInt.
 */
#include "engine/data/iniint.h"

int32_t IniInt(const TIniFile& ini, const char* section, const char* key, int32_t def) {
  int32_t v = def;
  ini.GetInt(section, key, def, &v);
  return v;
}

int32_t IniIntIn(const TIniFile& ini, const char* section, const char* key, int32_t def, int32_t lo, int32_t hi) {
  // std::clamp needs lo <= hi; crossed bounds collapse to lo.
  return std::clamp(IniInt(ini, section, key, def), lo, std::max(lo, hi));
}
