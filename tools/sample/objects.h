// The sample town's map objects: a chest (a box), a fire with its looped crackle, a fountain with
// its splash now and then, a tree that blocks the way and a bed of spikes that hurts. The town's
// map file holds the fire and the fountain (its loops); the new game's object file holds all of
// them, as a saved game would.
#pragma once

#include <vector>

#include "tools/writers/map_writer.h"
#include "tools/writers/object_writer.h"

namespace sample {

// The object file of the town in \ini\GameInit.
constexpr const char* kTownObjects = "town.obj";

// One object of the town: its name, Kind, tile, object resource (none for sounds) and sound.
struct TownObject {
  const char* name;
  int kind;
  int x, y;
  const char* res;
  const char* wav;
};
// chest, fire, fire sound, fountain, fountain sound, tree, spikes.
extern const TownObject kTownObjectList[7];

// The records of the town's map file: its loops.
std::vector<writers::MapObject> TownMapObjects();
// Every object of the town, as its object file holds it.
std::vector<writers::MapObjectKeys> TownObjectKeys();

}  // namespace sample
