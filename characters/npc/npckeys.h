// The keys of a character record, described once: a row per key, in the order a record writes
// them, with the field it goes into, its range and default, and the Kinds that read and write it.
// TNpc::Load and TNpc::Save walk these rows (Load in each row's read step), so what a record
// reads and what it writes cannot part. Where the two sides are uneven the row says so.
#pragma once

#include <cstdint>
#include <span>

struct TNpcData;
struct TMapPoint;
struct TAttackSlot;

// Which records a row is for, by Kind (a spawner is Kind 7).
enum class TNpcKinds : uint8_t {
  kNone,          // no record
  kAll,           // every record, the spawner too
  kRecord,        // every Kind but the spawner
  kOdd,           // the odd Kinds but the spawner
  kGroup,         // Kinds 2, 4, 6 (Mana is their group number)
  kPlayer,        // Kind 3
  kOddNotPlayer,  // the odd Kinds but 3 and 7
  kKind4,         // the creature that can be hurt
  kSpawner,       // Kind 7
};

// A further condition on the record.
enum class TNpcWhen : uint8_t {
  kAlways,
  kEffects,  // State is not 0
  kPatrol,   // Action 2
};

// How a value goes between the file and its field.
enum class TNpcValue : uint8_t {
  kInt,          // a number held to lo..hi and to the field's type
  kText,         // at most 31 characters
  kDir,          // a direction 0..7; any other reads as 0
  kWalkSpeed,    // 0..255; an odd speed above 2 reads as the even one above it
  kAttackSpeed,  // units of 500 ms in the file, milliseconds in the field
  kPoints,       // FixedPos: eight x, y pairs of 32-bit numbers as 64 hex bytes, held to the map
  kAttackSet,    // AttackSetFile: slot 0 takes the attack just read, then the set is read
};

// What the reader does once the row is read.
enum class TNpcThen : uint8_t {
  kNothing,
  kHoldToMap,  // MapX and MapY are held to the map
  kBoost,      // SpecialKind with the boost bit: the numbers read are boosted
};

// Where the record is uneven, as bits.
enum TNpcUneven : uint8_t {
  kNpcEven = 0,
  kNpcNotWritten = 1,  // read by Kinds that do not write it
  kNpcNotRead = 2,     // written by Kinds that do not read it
  kNpcRepeat = 4,      // a key written a second time: it keeps the place of the first
  kNpcChanged = 8,     // the file holds another number than the field
};

// A field of the record (or of the player's, for the player's character).
struct TNpcField {
  enum Type : uint8_t { kU8, kI16, kU16, kI32, kU32, kText, kPoints };
  void* p;
  Type type;
  TNpcField(uint8_t& v) : p(&v), type(kU8) {}
  TNpcField(int16_t& v) : p(&v), type(kI16) {}
  TNpcField(uint16_t& v) : p(&v), type(kU16) {}
  TNpcField(int32_t& v) : p(&v), type(kI32) {}
  TNpcField(uint32_t& v) : p(&v), type(kU32) {}
  TNpcField(char (&v)[32]) : p(v), type(kText) {}
  TNpcField(TMapPoint (&v)[8]) : p(v), type(kPoints) {}
  // A number field's value as the file writes it, and its type's range as far as an int32 goes.
  int32_t Get() const;
  void Set(int32_t v) const;
  int32_t Min() const;
  int32_t Max() const;
  char* Text() const { return static_cast<char*>(p); }
  TMapPoint* Points() const { return static_cast<TMapPoint*>(p); }
};

struct TNpcKey {
  const char* key;
  TNpcKinds read, write;
  TNpcWhen when;
  uint8_t readStep;  // the row's place in the order the record is read
  TNpcValue value;
  int32_t lo, hi;  // a number's range (within its field's type)
  int32_t def;
  const char* defText;
  TNpcField (*field)(TNpcData&);
  uint8_t uneven;  // TNpcUneven bits
  TNpcThen then;
  // The field of attack slot 0 that holds this key's number too, or null: a read copies the
  // record's field into it (before the attack set is read), and when slot0Back is set a save
  // takes it back into the record first.
  TNpcField (*slot0)(TAttackSlot&) = nullptr;
  bool slot0Back = false;

  bool ReadBy(const TNpcData& d) const;
  bool WrittenBy(const TNpcData& d) const;
};

// The rows in the order a record writes them.
std::span<const TNpcKey> NpcKeys();
