/*
 * Moves single values between INI keys and typed record fields; the templates in the header call
 * it once per row. A number is read, held, narrowed or defaulted as its row says, multiplied by
 * the row's scale and stored through the field's type tag. Writing divides by the scale again.
 * Text and byte blocks take their own branches and ignore range and scale.
 */
#include "engine/data/inirecord.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    case kText:
    case kBytes: break;
  }
  return 0;
}

// Clamps first, where Narrow alone would wrap: 300 into a kU8 field becomes 255 here and 44
// through Narrow.
void TIniField::Set(int32_t v) const { Narrow(std::clamp(v, Min(), Max())); }

// Pairs with Narrow so that all 32 bits survive a save and a load: a kU32 field of 0xFFFFFFFF
// gives -1 here, while Get gives INT32_MAX.
int32_t TIniField::Bits() const {
  return type == kU32 ? static_cast<int32_t>(*static_cast<const uint32_t*>(p)) : Get();
}

void TIniField::Narrow(int32_t v) const {
  switch (type) {
    case kU8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
    case kI16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case kU16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case kI32: *static_cast<int32_t*>(p) = v; break;
    case kU32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v); break;
    case kText:
    case kBytes: break;
  }
}

int32_t TIniField::Min() const {
  switch (type) {
    case kU8: return kIniFieldMin<uint8_t>;
    case kI16: return kIniFieldMin<int16_t>;
    case kU16: return kIniFieldMin<uint16_t>;
    case kI32: return kIniFieldMin<int32_t>;
    case kU32: return kIniFieldMin<uint32_t>;
    case kText:
    case kBytes: break;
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
    case kText:
    case kBytes: break;
  }
  return 0;
}

bool ReadIniRow(const TIniFile& ini, const char* section, const TIniRow& row, const TIniField& field, int32_t* taken) {
  if (row.read == TIniRead::kNotRead) return false;
  if (field.type == TIniField::kText) {
    // The default may be the field itself.
    const std::string def = row.defText ? row.defText : "";
    // Starts zeroed and is copied whole, so the field's bytes behind the terminator become zero
    // and no old text remains.
    std::vector<char> text(field.size);
    ini.GetString(section, row.key, def.c_str(), text.data(), field.size);
    if (row.read != TIniRead::kTextIfSet || text[0]) std::memcpy(field.Text(), text.data(), field.size);
    return false;
  }
  if (field.type == TIniField::kBytes) {
    // A missing or short value leaves the rest of the block zero.
    std::vector<uint8_t> bytes(field.size);
    ini.GetHexBytes(section, row.key, bytes.data(), field.size);
    std::memcpy(field.Data(), bytes.data(), field.size);
    return false;
  }
  // Neither the row's range nor its scale applies here.
  if (row.read == TIniRead::kNarrowed) {
    int32_t v = 0;
    ini.GetInt(section, row.key, row.def, &v);
    field.Narrow(v);
    return false;
  }
  // The field's range in the file's units.
  const int32_t scale = std::max(row.scale, 1);
  // Dividing the field's limits keeps v * scale within the type: kU8 with scale 10 allows 0 to 25,
  // so at most 250 is stored.
  const int32_t lo = std::max(row.lo, field.Min() / scale), hi = std::min(row.hi, field.Max() / scale);
  int32_t v = 0;
  if (row.read == TIniRead::kFlag) {
    v = IniIntIn(ini, section, row.key, row.def, INT32_MIN, INT32_MAX) != 0;
  } else if (row.read == TIniRead::kOrDefault) {
    v = IniIntIn(ini, section, row.key, row.def, INT32_MIN, INT32_MAX);
    // Tested against the row's own range: with 0 to 7 and default 0, a 9 reads as 0, where kHeld
    // would give 7.
    if (v < row.lo || v > row.hi) v = row.def;
    v = std::clamp(v, field.Min() / scale, field.Max() / scale);
  } else {
    v = IniIntIn(ini, section, row.key, row.def, lo, hi);
  }
  v = std::clamp(v * scale, field.Min(), field.Max());
  // The caller's setter gets the number already scaled and clamped; the field itself is left
  // alone.
  if (taken) {
    *taken = v;
    return true;
  }
  field.Set(v);
  return false;
}

// A number passed in written goes out as it is, unscaled. Otherwise the division truncates: a
// field of 25 with scale 10 is saved as 2 and reads back as 20.
void WriteIniRow(TIniFile& ini, const char* section, const char* key, const TIniField& field, const int32_t* written,
                 int32_t scale) {
  if (field.type == TIniField::kText)
    ini.SetString(section, key, field.Text());
  else if (field.type == TIniField::kBytes)
    ini.SetHexBytes(section, key, field.Data(), field.size);
  else
    ini.SetInt(section, key, written ? *written : field.Get() / std::max(scale, 1));
}

void CopyIniField(const TIniField& from, const TIniField& to, int32_t scale, bool back) {
  if (from.type == TIniField::kText || from.type == TIniField::kBytes) {
    // Text copies only to text and bytes only to bytes; a mismatch changes nothing.
    if (to.type != from.type || !to.size) return;
    const size_t n = std::min(from.size, to.size);
    std::memcpy(to.p, from.p, n);
    // A longer source fills the target to its last byte, so the terminator has to be put back.
    if (to.type == TIniField::kText) to.Text()[to.size - 1] = 0;
    return;
  }
  if (to.type == TIniField::kText || to.type == TIniField::kBytes) return;
  int32_t v = from.Get();
  // Drops what a save could not keep: 25 with scale 10 becomes 20.
  if (back) v = v / std::max(scale, 1) * std::max(scale, 1);
  to.Set(v);
}
