// The real program over damaged copies of the sample tree, one row per kind of file: the file is
// cut short, a byte of it flipped, or it is missing. Whatever the damage, the program ends as it
// should (exit code 0 after its frames, 1 when the start cannot go on), never by a signal, a
// sanitizer's report or a timeout; debug.txt names the file that failed (but for the kinds whose
// readers stay silent); and a saved slot whose files are refused is left as it was, byte for
// byte, with the load screen still open. The rows run side by side, each program on its own copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/pack_writer.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// What the program is given to do.
enum class Play {
  kStart,     // starts and shows the title
  kNewGame,   // New Game on the title, then a while in the town (a dart thrown)
  kLoadSlot,  // Load on the title, then L: slot 1, a game saved as it begins
  kTalk,      // New Game, then a run to the doctor and his talk
  kLevelUp,   // New Game, then the ice ring cast at the bandits until the hero gains a level
  kMovie,     // the title's team button, which plays the team's movie
};

enum class Harm { kNone, kCut, kFlip, kRemove };

struct Row {
  const char* name;
  // Below the tree's root; "slot:NAME" is the file NAME inside slot 1's package.
  const char* file;
  Harm harm;
  // kCut: bytes kept (0: half the file, below 0: that many bytes off its end); kFlip: the byte
  // whose bits are all flipped.
  long at;
  Play play;
  int exitCode;
  // Texts debug.txt holds ("|" between two of them); null for a kind whose reader stays silent.
  const char* logged;
};

