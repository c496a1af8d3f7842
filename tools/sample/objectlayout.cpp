// Where the sample town's objects stand and what their files say (tools/sample/objects.h).
#include "tools/sample/objects.h"

namespace sample {

const TownObject kTownObjectList[7] = {
    {"chest", 1, 25, 30, "chest.ini", ""},       {"fire", 0, 26, 42, "fire.ini", ""},
    {"fire", 3, 26, 42, "", "fire.wav"},         {"fountain", 0, 22, 50, "fountain.ini", ""},
    {"fountain", 4, 22, 50, "", "fountain.wav"}, {"tree", 5, 27, 36, "tree.ini", ""},
    {"spikes", 6, 23, 54, "spikes.ini", ""},
};

std::vector<writers::MapObject> TownMapObjects() {
  std::vector<writers::MapObject> out;
  for (const TownObject& o : kTownObjectList) {
    if (o.kind != 0) continue;
    writers::MapObject r;
    r.objFile = o.res;
    r.kind = 0;
    r.mapX = static_cast<uint32_t>(o.x);
    r.mapY = static_cast<uint32_t>(o.y);
    out.push_back(r);
  }
  return out;
}

std::vector<writers::MapObjectKeys> TownObjectKeys() {
  std::vector<writers::MapObjectKeys> out;
  for (const TownObject& o : kTownObjectList) {
    writers::MapObjectKeys k;
    // The map's loops have no name: their records have none, and a saved game writes none.
    k.objName = o.kind == 0 ? "" : o.name;
    k.objFile = o.res;
    k.kind = o.kind;
    k.mapX = o.x;
    k.mapY = o.y;
    k.wavFile = o.wav;
    if (o.kind == 1) k.scriptFile = "Chest.txt";
    if (o.kind == 6) k.damage = 5;
    out.push_back(k);
  }
  return out;
}

}  // namespace sample
