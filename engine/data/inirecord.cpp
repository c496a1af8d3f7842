#include "engine/data/inirecord.h"

#include <algorithm>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"

int32_t TIniField::Get() const {
  switch (type) {
    case kU8: return *static_cast<const uint8_t*>(p);
    case kI16: return *static_cast<const int16_t*>(p);
    case kU16: return *static_cast<const uint16_t*>(p);
    case kI32: return *static_cast<const int32_t*>(p);
    // A file's numbers are 32-bit signed: a larger one is written as the most a file holds.
    case kU32: return static_cast<int32_t>(std::min<uint32_t>(*static_cast<const uint32_t*>(p), INT32_MAX));
    case kText: break;
  }
  return 0;
}

void TIniField::Set(int32_t v) const {
  v = std::clamp(v, Min(), Max());
  switch (type) {
    case kU8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
    case kI16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case kU16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case kI32: *static_cast<int32_t*>(p) = v; break;
    case kU32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v); break;
    case kText: break;
  }
}

int32_t TIniField::Min() const {
  switch (type) {
    case kU8: return kIniFieldMin<uint8_t>;
    case kI16: return kIniFieldMin<int16_t>;
    case kU16: return kIniFieldMin<uint16_t>;
    case kI32: return kIniFieldMin<int32_t>;
    case kU32: return kIniFieldMin<uint32_t>;
    case kText: break;
  }
  return 0;
}

int32_t TIniField::Max() const {
  switch (type) {
    case kU8: return kIniFieldMax<uint8_t>;
    case kI16: return kIniFieldMax<int16_t>;
    case kU16: return kIniFieldMax<uint16_t>;
    case kI32: return kIniFieldMax<int32_t>;
    case kU32: return kIniFieldMax<uint32_t>;
    case kText: break;
  }
  return 0;
}

void ReadIniRow(const TIniFile& ini, const char* section, const char* key, int32_t def, const char* defText, int32_t lo,
                int32_t hi, const TIniField& field) {
  if (field.type == TIniField::kText) {
    ini.GetString(section, key, defText, field.Text(), field.size);
    return;
  }
  field.Set(IniIntIn(ini, section, key, def, std::max(lo, field.Min()), std::min(hi, field.Max())));
}

void WriteIniRow(TIniFile& ini, const char* section, const char* key, const TIniField& field, const int32_t* written) {
  if (field.type == TIniField::kText)
    ini.SetString(section, key, field.Text());
  else
    ini.SetInt(section, key, written ? *written : field.Get());
}
