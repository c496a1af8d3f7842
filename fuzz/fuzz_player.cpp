// The player files: the input is at once player.ini, magic.ini, partner.ini and Goods.dat in
// \save\game, loaded onto a small map, saved, its goods file read back, and cleared.

#include <cstdint>
#include <string>

#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "fuzz/fuzz_root.h"
#include "tools/writers/ini_writer.h"
#include "world/map/map.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

bool MakeTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
  paths.Section("Sort").Key("Character", "Character").Key("Goods", "Goods").Key("Magic", "Magic");
  Put("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  return Map.Init() && Map.CreateEmpty(40, 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = MakeTree();
  if (!ready) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* rel :
       {"Save/Game/player.ini", "Save/Game/magic.ini", "Save/Game/partner.ini", "Save/Game/Goods.dat"})
    Put(rel, bytes);
  gc_Player.Load("player.ini");
  gc_Player.Save("out.ini");
  gc_Player.LoadGoodsFile("Goods.dat");
  gc_Player.Clear();
  gc_NpcSet.FreeAll();
  Map.GetGoods().Clear();
  Map.ClearGoods();
  return 0;
}
