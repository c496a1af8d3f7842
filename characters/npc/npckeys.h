// The keys of a character record, described once: a row per key, in the order a record writes
// them, with the field it goes into, its range and default, the Kinds that read and write it and
// its step in the order a record reads them. TNpc::Load and TNpc::Save walk these rows with the
// walkers every INI record uses (engine/data/inirecord.h), so what a record reads and what it
// writes cannot part. Where the two sides are uneven the row says so.
#pragma once

#include <span>

#include "engine/data/inirecord.h"

class TNpc;

// The rows in the order a record writes them.
std::span<const TIniKey<TNpc>> NpcKeys();
