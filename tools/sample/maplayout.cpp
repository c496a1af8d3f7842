// The tiles of the sample's two maps (tools/sample/maps.h).
#include <cmath>
#include <utility>

#include "tools/sample/maps.h"
#include "tools/sample/objects.h"
#include "tools/sample/scenery.h"

namespace sample {

const House kTownHouses[3] = {{4, 10, 11, 21}, {26, 10, 34, 23}, {6, 48, 14, 60}};

namespace {

constexpr int kTownWidth = 40;
constexpr int kFieldWidth = 24, kFieldHeight = 200;
constexpr int kRoad0 = 19, kRoad1 = 20;  // the town's road and gate, the field's road
constexpr int kInnDoorX = 7;             // in the inn's south wall (house 0)

// Trees of the town and rocks of the field: single blocked tiles.
constexpr std::pair<int, int> kTownTrees[] = {{3, 30}, {8, 34}, {30, 32}, {33, 40}, {25, 52}, {31, 60}, {5, 70}, {35, 72}};
constexpr std::pair<int, int> kFieldRocks[] = {{5, 20}, {17, 33}, {8, 60}, {15, 81}, {6, 130}, {18, 150}, {9, 177}};

bool InPond(int x, int y) {
  const double u = (x - 20) / 5.0, v = (y - 36) / 10.0;
  return u * u + v * v <= 1.0;
}

// The editor's own bytes of every tile, which the game carries unread.
void Mark(writers::MapTile& t, int x, int y) {
  t.unread[0] = static_cast<uint8_t>(x);
  t.unread[1] = static_cast<uint8_t>(y);
}

}  // namespace

writers::MapFile TownMap() {
  writers::MapFile m = writers::MapFile::Grid(kTownWidth, kTownHeight);
  // The base name stays empty: the picture is named after the map file, "town".
  m.cameraX = 1010;  // rounded down to (992, 320) on loading
  m.cameraY = 333;
  for (int y = 0; y < kTownHeight; ++y) {
    for (int x = 0; x < kTownWidth; ++x) {
      writers::MapTile& t = m.At(x, y);
      Mark(t, x, y);
      // The south wall runs from the gate's row to the map's foot, deep enough that the camera,
      // which stops at the foot, shows the gate above the bottom bar.
      const bool gate = (x == kRoad0 || x == kRoad1) && y >= kTownGateRow;
      if ((x == 0 || x == kTownWidth - 1 || y < 2 || y >= kTownGateRow) && !gate) t.flags = kWall;
      if (InPond(x, y)) t.flags = kWater;
    }
  }
  for (const House& h : kTownHouses) {
    for (int y = h.y0; y <= h.y1; ++y)
      for (int x = h.x0; x <= h.x1; ++x) m.At(x, y).flags = kWall;
    // The two rows below a house lie in its shade.
    for (int y = h.y1 + 1; y <= h.y1 + 2; ++y)
      for (int x = h.x0; x <= h.x1; ++x) {
        m.At(x, y).height = 4;
        m.At(x, y).flags |= 0x10;
      }
  }
  for (auto [x, y] : kTownTrees) m.At(x, y).flags = kWall;
  // The inn's door: a gap in its south wall that runs a script, shown by the trap marker.
  writers::MapTile& door = m.At(kInnDoorX, kTownHouses[0].y1);
  door.flags = 0;
  door.trap = kTrapDoor;
  door.trapMark = 1;
  for (int y = kTownGateRow; y < kTownHeight; ++y)
    for (int x = kRoad0; x <= kRoad1; ++x) m.At(x, y).trap = kTrapToField;
  // Sunlit squares by the pond.
  for (int x = 14; x <= 26; ++x) m.At(x, 48).height = 3;
  // The tiles under houses and trees name their depth records.
  LinkDepthRecords(m, DepthRecords(m, TownLook()));
  m.objects = TownMapObjects();
  return m;
}

writers::MapFile FieldMap() {
  writers::MapFile m = writers::MapFile::Grid(kFieldWidth, kFieldHeight);
  m.baseName = "field";
  m.cameraX = 320;
  m.cameraY = 5000;  // beyond the end: the camera stops 160 pixels short of the last rows
  for (int y = 0; y < kFieldHeight; ++y) {
    for (int x = 0; x < kFieldWidth; ++x) {
      writers::MapTile& t = m.At(x, y);
      Mark(t, x, y);
      const bool road = x == 11 || x == 12;
      const bool hedge = x < 3 || x >= kFieldWidth - 3 || y >= kFieldHeight - 2 || (y < 2 && !road);
      if (hedge) t.flags = kWall;
      // A stream across the field with a ford on the road.
      if (y >= 100 && y <= 103 && !hedge && !road) t.flags = kWater;
      if (y < 2 && road) t.trap = kTrapToTown;
    }
  }
  for (auto [x, y] : kFieldRocks) m.At(x, y).flags = kWall;
  LinkDepthRecords(m, DepthRecords(m, FieldLook()));
  return m;
}

}  // namespace sample
