// Records kept as the keys of an INI section, described once: a row per key, in the order a save
// writes them, with the field it goes into, its default and its range, which records read and
// write it and where it comes in the reading order. Reading and writing both walk the rows, so
// what a record reads and what it writes cannot part, and every number read is held to its row's
// range within its field's type (engine/data/iniint.h), or narrowed to its field's width where its
// file stores it so (kNarrowed).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TIniFile;

// A field of a record: an integer of one of the stored types, a text of a fixed size, or a block
// of bytes the file holds as hex digits.
struct TIniField {
  enum Type : uint8_t { kU8, kI16, kU16, kI32, kU32, kText, kBytes };
  void* p;
  Type type;
  uint16_t size = 0;  // a text's bytes, its terminator among them, or a block's bytes
  TIniField(uint8_t& v) : p(&v), type(kU8) {}
  TIniField(int16_t& v) : p(&v), type(kI16) {}
  TIniField(uint16_t& v) : p(&v), type(kU16) {}
  TIniField(int32_t& v) : p(&v), type(kI32) {}
  TIniField(uint32_t& v) : p(&v), type(kU32) {}
  template <size_t N>
  TIniField(char (&v)[N]) : p(v), type(kText), size(static_cast<uint16_t>(N)) {}
  // The bytes of v as they lie in memory.
  template <class T>
  static TIniField Bytes(T& v) {
    static_assert(sizeof(T) <= UINT16_MAX);
    return TIniField(&v, kBytes, static_cast<uint16_t>(sizeof(T)));
  }
  // A number field's value as a file writes it, and its type's range as far as an int32 goes.
  int32_t Get() const;
  void Set(int32_t v) const;
  // v cut to the field's width, as a cast would; the field's bits as an int32, as such a file
  // writes them.
  void Narrow(int32_t v) const;
  int32_t Bits() const;
  int32_t Min() const;
  int32_t Max() const;
  char* Text() const { return static_cast<char*>(p); }
  uint8_t* Data() const { return static_cast<uint8_t*>(p); }

 private:
  TIniField(void* at, Type t, uint16_t n) : p(at), type(t), size(n) {}
};

// How a row's value is read.
enum class TIniRead : uint8_t {
  kHeld,       // a number held to lo..hi (within its field's type); a text as the file has it
  kOrDefault,  // a number outside lo..hi reads as the default: it would index something
  kTextIfSet,  // a text that leaves the field as it was when the file's is empty
  kFlag,       // a number read as 1 when it is not 0, whatever its size
  kNarrowed,   // a number narrowed to its field's width, as a file of whole fields stores it
  kNotRead,    // written only: another table reads it, or nothing does
};

// Where a record's reading and writing are uneven, as bits; the reading and writing themselves go
// by the rows' reads and writes, these say that the unevenness is meant.
enum TIniUneven : uint8_t {
  kIniEven = 0,
  kIniNotWritten = 1,  // read by records that do not write it
  kIniNotRead = 2,     // written by records that do not read it
  kIniRepeat = 4,      // a key written a second time: it keeps the place of the first
};

// One key of a record of type Rec.
template <class Rec>
struct TIniKey {
  const char* key;
  TIniField (*field)(Rec&);
  int32_t def = 0;           // a number missing from the file
  const char* defText = "";  // a text missing from the file
  int32_t lo = INT32_MIN;    // the number's range in the file, within its field's type
  int32_t hi = INT32_MAX;
  int32_t (*written)(const Rec&) = nullptr;  // what a save writes, when not the field itself
  TIniRead read = TIniRead::kHeld;
  int32_t scale = 1;  // the field holds the file's number times this; a save writes it divided
  uint8_t step = 0;   // the row's place in the reading order; rows of one step read in table order
  // Whether a record reads (writes) the row, asked of it as read so far; null: every record.
  bool (*reads)(const Rec&) = nullptr;
  bool (*writes)(const Rec&) = nullptr;
  int32_t (*defOf)(const Rec&) = nullptr;          // when given, the default of a missing number
  const char* (*defTextOf)(const Rec&) = nullptr;  // when given, the default of a missing text
  // When given, the number read goes here instead of into the field (a setter with a step of its
  // own); the field is still what a save writes.
  void (*take)(Rec&, int32_t) = nullptr;
  void (*then)(Rec&) = nullptr;  // what the reader does once the row is read
  // Another field of the record that holds this key's value too (CopyIniTwins); twinBack: a save
  // takes it back from there first.
  TIniField (*twin)(Rec&) = nullptr;
  bool twinBack = false;
  uint8_t uneven = kIniEven;  // TIniUneven bits

