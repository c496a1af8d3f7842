// proj.ini, the saved flying objects: the input is read into the set on a small map with two
// flight definitions present, updated, drawn, written back and cleared.

#include <cstdint>
#include <string>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "fuzz/fuzz_root.h"
#include "game/play/game.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/magic_writer.h"
#include "world/map/map.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

bool MakeTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
  paths.Section("Sort").Key("Character", "Character").Key("Magic", "Magic");
  Put("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  Put("ini/magic/shot.ini", writers::FlightIni(writers::FlightDef().Key("MoveKind", 2).Key("VanishFile", "boom.ini")));
  Put("ini/magic/boom.ini", writers::FlightIni(writers::FlightDef().Key("MoveKind", 11).Key("Region", 2)));
  Put("Save/Game/game.ini", "");
  // The flights move on every update: the play state's update tick stays due.
  gc_Game.m_bUpdateDue = 1;
  return Map.Init() && Map.CreateEmpty(20, 40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = MakeTree();
  if (!ready) return 0;
  Put("Save/Game/proj.ini", std::string(reinterpret_cast<const char*>(data), size));
  gc_FlySet.Load("\\Save\\Game\\proj.ini");
  for (int i = 0; i < 8; ++i) gc_FlySet.Update();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) {
      gc_FlySet.DrawAtBefore(x, y);
      gc_FlySet.DrawAtAfter(x, y);
    }
  gc_FlySet.Save("\\Save\\Game\\out.ini");
  gc_FlySet.Clear();
  gc_FlySet.Unfreeze();
  gc_FlyDrsLib.FreeAll();
  return 0;
}
