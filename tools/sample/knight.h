// The sample's knight to duel (tools/sample/knight.cpp): the town's people take his record.
#pragma once

#include "tools/writers/npc_writer.h"

namespace sample {

// The white knight standing in the town east of the hero's start, whose talk offers the duel.
writers::NpcKeys TownKnightRecord();

}  // namespace sample
