// Numbers of INI files held to the range of the field they go into and of the sums they take part
// in: a value outside [lo, hi] becomes the nearer end, so no damaged or hand-edited file can make
// a field wrap or a sum overflow. Flags, selectors and sets of bits are no such numbers: they take
// the key's number as their own type does (ReadIniIntAs).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/data/inifile.h"

// The range of a field's type, as far as an int32 reaches.
template <class T>
inline constexpr int32_t kIniFieldMin = static_cast<int32_t>(std::max<int64_t>(std::numeric_limits<T>::min(),
                                                                               INT32_MIN));
template <class T>
inline constexpr int32_t kIniFieldMax = static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<T>::max(),
                                                                               INT32_MAX));

// The key's number as TIniFile::GetInt reads it, def when missing: for a field that takes every
// int32.
int32_t IniInt(const TIniFile& ini, const char* section, const char* key, int32_t def);

// The key's number as IniInt reads it (def held too) held to [lo, hi].
int32_t IniIntIn(const TIniFile& ini, const char* section, const char* key, int32_t def, int32_t lo, int32_t hi);

// The key's number into a field, held to [lo, hi]: by default the range of the field's type.
template <class T>
void ReadIniIntIn(const TIniFile& ini, const char* section, const char* key, int32_t def, T& field,
                  int32_t lo = kIniFieldMin<T>, int32_t hi = kIniFieldMax<T>) {
  field =
      static_cast<T>(IniIntIn(ini, section, key, def, std::max(lo, kIniFieldMin<T>), std::min(hi, kIniFieldMax<T>)));
}

// A number that places, sizes or moves something on the screen (a control's rectangle, a scroll
// bar's slide ends, an item box's pitches, a screen's own placements): held to 16 bits, far
// beyond any screen, so that its sums with an origin, with one another and with a pointer's
// offset stay far inside 32 bits.
inline constexpr int32_t kIniPlaceMin = INT16_MIN, kIniPlaceMax = INT16_MAX;
inline int32_t IniPlace(const TIniFile& ini, const char* section, const char* key, int32_t def) {
  return IniIntIn(ini, section, key, def, kIniPlaceMin, kIniPlaceMax);
}
template <class T>
void ReadIniPlace(const TIniFile& ini, const char* section, const char* key, int32_t def, T& field) {
  ReadIniIntIn(ini, section, key, def, field, kIniPlaceMin, kIniPlaceMax);
}

// A flag, a selector or a set of bits: the key's number as TIniFile::GetInt reads it (def when
// missing) taken as the field's own type takes an int32, never held to a range. A u32 flag
// written -1 is set, a negative u32 set keeps all its bits, a u8 or u16 field keeps the low bits.
template <class T>
void ReadIniIntAs(const TIniFile& ini, const char* section, const char* key, int32_t def, T& field) {
  static_assert(std::is_integral_v<T>, "a flag, selector or set of bits is an integer field");
  int32_t v = def;
  ini.GetInt(section, key, def, &v);
  field = static_cast<T>(v);
}

// A field plus a step, held to the field's type: a sum that would pass its end stops there.
template <class T>
T HeldSum(T field, int64_t step) {
  return static_cast<T>(
      std::clamp<int64_t>(int64_t{field} + step, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
