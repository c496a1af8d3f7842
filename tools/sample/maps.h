// The sample's two maps, shared by the steps that make their files: the town (40 x 88 tiles:
// a wall round it, houses, a pond, trees, a road down to the field) and the field (24 x 200
// tiles: a long road between hedges, back up to the town). The picture, depth and little-map
// steps draw what these tiles say.
#pragma once

#include "tools/writers/map_writer.h"

namespace sample {

// The town's rows, and the first row of its south gate: the road leaves the town there between
// walls that run down to the map's foot, so that the rows the bottom bar hides when the camera
// stops at the foot are walls, and a hero on the gate stands in the view above the bar.
constexpr int kTownHeight = 88, kTownGateRow = 78;

constexpr const char* kTownMap = "town.map";
constexpr const char* kFieldMap = "field.map";

// What the sample puts on a tile, by its flags.
enum : uint8_t {
  kWall = 0x80,   // walls of the town and of houses, tree trunks
  kWater = 0x40,  // the pond: not walked on, seen across
};

// Trap numbers and their scripts (Traps.ini of \ini\GameInit).
constexpr int kTrapToField = 1;  // the town's south gate
constexpr int kTrapDoor = 2;     // the inn's door, shown with the trap marker
constexpr int kTrapToTown = 1;   // the field's north end

// A house of the town: the tiles x0..x1, y0..y1 (rows of one parity pair) walled all round.
struct House {
  int x0, y0, x1, y1;
};
extern const House kTownHouses[3];

writers::MapFile TownMap();
writers::MapFile FieldMap();

}  // namespace sample
