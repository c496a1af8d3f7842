// Records kept as the keys of an INI section, described once: a row per key, in the order a save
// writes them, with the field it goes into, its default and its range. Reading and writing both
// walk the rows, so what a record reads and what it writes cannot part, and every number read is
// held to its row's range within its field's type (engine/data/iniint.h), never wrapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class TIniFile;

// A field of a record: an integer of one of the stored types, or a text of a fixed size.
struct TIniField {
  enum Type : uint8_t { kU8, kI16, kU16, kI32, kU32, kText };
  void* p;
  Type type;
  uint16_t size = 0;  // a text's bytes, its terminator among them
  TIniField(uint8_t& v) : p(&v), type(kU8) {}
  TIniField(int16_t& v) : p(&v), type(kI16) {}
  TIniField(uint16_t& v) : p(&v), type(kU16) {}
  TIniField(int32_t& v) : p(&v), type(kI32) {}
  TIniField(uint32_t& v) : p(&v), type(kU32) {}
  template <size_t N>
  TIniField(char (&v)[N]) : p(v), type(kText), size(static_cast<uint16_t>(N)) {}
  // A number field's value as a file writes it, and its type's range as far as an int32 goes.
  int32_t Get() const;
  void Set(int32_t v) const;
  int32_t Min() const;
  int32_t Max() const;
  char* Text() const { return static_cast<char*>(p); }
};

// One key of a record of type Rec.
template <class Rec>
struct TIniKey {
  const char* key;
  TIniField (*field)(Rec&);
  int32_t def = 0;           // a number missing from the file
  const char* defText = "";  // a text missing from the file
  int32_t lo = INT32_MIN;    // the number's range, within its field's type
  int32_t hi = INT32_MAX;
  int32_t (*written)(const Rec&) = nullptr;  // what a save writes, when not the field itself
};

// One row of any record: read from section into the field, or the field (or written) into section.
void ReadIniRow(const TIniFile& ini, const char* section, const char* key, int32_t def, const char* defText, int32_t lo,
                int32_t hi, const TIniField& field);
void WriteIniRow(TIniFile& ini, const char* section, const char* key, const TIniField& field, const int32_t* written);

// Every row, in the rows' order.
template <class Rec>
void ReadIniKeys(const TIniFile& ini, const char* section, std::span<const TIniKey<Rec>> rows, Rec& rec) {
  for (const TIniKey<Rec>& r : rows) ReadIniRow(ini, section, r.key, r.def, r.defText, r.lo, r.hi, r.field(rec));
}

template <class Rec>
void WriteIniKeys(TIniFile& ini, const char* section, std::span<const TIniKey<Rec>> rows, const Rec& rec) {
  // A field is only read here; the rows name fields of a record that may be changed elsewhere.
  Rec& fields = const_cast<Rec&>(rec);
  for (const TIniKey<Rec>& r : rows) {
    const int32_t value = r.written ? r.written(rec) : 0;
    WriteIniRow(ini, section, r.key, r.field(fields), r.written ? &value : nullptr);
  }
}
