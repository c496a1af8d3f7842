// Character files, templates, attack sets and the level table: the input is each of them at
// once, read into the character set on a small map, written back, read as partners and as a
// template that is added; every record is then released.

#include <cstdint>
#include <string>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "fuzz/fuzz_root.h"
#include "tools/writers/ini_writer.h"
#include "world/map/map.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

bool MakeTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
  paths.Section("Sort").Key("Character", "Character");
  Put("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  return Map.Init() && Map.CreateEmpty(40, 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = MakeTree();
  if (!ready) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* rel : {"in.npc", "ini/npc/in.ini", "ini/Attack/in.ini", "ini/level/level-npc.ini"}) Put(rel, bytes);
  SetDataDir("\\");
  gc_NpcSet.Load("in.npc");
  for (int i = 1; i < 4; ++i)
    if (g_Npc[i].IsLive()) g_Npc[i].SetLevel(2);
  SetDataDir("\\");
  gc_NpcSet.Save("out.npc", static_cast<int>(size & 1));
  gc_NpcSet.LoadPartners("out.npc");
  gc_NpcTemplate.Load("in.ini");
  gc_NpcSet.Add(3, 3);
  gc_NpcSet.FreeAll();
  return 0;
}
