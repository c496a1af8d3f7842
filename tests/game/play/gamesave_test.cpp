// Saving and loading on a copy of the sample tree, the program started in process: a new game's
// working directory from \Ini\GameInit, a save into a slot and the game loaded back from it; the
// slots and packages that a load refuses, and a save whose build fails. And the copy of changed
// files between two directories.
#include "game/play/gamesave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/scriptvars.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screens/hud/timer.h"
#include "screens/messages/memo.h"
#include "screens/system/saveload.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"
#include "world/map/map.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

constexpr plat::LocalTime kMarch7{.year = 2003, .month = 3, .day = 7, .hour = 13, .minute = 5, .second = 9};

std::vector<std::string> FilesOf(const std::string& hostDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(hostDir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What of the running game a bad load must leave as it was.
struct World {
  std::string map;
  int x = 0, y = 0;
  int32_t money = 0;
  int people = 0;
  std::vector<std::string> work;  // the working directory's files

  bool operator==(const World&) const = default;
};

class GameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    fs::copy(sample->path(), m_root.path(), fs::copy_options::recursive);
    ClearDebugLog();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    // A new game's working directory, as its script's LoadGame(0) fills it.
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
    ASSERT_NE(gc_Player.Npc(), nullptr);
  }
  void TearDown() override {
    plat::ClearTestLocalTime();
    sample_play::Stop();
    plat::ClearTestTick();
  }
  std::string Host(const std::string& rel) const { return m_root.path() + "/" + rel; }
  World Now() const {
    World w;
    w.map = Map.GetName();
    if (const TNpc* n = gc_Player.Npc()) {
      w.x = n->m_MapX;
      w.y = n->m_MapY;
    }
    w.money = gc_Player.m_nMoney;
    for (int i = 1; i < TNpc::kCount; ++i) w.people += g_Npc[i].IsLive() ? 1 : 0;
    w.work = FilesOf(Host("Save/Game"));
    return w;
  }

  TempDir m_root;
};

TEST_F(GameSaveTest, ASavedGameComesBackAsItsOwnersKeepIt) {
  TNpc* hero = gc_Player.Npc();
  const std::string town = Map.GetName();
  EXPECT_EQ(town, "town.map");
  const int people = Now().people;
  ASSERT_GT(people, 1);
  EXPECT_FALSE(fs::exists(Host("Save/Game/FileList.ini")));

  // The game as it was played.
  gc_Player.SetPos(hero->m_MapX + 2, hero->m_MapY + 4);
  const std::pair<int, int> centred{Map.GetCameraX(), Map.GetCameraY()};
  // Following him while he walked leaves the view off the tile grid.
  Map.MoveCamera(7, 5);
  const std::pair<int, int> followed{Map.GetCameraX(), Map.GetCameraY()};
  ASSERT_NE(followed, centred);
  gc_Player.m_nMoney = 4321;
  gc_Player.m_sNpcIdx = 3;
  hero->m_sLevel = 12;
  hero->m_Attack[0].wInterval = 1700;
  SetScriptVar("Chapter", 4);
  gc_GuiMemo.ClearMemo();
  gc_GuiMemo.AddMemo("\xA8\xA3\xA7\xF8\xAA\xF8");  // 見村長
  gc_Timer.Start(90, "late.txt");
  TOption::SetFadeLum(12);
  // A fireball on its way: the flying objects' file keeps where it is, not its pictures.
  ASSERT_EQ(gc_FlySet.Launch("fireball.ini", 1, hero->m_sIndex, 0, 0, 0), 1) << DebugLogText();
  std::vector<std::pair<int, int>> flights;
  for (int i = 1; i < TFlySet::kCount; ++i)
    if (gc_FlySet.Obj(i).IsLive()) flights.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
  ASSERT_FALSE(flights.empty());
  const World saved = Now();

  plat::SetTestLocalTime(kMarch7);
  // A stray file in the slot, and an earlier save: the slot ends with exactly its two files.
  m_root.WriteFile("Save/s1/old.txt", "x");
  gc_Game.Save(1);
  gc_Game.Save(1);
  EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
  EXPECT_EQ(m_root.ReadFile("Save/s1/GameSave.ini"),
            "[State]\r\nWriteTime=13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12\r\n\r\n");  // 等級
  // The save and load screen's row 0 shows it under the sample's label.
  ASSERT_EQ(gc_GuiSaveLoad.ReadDescription(0), 1);
  EXPECT_STREQ(gc_GuiSaveLoad.m_szDesc[0],
               "\xAC\xF6\xBF\xFD" "0\n13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12");  // 紀錄0, 等級

  // Played on, then loaded.
  gc_Player.SetPos(hero->m_MapX + 5, hero->m_MapY);
  gc_Player.m_nMoney = 1;
  SetScriptVar("Chapter", 9);
  gc_GuiMemo.ClearMemo();
  gc_Timer.Stop();
  ASSERT_EQ(gc_Game.Load(1), 1) << DebugLogText();

  World loaded = Now();
  EXPECT_EQ(loaded.map, saved.map);
  EXPECT_EQ(loaded.x, saved.x);
  EXPECT_EQ(loaded.y, saved.y);
  EXPECT_EQ(loaded.money, 4321);
  // The game keeps no view: the load centres it on the hero's tile, on the 32 x 16 grid, where
  // SetPos put it before the save, not where following him had left it.
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), centred);
  EXPECT_EQ(loaded.people, people);
  int chapter = 0;
  GetScriptVar("Chapter", &chapter);
  EXPECT_EQ(chapter, 4);
  ASSERT_EQ(gc_GuiMemo.m_Memo.m_Lines.Count(), 1);
  EXPECT_EQ(gc_Timer.m_nSeconds, 90);
  // As the owners keep them: a fully bright game, the attack speed in steps of 500 ms, the
  // player's pointed-at character forgotten.
  EXPECT_EQ(TOption::FadeLum, 31);
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_Player.Npc()->m_sLevel, 12);
  EXPECT_EQ(gc_Player.Npc()->m_wAttackSpeed, 1500);
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  std::vector<std::pair<int, int>> flown;
  for (int i = 1; i < TFlySet::kCount; ++i)
    if (gc_FlySet.Obj(i).IsLive()) flown.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
  EXPECT_EQ(flown, flights);
  EXPECT_FALSE(fs::exists(Host("Save/Load")));
}

