// What the sample maps look like, drawn by code from their tiles: the whole-map picture (grass,
// roads, the town wall or the field's hedges, houses with their roofs, trees or rocks, water in
// the layer colour), the water layer that shows through it, the depth records of everything that
// stands up (houses, trees, rocks) and the little-map picture. The map files link their tiles to
// the depth records (LinkDepthRecords), so the map steps and the background steps share this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/maps.h"
#include "tools/writers/map_picture_writer.h"
#include "tools/writers/map_writer.h"

namespace sample {

// Tiles x0..x1, y0..y1 of a road.
struct TileRect {
  int x0, y0, x1, y1;
};

// How a map is drawn beyond its tiles: its houses and roads, and whether its lone blocked tiles
// are trees (the town) or rocks (the field).
struct MapLook {
  std::vector<House> houses;
  std::vector<TileRect> roads;
  bool rocks = false;
};
MapLook TownLook();
MapLook FieldLook();

// A depth record: w x h depth values (0 where nothing stands) with its top-left at world (x, y).
struct DepthRecord {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint16_t> depths;
};

// The records of a map's houses, trees and rocks, in the order of their numbers.
std::vector<DepthRecord> DepthRecords(const writers::MapFile& map, const MapLook& look);
// Links every tile whose 64 x 32 box meets a record to it (the first record that reaches a tile
// keeps it).
void LinkDepthRecords(writers::MapFile& map, const std::vector<DepthRecord>& records);

struct Scenery {
  int width = 0, height = 0;      // the map's size in pixels
  std::vector<uint16_t> picture;  // 5-6-5, width x height
  std::vector<DepthRecord> records;
  std::vector<writers::LayerRecord> layers;  // the water under the picture's pure blue
  int lmWidth = 0, lmHeight = 0;             // the little map: at most 200 x 200
  std::vector<uint16_t> littleMap;
};

Scenery PaintScenery(const writers::MapFile& map, const MapLook& look);

struct Context;
// A map's background files in \Map named by its base: the picture, the water layers (.LAY), the
// depth records (.ZBG) and the little map (.LM).
bool WriteBackground(const Context& ctx, const std::string& base, const Scenery& s);

// The town's and the field's, made once.
const Scenery& TownScenery();
const Scenery& FieldScenery();

}  // namespace sample