  bool ReadBy(const Rec& rec) const { return read != TIniRead::kNotRead && (!reads || reads(rec)); }
  bool WrittenBy(const Rec& rec) const { return !writes || writes(rec); }
};

// What one row reads and writes, the record aside.
struct TIniRow {
  const char* key;
  TIniRead read;
  int32_t def;
  const char* defText;
  int32_t lo, hi, scale;
};

// One row of any record: read from section into the field, or the field (or written) into section.
// A row that takes its number reads it into *taken instead and returns true.
bool ReadIniRow(const TIniFile& ini, const char* section, const TIniRow& row, const TIniField& field, int32_t* taken);
void WriteIniRow(TIniFile& ini, const char* section, const char* key, const TIniField& field, const int32_t* written,
                 int32_t scale = 1);
// The value of from into to, each number held to to's type; back rounds it to whole units of scale
// as a save would write it.
void CopyIniField(const TIniField& from, const TIniField& to, int32_t scale, bool back);

// Every row the record reads, in the rows' reading order.
template <class Rec>
void ReadIniKeys(const TIniFile& ini, const char* section, std::span<const TIniKey<Rec>> rows, Rec& rec) {
  const auto read = [&](const TIniKey<Rec>& r) {
    // Each row asks of the record as read so far.
    if (!r.ReadBy(rec)) return;
    const int32_t def = r.defOf ? r.defOf(rec) : r.def;
    const char* defText = r.defTextOf ? r.defTextOf(rec) : r.defText;
    int32_t taken = 0;
    if (ReadIniRow(ini, section, {r.key, r.read, def, defText, r.lo, r.hi, r.scale}, r.field(rec),
                   r.take ? &taken : nullptr))
      r.take(rec, taken);
    if (r.then) r.then(rec);
  };
  const auto before = [](const TIniKey<Rec>& a, const TIniKey<Rec>& b) { return a.step < b.step; };
  if (std::is_sorted(rows.begin(), rows.end(), before)) {
    for (const TIniKey<Rec>& r : rows) read(r);
    return;
  }
  std::vector<const TIniKey<Rec>*> order;
  order.reserve(rows.size());
  for (const TIniKey<Rec>& r : rows) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return before(*a, *b); });
  for (const TIniKey<Rec>* r : order) read(*r);
}

// Every row the record writes, in the rows' order.
template <class Rec>
void WriteIniKeys(TIniFile& ini, const char* section, std::span<const TIniKey<Rec>> rows, const Rec& rec) {
  // A field is only read here; the rows name fields of a record that may be changed elsewhere.
  Rec& fields = const_cast<Rec&>(rec);
  for (const TIniKey<Rec>& r : rows) {
    if (!r.WrittenBy(rec)) continue;
    const TIniField field = r.field(fields);
    const bool narrowed = r.read == TIniRead::kNarrowed;
    const int32_t value = r.written ? r.written(rec) : narrowed ? field.Bits() : 0;
    WriteIniRow(ini, section, r.key, field, r.written || narrowed ? &value : nullptr, r.scale);
  }
}

// The rows' twin fields from the record's (back false), or the record's from the twins of the rows
// a save takes back (back true).
template <class Rec>
void CopyIniTwins(std::span<const TIniKey<Rec>> rows, Rec& rec, bool back) {
  for (const TIniKey<Rec>& r : rows) {
    if (!r.twin || (back && !r.twinBack)) continue;
    const TIniField field = r.field(rec), twin = r.twin(rec);
    if (back)
      CopyIniField(twin, field, r.scale, true);
    else
      CopyIniField(field, twin, r.scale, false);
  }
}