// The window's close empties the working directory; a load in the next run brings the game back.
TEST_F(GameSaveTest, AGameSavedBeforeTheWindowClosedLoadsInTheNextRun) {
  TNpc* hero = gc_Player.Npc();
  gc_Player.SetPos(hero->m_MapX + 3, hero->m_MapY + 2);
  gc_Player.m_nMoney = 999;
  const int people = gc_NpcSet.CountSaved();
  gc_Game.Save(4);
  const World saved = Now();
  RemoveDataDir("\\Save\\Game");
  sample_play::Stop();
  ASSERT_FALSE(fs::exists(Host("Save/Game")));

  ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
  ASSERT_EQ(gc_Game.Load(4), 1) << DebugLogText();
  const World loaded = Now();
  EXPECT_EQ(loaded.map, saved.map);
  EXPECT_EQ(loaded.x, saved.x);
  EXPECT_EQ(loaded.y, saved.y);
  EXPECT_EQ(loaded.money, 999);
  EXPECT_EQ(gc_NpcSet.CountSaved(), people);
  EXPECT_EQ(loaded.work, saved.work);
}

TEST_F(GameSaveTest, ARefusedSlotOrABadPackageChangesNothing) {
  gc_Game.Save(2);
  ASSERT_TRUE(fs::exists(Host("Save/s2/Save2.dat")));
  const std::string good = m_root.ReadFile("Save/s2/Save2.dat");
  gc_Player.m_nMoney = 77;
  const World before = Now();

  struct Case {
    const char* name;
    int slot;
    std::string package;  // written as the slot's Save<n>.dat; empty: none
  };
  writers::IniText noState;
  noState.Section("Init").Key("Name", "x");
  const Case cases[] = {
      {"slot -1", -1, ""},
      {"slot 9", 9, ""},
      {"no package", 3, ""},
      {"not a package", 4, "not a package at all"},
      {"cut short", 5, good.substr(0, good.size() / 2)},
      {"without game.ini", 6,
       writers::BuildPack({{"FileList.ini", writers::FileListIni({"player.ini"})}, {"player.ini", noState.Text()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.package.empty())
      m_root.WriteFile("Save/s" + std::to_string(c.slot) + "/Save" + std::to_string(c.slot) + ".dat", c.package);
    EXPECT_EQ(gc_Game.Load(c.slot), 0);
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(fs::exists(Host("Save/Load")));
  }
  // Slots outside 1 to 8 save nothing.
  gc_Game.Save(0);
  gc_Game.Save(9);
  gc_Game.Save(-1);
  for (const char* dir : {"Save/s0", "Save/s9", "Save/s-1"}) EXPECT_FALSE(fs::exists(Host(dir))) << dir;
}

// A character file named by [State] that would leave the working directory is not read.
TEST_F(GameSaveTest, AStateNameOutsideTheWorkingDirectoryIsRefused) {
  // The same people beside the working directory, where "..\x" would find them.
  fs::copy_file(Host("ini/GameInit/town.npc"), Host("Save/x"));
  writers::IniText state;
  state.Section("State").Key("Map", "town.map").Key("Npc", "..\\x").Key("Obj", "town.obj");
  m_root.WriteFile("Save/Game/game.ini", state.Text());
  ClearDebugLog();
  EXPECT_EQ(gc_Game.LoadState("\\save\\game\\game.ini"), 1);
  EXPECT_NE(DebugLogText().find("TNpcSet::Load(..\\x) Failed"), std::string::npos) << DebugLogText();
  EXPECT_EQ(gc_NpcSet.CountSaved(), 0);
  // Nor written there.
  gc_Game.SaveState("\\save\\game\\game.ini");
  EXPECT_EQ(m_root.ReadFile("Save/x"), m_root.ReadFile("ini/GameInit/town.npc"));
}

TEST_F(GameSaveTest, AFailedBuildKeepsTheSlotsLastSave) {
  plat::SetTestLocalTime(kMarch7);
  gc_Game.Save(1);
  const std::string package = m_root.ReadFile("Save/s1/Save1.dat"), about = m_root.ReadFile("Save/s1/GameSave.ini");
  ASSERT_FALSE(package.empty());
  // A file of the working directory that cannot be read fails the build.
  fs::create_symlink(Host("nowhere"), Host("Save/Game/broken.dat"));
  ClearDebugLog();
  gc_Game.Save(1);
  EXPECT_NE(DebugLogText().find("TGame::Save(1) Failed"), std::string::npos) << DebugLogText();
  EXPECT_EQ(m_root.ReadFile("Save/s1/Save1.dat"), package);
  EXPECT_EQ(m_root.ReadFile("Save/s1/GameSave.ini"), about);
  EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
}

TEST_F(GameSaveTest, ANewGameWithoutAFileListCopiesTheWholeDirectory) {
  fs::remove(Host("ini/GameInit/FileList.ini"));
  m_root.WriteFile("ini/GameInit/extra.txt", "kept");
  gc_Game.Clear();
  ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  std::vector<std::string> init = FilesOf(Host("ini/GameInit"));
  std::vector<std::string> work = FilesOf(Host("Save/Game"));
  for (const std::string& f : init) EXPECT_TRUE(std::find(work.begin(), work.end(), f) != work.end()) << f;
  EXPECT_EQ(m_root.ReadFile("Save/Game/extra.txt"), "kept");
  EXPECT_EQ(Map.GetName(), std::string("town.map"));
}

// ---- Copying changed files ------------------------------------------------------------------

class CopyChangedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRootPath(m_root.path() + "\\game"); }
  void TearDown() override { plat::SetRootDir(""); }
  int64_t Time(const std::string& rel) const {
    int64_t t = 0;
    return plat::FileTime(GetRootPath() + "\\" + rel, &t) ? t : -1;
  }
  void Stamp(const std::string& rel, int64_t t) const { ASSERT_TRUE(plat::SetFileTime(GetRootPath() + "\\" + rel, t)); }

  TempDir m_root;
};

TEST_F(CopyChangedFilesTest, CopiesWhatIsMissingOrStampedOtherwise) {
  const int64_t t0 = 1000000000000000000, later = t0 + 5000000000;
  struct Case {
    const char* name;
    const char* target;  // the target's bytes; null: no target file
    int64_t targetTime;
    const char* after;  // the target's bytes afterwards
  };
  const Case cases[] = {
      {"missing", nullptr, 0, "new"},
      {"same time", "old", t0, "old"},
      {"newer target", "old", later, "new"},
      {"older target", "old", t0 - 1, "new"},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    m_root.WriteFile("src/" + name, "new");
    Stamp("src\\" + name, t0);
    if (cases[i].target) {
      m_root.WriteFile("dst/" + name, cases[i].target);
      Stamp("dst\\" + name, cases[i].targetTime);
    }
  }
  m_root.WriteFile("src/sub/inner.txt", "inner");
  CopyChangedFiles((GetRootPath() + "\\src\\").c_str(), (GetRootPath() + "\\dst\\").c_str());
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string name = "f" + std::to_string(i) + ".txt";
    EXPECT_EQ(m_root.ReadFile("dst/" + name), cases[i].after);
    // A copy carries its source's time, so the next pass passes it over.
    if (std::string(cases[i].after) == "new") {
      EXPECT_EQ(Time("dst\\" + name), t0);
    }
  }
  EXPECT_FALSE(m_root.Exists("dst/sub"));
}

TEST_F(CopyChangedFilesTest, ANewGamesDirectoryIntoTheWorkingOne) {
  m_root.WriteFile("ini/GameInit/player.ini", "[Init]\r\n");
  m_root.WriteFile("Save/s2/game.ini", "[State]\r\n");
  TSaveDirs(0);
  EXPECT_EQ(m_root.ReadFile("Save/game/player.ini"), "[Init]\r\n");
  TSaveDirs(2);
  EXPECT_EQ(m_root.ReadFile("Save/game/game.ini"), "[State]\r\n");
}

TEST(SaveWriteTimeTest, TheTimeTheDateAndTheLevel) {
  plat::LocalTime t = kMarch7;
  EXPECT_EQ(SaveWriteTime(t, 12), "13:05:09 03/07/03 \xB5\xA5\xAF\xC5:12");  // 等級
  t = {.year = 2010, .month = 12, .day = 31, .hour = 0, .minute = 0, .second = 0};
  EXPECT_EQ(SaveWriteTime(t, 1), "00:00:00 12/31/10 \xB5\xA5\xAF\xC5:1");
}

}  // namespace