// clang-format off
const Row kRows[] = {
    // The undamaged tree: a new game logs no failure (its knight records are there, a thrown dart
    // flies), and slot 1 loads.
    {"Sound",               nullptr,                        Harm::kNone,   0, Play::kNewGame,  0, nullptr},
    {"SoundSlot",           nullptr,                        Harm::kNone,   0, Play::kLoadSlot, 0, "Map::Load(\"town.map\",0)"},
    // The start's script: without it whole the start ends, as without a font.
    {"StartScriptMissing",  "script/common/title.txt",      Harm::kRemove, 0, Play::kStart,    1, "title.txt Load fail !|Game engine init failed"},
    {"StartScriptCut",      "script/common/title.txt",      Harm::kCut,    0, Play::kStart,    1, "title.txt Load fail !|Game engine init failed"},
    // A new game's files.
    {"NewPlayerMissing",    "ini/GameInit/player.ini",      Harm::kRemove, 0, Play::kNewGame,  0, "Cant't open player.ini"},
    {"NewGameIniMissing",   "ini/GameInit/game.ini",        Harm::kRemove, 0, Play::kNewGame,  0, "TGame::LoadState(\\save\\game\\game.ini) Failed"},
    {"NewGoodsCut",         "ini/GameInit/Goods.dat",       Harm::kCut,    0, Play::kNewGame,  0, "The File \"Goods.dat\" read error!"},
    // The town's map file: its tiles cut, its last object record cut, its mark flipped.
    {"MapTilesCut",         "Map/town.map",                 Harm::kCut, 2000, Play::kNewGame,  0, "Error Load Map file town.map"},
    {"MapObjectsCut",       "Map/town.map",                 Harm::kCut,  -10, Play::kNewGame,  0, "Erro Load Obj!|Error Load Map file town.map"},
    {"MapFlipped",          "Map/town.map",                 Harm::kFlip,   0, Play::kNewGame,  0, "Error Load Map file town.map"},
    // A saved slot whose player files or map do not read whole is refused as it is.
    {"SlotPlayerCut",       "slot:player.ini",              Harm::kCut,    0, Play::kLoadSlot, 0, "The File \"player.ini\" read error!|TGame::Load(1) Failed"},
    {"SlotGoodsCut",        "slot:Goods.dat",               Harm::kCut,  -40, Play::kLoadSlot, 0, "The File \"Goods.dat\" read error!|TGame::Load(1) Failed"},
    {"SlotGoodsFlipped",    "slot:Goods.dat",               Harm::kFlip,   0, Play::kLoadSlot, 0, "The File \"Goods.dat\" read error!|TGame::Load(1) Failed"},
    {"SlotMapCut",          "Map/town.map",                 Harm::kCut,  -10, Play::kLoadSlot, 0, "Error Load Map file town.map|TGame::Load(1) Failed"},
    // The lying goods of a saved slot's map: the slot plays on without them.
    {"SlotMapGoodsCut",     "slot:132132111.Itm",           Harm::kCut,  -40, Play::kLoadSlot, 0, "Error Load Goods file \\Save\\Game\\132132111.Itm"},
    {"SlotMapGoodsFlipped", "slot:132132111.Itm",           Harm::kFlip,   0, Play::kLoadSlot, 0, "Error Load Goods file \\Save\\Game\\132132111.Itm"},
    // INI text cut short: what the file holds up to the cut is read, and the file is named.
    {"FileListCut",         "ini/GameInit/FileList.ini",    Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\Ini\\GameInit\\FileList.ini"},
    {"TrapsCut",            "ini/GameInit/Traps.ini",       Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\Save\\game\\Traps.ini"},
    {"TalkCut",             "script/map/town/Talk.txt",     Harm::kCut,    0, Play::kTalk,     0, "Error Load INI file \\script\\map\\town\\Talk.txt"},
    {"LayoutCut",           "ini/ui/title/NewGameBtn.ini",  Harm::kCut,    0, Play::kStart,    0, "Error Load INI file \\ini\\ui\\title\\NewGameBtn.ini"},
    {"MagicCut",            "ini/magic/icering.ini",        Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\ini\\magic\\icering.ini"},
    {"LevelCut",            "ini/level/level-hard.ini",     Harm::kCut,    0, Play::kLevelUp,  0, "Error Load INI file \\ini\\level\\level-hard.ini"},
    {"GoodsIniCut",         "ini/Goods/Dart.ini",           Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\ini\\Goods\\Dart.ini"},
    // Sprites and shadows are read whole when first drawn: a cut one fails there.
    {"SpriteCut",           "Gfx/Character/hero_stand.mpc", Harm::kCut,    0, Play::kNewGame,  0, "Error Load MPC file \\Gfx\\Character\\hero_stand.mpc"},
    {"SpriteFlipped",       "Gfx/Character/hero_stand.mpc", Harm::kFlip,   0, Play::kNewGame,  0, "the file \\Gfx\\Character\\hero_stand.mpc is not MPC file!"},
    {"ShadowCut",           "Gfx/Character/hero_stand.shd", Harm::kCut,    0, Play::kNewGame,  0, "Error Load SHD file \\Gfx\\Character\\hero_stand.shd"},
    {"SoundCut",            "sound/whoosh.wav",             Harm::kCut,    0, Play::kNewGame,  0, "Error Load WAV file \\sound\\whoosh.wav"},
    {"FontCut",             "font/HZK16.FNT",               Harm::kCut,    0, Play::kStart,    1, "HZK16.FNT Load fail !|Game engine init failed"},
    // Pictures, run-length images, music and movies fail without a word.
    {"PictureCut",          "Gfx/ui/title/title.bmp",       Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"Bm16Cut",             "Gfx/ui/Progress/Loading1.bm16", Harm::kCut,   0, Play::kNewGame,  0, nullptr},
    {"RpcCut",              "Gfx/ui/title/Button.rpc",      Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"MusicCut",            "music/title.mp3",              Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"MovieCut",            "Movies/WorkTeam.avi",          Harm::kCut,    0, Play::kMovie,    0, nullptr},
};
// clang-format on

// The frames each play runs, and its input.
int Frames(Play p) {
  switch (p) {
    case Play::kStart: return 60;
    case Play::kNewGame: return 260;
    case Play::kLoadSlot: return 160;
    case Play::kTalk: return 440;
    case Play::kLevelUp: return 1200;
    case Play::kMovie: return 120;
  }
  return 0;
}
std::string Input(Play p) {
  constexpr const char* kNewGame = "10 move 648 268\n12 button down left\n13 button up left\n";
  switch (p) {
    case Play::kStart: return "";
    case Play::kNewGame:
      // New Game; in the town the hero throws the dart of quick slot 5 towards the right.
      return "10 move 648 268\n12 button down left\n13 button up left\n"
             "150 move 600 300\n160 key down 5\n161 key up 5\n";
    case Play::kLoadSlot:
      return "10 move 648 324\n12 button down left\n13 button up left\n50 key down L\n51 key up L\n";
    case Play::kTalk:
      // A run north-east and a double click on the doctor: his talk opens at about frame 410.
      return std::string(kNewGame) +
             "130 move 780 30\n132 button down left\n133 button up left\n134 button down left\n135 button up left\n"
             "295 move 705 45\n297 button down left\n298 button up left\n299 button down left\n300 button up left\n";
    case Play::kLevelUp: {
      // Ctrl+2 picks the ice ring; down the road to the bandits by the south gate, casting it.
      std::string s = std::string(kNewGame) +
                      "250 key down Left_Ctrl\n252 key down 2\n254 key up 2\n256 key up Left_Ctrl\n"
                      "320 key down Keypad_2\n460 key up Keypad_2\n470 move 430 250\n";
      for (int f = 480; f < 1160; f += 40)
        s += std::to_string(f) + " button down right\n" + std::to_string(f + 2) + " button up right\n";
      return s;
    }
    case Play::kMovie: return "10 move 648 492\n12 button down left\n13 button up left\n";
  }
  return "";
}

std::string Damaged(std::string bytes, const Row& row) {
  if (row.harm == Harm::kCut) {
    const long size = static_cast<long>(bytes.size());
    const long keep = row.at == 0 ? size / 2 : row.at > 0 ? std::min(row.at, size) : std::max(0L, size + row.at);
    bytes.resize(static_cast<size_t>(keep));
  } else if (row.harm == Harm::kFlip && row.at >= 0 && static_cast<size_t>(row.at) < bytes.size()) {
    bytes[static_cast<size_t>(row.at)] = static_cast<char>(~bytes[static_cast<size_t>(row.at)]);
  }
  return bytes;
}

// Slot 1 as the save screen leaves it: the package of a game saved as it begins (the new game's
// files with their list), its description and its shot. The row's damage is done to its file of
// the package.
void MakeSlot(const TempDir& root, const Row& row) {
  const std::string slotFile = row.file && std::string(row.file).rfind("slot:", 0) == 0 ? row.file + 5 : "";
  std::vector<writers::PackFile> files;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root.path() + "/ini/GameInit")) {
    const std::string name = e.path().filename().string();
    if (name == "FileList.ini") continue;
    std::string bytes = root.ReadFile("ini/GameInit/" + name);
    if (name == slotFile) {
      if (row.harm == Harm::kRemove) continue;
      bytes = Damaged(bytes, row);
    }
    names.push_back(name);
    files.emplace_back(name, bytes);
  }
  std::sort(names.begin(), names.end());
  files.emplace_back("FileList.ini", writers::FileListIni(names));
  root.WriteFile("Save/s1/Save1.dat", writers::BuildPack(files));
  root.WriteFile("Save/s1/GameSave.ini", "[State]\r\nWriteTime=12:00:00 01/01/25\r\n\r\n");
  root.WriteFile("Save/Shot/S0.bmp", writers::Bm16File(467, 348, 0xFFFF, std::vector<uint16_t>(467 * 348, 0x4208)));
}

struct Outcome {
  RunResult run;
  std::string log;
  bool packageKept = true;
};

Outcome RunRow(const TempDir& sample, const Row& row) {
  TempDir root;
  fs::copy(sample.path(), root.path(), fs::copy_options::recursive);
  const bool inSlot = row.file && std::string(row.file).rfind("slot:", 0) == 0;
  if (row.file && !inSlot) {
    if (row.harm == Harm::kRemove)
      fs::remove(root.path() + "/" + row.file);
    else if (row.harm != Harm::kNone)
      root.WriteFile(row.file, Damaged(root.ReadFile(row.file), row));
  }
  if (row.play == Play::kLoadSlot) MakeSlot(root, row);
  const std::string package = row.play == Play::kLoadSlot ? root.ReadFile("Save/s1/Save1.dat") : "";
  root.WriteFile("input.txt", Input(row.play));
  Outcome o;
  o.run = RunProgram(GAME_BINARY, {"--root", root.path()},
                     {{"GAME_EXIT_AFTER", std::to_string(Frames(row.play))},
                      {"GAME_FIXED_TICK", "20"},
                      {"GAME_NULL", "audio"},
                      {"GAME_INPUT", root.path() + "/input.txt"}});
  o.log = root.ReadFile("debug.txt");
  if (row.play == Play::kLoadSlot) o.packageKept = root.ReadFile("Save/s1/Save1.dat") == package;
  return o;
}

TEST(DamagedTreeProgramTest, EveryKindOfFileDamagedEndsWellAndNamesTheFile) {
  const TempDir* sample = SampleTree();
  ASSERT_NE(sample, nullptr);
  // The rows side by side, a few at a time.
  const size_t n = std::size(kRows);
  std::vector<Outcome> outcomes(n);
  const size_t lanes = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 6);
  std::vector<std::thread> workers;
  std::atomic<size_t> next{0};
  for (size_t w = 0; w < lanes; ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < n;) outcomes[i] = RunRow(*sample, kRows[i]);
    });
  for (std::thread& t : workers) t.join();

  for (size_t i = 0; i < n; ++i) {
    const Row& row = kRows[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(o.run.exitCode, row.exitCode) << o.run.output;
    EXPECT_EQ(o.run.output.find("Sanitizer"), std::string::npos) << o.run.output;
    EXPECT_EQ(o.run.output.find("runtime error"), std::string::npos) << o.run.output;
    if (row.logged) {
      const std::string texts = row.logged;
      for (size_t at = 0; at <= texts.size();) {
        const size_t bar = std::min(texts.find('|', at), texts.size());
        EXPECT_NE(o.log.find(texts.substr(at, bar - at)), std::string::npos) << texts.substr(at, bar - at) << "\n"
                                                                             << o.log;
        at = bar + 1;
      }
    }
    if (row.harm == Harm::kNone) {
      // Nothing of the sample's own files fails.
      for (const char* failed : {"Cant't open", "FlyDrs::Load(", "Failed", "fail", "Error"}) {
        EXPECT_EQ(o.log.find(failed), std::string::npos) << failed << "\n" << o.log;
      }
    }
    if (row.play == Play::kLoadSlot) {
      EXPECT_TRUE(o.packageKept) << "slot 1's package changed";
      // A refused slot is refused before the world is cleared: no map was loaded.
      if (row.logged && std::string(row.logged).find("TGame::Load(1) Failed") != std::string::npos) {
        EXPECT_EQ(o.log.find("Map::Load("), std::string::npos) << o.log;
      }
    }
  }
}

}  // namespace
