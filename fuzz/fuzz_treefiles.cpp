// The files of a game tree that the program reads while it plays, each through its own reader in
// the sample town: the shop, horse-shop and soldier lists (opened by their script commands),
// Horse.ini and a horse's file (the stable's list), LittleFace.ini (the partners' small faces),
// SpecialImage.ini (the effect pictures, drawn), Game.ini and GamePath.ini (read again while
// playing), a slot's GameSave.ini (the save screen's description), a movie (played for a few
// frames) and the hero's body file (reloaded as a weapon change reloads it, normal and in fight).
//
// The input's first byte picks the file (its remainder over the number of kinds), the rest is
// the file's content. Each input starts from the same fresh slot, and the file's own bytes are
// put back afterwards (and what read it reads them again), so that no input leaves a changed
// tree to the next.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "characters/npc/npc.h"
#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "engine/display/movie.h"
#include "engine/effects/effectimage.h"
#include "engine/shell/startup.h"
#include "fuzz/fuzz_town.h"
#include "gui/controls/art.h"
#include "screens/hud/partnercolumn.h"
#include "screens/system/saveload.h"

namespace {

// Runs a script of the town as a talk would, for a few frames, with a left click now and then
// on the panel it opens.
void RunScript(const std::string& text) {
  fuzz_town::Put("script/common/treefuzz.txt", text);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("treefuzz.txt");
  for (int i = 0; i < 16; ++i) {
    if (i % 4 == 1) plat::FeedPointer(200 + 40 * i, 150 + 20 * i);
    if (i % 4 == 2) plat::FeedButton(0, true);
    if (i % 4 == 3) plat::FeedButton(0, false);
    fuzz_town::Play(1);
  }
  plat::FeedButton(0, false);
}

void Shop() { RunScript("BuyGoods(\"fuzz.ini\");\r\nReturn;\r\n"); }
void HorseShop() { RunScript("BuyHorse(\"fuzz.ini\");\r\nReturn;\r\n"); }
void SoldierShop() { RunScript("BuySoldier(\"fuzz.ini\");\r\nReturn;\r\n"); }
void Stable() { RunScript("AddHorse(1);\r\nBuyHorse(\"stable.ini\");\r\nReturn;\r\n"); }

void Faces() {
  for (int face = 0; face < 6; ++face)
    if (const int picture = ParterFace::Load(face)) GuiArt().ImgRelease(picture);
}

void SpecialImages() {
  gc_SpecialImage.Load("SpecialImage.ini");
  for (int slot = 0; slot < 16; ++slot) {
    uint32_t last = 0;
    gc_SpecialImage.Draw(slot, 400, 300, slot % 8, gc_SpecialImage.NextFrame(slot, slot, &last), 100);
    gc_SpecialImage.PlaySoundAt(slot, 400, 300);
  }
  fuzz_town::Play(2);
}
void SpecialImagesBack() { gc_SpecialImage.Load("SpecialImage.ini"); }

void GameIni() {
  LoadGameIni();
  fuzz_town::Play(2);
}

void GamePath() {
  gc_GamePath.Load();
  fuzz_town::Play(2);
}

void Description() {
  gc_GuiSaveLoad.ReadDescription(0);
  gc_GuiSaveLoad.ShowPreview(0);
  gc_GuiSaveLoad.m_Window.Paint();
}

void Movie() {
  RunScript("PlayMovie(\"fuzz.avi\");\r\nReturn;\r\n");
  gc_CGPlayer.End();
}

// The hero's body as a weapon change reloads it, then in the fight stance.
void Body() {
  gc_Player.ReloadBody(0);
  fuzz_town::Play(2);
  if (TNpc* n = gc_Player.Npc()) {
    n->m_dwFight = 1;
    gc_Player.ReloadBody(0);
    fuzz_town::Play(2);
    n->m_dwFight = 0;
  }
}
void BodyBack() { gc_Player.ReloadBody(0); }

struct Kind {
  const char* rel;  // below the root
  void (*read)();
  void (*back)();  // after the file's own bytes are back
};

// The hero's body file: his character's file numbered with his state (0 in a fresh game).
constexpr Kind kKinds[] = {
    {"ini/Buy/fuzz.ini", Shop, nullptr},
    {"ini/HorseBuySell/fuzz.ini", HorseShop, nullptr},
    {"ini/SoldierBuySell/fuzz.ini", SoldierShop, nullptr},
    {"ini/Horse.ini", Stable, nullptr},
    {"ini/Horse/pony.ini", Stable, nullptr},
    {"ini/LittleFace.ini", Faces, nullptr},
    {"ini/SpecialImage.ini", SpecialImages, SpecialImagesBack},
    {"Game.ini", GameIni, LoadGameIni},
    {"ini/GamePath.ini", GamePath, [] { gc_GamePath.Load(); }},
    {"Save/S1/GameSave.ini", Description, nullptr},
    {"Movies/fuzz.avi", Movie, nullptr},
    {"ini/NpcRes/heroS00.ini", Body, BodyBack},
};
constexpr size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

std::string& Original(size_t kind) {
  static std::string bytes[kKindCount];
  return bytes[kind];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_town::NoLeakCheckPerInput(argc, argv);
  if (!fuzz_town::Start()) {
    std::fprintf(stderr, "fuzz_treefiles: the sample town did not start:\n%s\n", DebugLogText().c_str());
    std::abort();
  }
  std::error_code error;
  std::filesystem::create_directories(fuzz_town::Host("Save/S1"), error);
  for (size_t k = 0; k < kKindCount; ++k) Original(k) = fuzz_town::Read(kKinds[k].rel);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (!fuzz_town::Restart()) std::abort();
  const size_t k = data[0] % kKindCount;
  const Kind& kind = kKinds[k];
  fuzz_town::Put(kind.rel, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  kind.read();
  fuzz_town::Put(kind.rel, Original(k));
  if (kind.back) kind.back();
  return 0;
}
