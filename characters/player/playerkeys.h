// The player's own keys of player.ini, described once: a row per key, in the order a save writes
// them (after the keys of the player's character record, in the same section). TPlayer::Load
// reads the rows in the same order, each number held to its row's range, and TPlayer::Save writes
// them, so what the file reads and what it writes cannot part.
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/inirecord.h"

class TNpc;
class TPlayer;

// How a row's value is read.
enum class TPlayerRead : uint8_t {
  kHeld,       // a number held to lo..hi (within its field's type)
  kOrDefault,  // a number outside lo..hi reads as the default: it would index something
  kMagic,      // a magic slot 1..14 or -1 none; anything else is the plain attack, 0
  kText,       // a text of the field's size
  kTextIfSet,  // a text that leaves the field as it was when empty
  kNotRead,    // written only: another table reads it, or nothing does
};

struct TPlayerKey {
  const char* key;
  TPlayerRead read;
  int32_t def, lo, hi;
  TIniField (*field)(TPlayer&);
  // When given, the number read goes here instead of into the field (a setter with a step of its
  // own); the field is still what a save writes.
  void (*take)(TPlayer&, int32_t) = nullptr;
  const char* defText = "";
  // When given, the default of a number missing from the file.
  int32_t (*defOf)(const TPlayer&, const TNpc&) = nullptr;
};

// The rows in the order a save writes them.
std::span<const TPlayerKey> PlayerKeys();
