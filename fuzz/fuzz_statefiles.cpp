// The loose state files in the sample town, each read by its owner in its place, played over a
// few frames and written back where the owner writes it: game.ini's [State] and [Option],
// Traps.ini, Memo.txt, the knight record, Message.ini, a character's resource file (for the hero
// and for one of the town's people) and the hero's level table. The first byte of the input picks
// the file, the rest is its content. Each input starts from the same fresh slot.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "engine/data/datafile.h"
#include "engine/data/messagelist.h"
#include "engine/data/pack.h"
#include "engine/shell/option.h"
#include "fuzz/fuzz_town.h"
#include "game/duel/duel.h"
#include "screens/messages/memo.h"
#include "tools/writers/pack_writer.h"
#include "world/map/map.h"

namespace {

constexpr const char* kGameIni = "\\save\\game\\game.ini";

// The sample's own message list.
std::string& MessagesText() {
  static std::string text;
  return text;
}

// Message.ini comes from the main package, which the game reads before a plain file: the
// package is made again without it, so that the plain file the input writes is the one read.
bool UnpackMessages() {
  SetRootPath(FuzzRoot() + "\\game");
  TPack pack;
  uint32_t offset = 0, size = 0;
  if (!pack.Open("\\Data\\Main.dat") || !pack.Find("ini\\Message\\Message.ini", &offset, &size)) return false;
  TDataFile f;
  std::string text(size, '\0');
  if (!f.OpenEntry(pack.File(), offset, size) || f.Read(text.data(), size) != size) return false;
  f.Close();
  pack.Close();
  MessagesText() = text;
  fuzz_town::Put("ini/Message/Message.ini", text);
  fuzz_town::Put("Data/Main.dat", writers::BuildPack({{"ini\\Message\\Unused.txt", "-"}}));
  return true;
}

// One of the town's people other than the hero, 0 when none stands.
int Townsman() {
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && i != gc_Player.m_sIndex) return i;
  return 0;
}

// A character's resource file, loaded into the character's body and drawn.
void WithResource(TNpc* n) {
  if (!n) return;
  std::snprintf(n->m_szNpcIni, sizeof n->m_szNpcIni, "%s", "fuzz.ini");
  n->LoadBody();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_town::NoLeakCheckPerInput(argc, argv);
  // The tree is copied by the start; the package is made again before the game opens it.
  if (!fuzz_town::CopyTree() || !UnpackMessages() || !fuzz_town::Start()) {
    std::fprintf(stderr, "fuzz_statefiles: the sample town did not start:\n%s\n", DebugLogText().c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (!fuzz_town::Restart()) std::abort();
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 7) {
    case 0:  // game.ini, as a load reads it
      fuzz_town::Put("Save/Game/game.ini", bytes);
      TOption::Load(kGameIni);
      gc_Game.LoadState(kGameIni, 1);
      fuzz_town::Play(3);
      gc_Game.SaveState(kGameIni);
      TOption::Save(kGameIni);
      break;
    case 1:
      fuzz_town::Put("Save/Game/Traps.ini", bytes);
      Map.LoadTraps("\\save\\game\\Traps.ini");
      fuzz_town::Play(3);
      Map.SaveTraps("\\save\\game\\Traps.ini", 1);
      break;
    case 2:
      fuzz_town::Put("Save/Game/Memo.txt", bytes);
      gc_GuiMemo.Load("\\save\\game\\Memo.txt");
      gc_GuiMemo.Open();
      fuzz_town::Play(3);
      gc_GuiMemo.Close();
      gc_GuiMemo.Save("\\save\\game\\Memo.txt");
      break;
    case 3:
      fuzz_town::Put("Save/Game/KinghtRecord.ini", bytes);
      gc_Duel.LoadData();
      fuzz_town::Play(3);
      gc_Duel.SaveData();
      break;
    case 4:
      fuzz_town::Put("ini/Message/Message.ini", bytes);
      gc_MessageList.Load();
      for (int16_t i = -1; i < 40; ++i) gc_MessageList.Get(i);
      // The level-up line and the message line of the HUD use the list.
      gc_Player.AddExp(1000000);
      fuzz_town::Play(3);
      break;
    case 5:
      fuzz_town::Put("ini/NpcRes/fuzz.ini", bytes);
      WithResource(gc_Player.Npc());
      if (const int i = Townsman()) WithResource(&g_Npc[i]);
      fuzz_town::Play(4);
      break;
    case 6: {
      const std::string levels = gc_Player.m_szLevelIni;
      fuzz_town::Put("ini/level/fuzz.ini", bytes);
      std::snprintf(gc_Player.m_szLevelIni, sizeof gc_Player.m_szLevelIni, "%s", "fuzz.ini");
      // The bottom bar shows each step: a level set, a little experience, then a great deal.
      if (TNpc* n = gc_Player.Npc()) gc_Player.SetLevel(n->m_sLevel + 1);
      fuzz_town::Play(1);
      gc_Player.AddExp(1000);
      fuzz_town::Play(2);
      gc_Player.AddExp(2000000000);
      fuzz_town::Play(2);
      std::snprintf(gc_Player.m_szLevelIni, sizeof gc_Player.m_szLevelIni, "%s", levels.c_str());
      break;
    }
  }
  // The fresh slot's own message list again for the next input.
  if (data[0] % 7 == 4) {
    fuzz_town::Put("ini/Message/Message.ini", MessagesText());
    gc_MessageList.Load();
  }
  return 0;
}
