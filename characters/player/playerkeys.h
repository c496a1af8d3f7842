// The player's own keys of player.ini, described once: a row per key, in the order a save writes
// them (after the keys of the player's character record, in the same section). TPlayer::Load
// reads the rows in the same order, each number held to its row's range, and TPlayer::Save writes
// them, so what the file reads and what it writes cannot part.
#pragma once

#include <span>

#include "engine/data/inirecord.h"

class TPlayer;

// The rows in the order a save writes them.
std::span<const TIniKey<TPlayer>> PlayerKeys();
