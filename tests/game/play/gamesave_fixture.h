// The play tests' save fixture: the program started in process on a copy of the sample tree, a
// new game's working directory filled as its script's LoadGame(0) fills it, and the save screen's
// save as the player makes it, with the slot's three files and the running world to compare.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screens/messages/message.h"
#include "screens/system/saveload.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/script_writer.h"
#include "world/map/map.h"

namespace gamesave_fixture {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr char kSaveFailed[] = "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1\xA1\x49";  // 存檔失敗！
constexpr plat::LocalTime kMarch7{.year = 2003, .month = 3, .day = 7, .hour = 13, .minute = 5, .second = 9};

// A host directory's entry names, sorted.
inline std::vector<std::string> FilesOf(const std::string& hostDir) {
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
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    // A new game's working directory, as its script's LoadGame(0) fills it.
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
    ASSERT_NE(gc_Player.Npc(), nullptr);
    m_mapTime = g_GameLayers.options.mapTime();
  }
  void TearDown() override {
    // The options as the test found them, and what they set.
    m_options.Restore();
    TOption::SetMapSutar(TOption::MapSutar);
    TOption::SetShowPeopleBoard(TOption::ShowPeopleBoard);
    TOption::SetMusicVolume(TOption::MuiscVolume);
    if (g_GameLayers.options.setSkipTarget) g_GameLayers.options.setSkipTarget(0);
    if (m_mapTime >= 0 && g_GameLayers.options.setMapTime) g_GameLayers.options.setMapTime(m_mapTime);
    gc_Game.EndWideScreen();
    plat::ClearTestLocalTime();
    plat::ClearTestRefusePlace();
    sample_play::Stop();
    plat::ClearTestTick();
  }
  std::string Host(const std::string& rel) const { return m_root.path() + "/" + rel; }
  // The lines as the file t.txt of \script\common, run by the runner until it is idle (at most
  // 400 steps), each step a tick of the play object later.
  void RunLines(const std::vector<std::string>& lines) {
    writers::ScriptText text;
    for (const std::string& l : lines) text.Line(l);
    m_root.WriteFile("script/common/t.txt", text.Text());
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("t.txt");
    for (int i = 0; i < 400 && gc_ScriptRunner.IsBusy(); ++i) Step();
  }
  // The runner once, 31 ms after the last step, its update tick due.
  void Step() {
    plat::SetTestTick(m_tick += 31);
    gc_Game.Tick();
    gc_ScriptRunner.Run();
  }
  // Frames of play 31 ms apart, each ending as the engine ends it.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
  }
  // Saved into slot 1, played on, loaded back: the load's result.
  int SaveAndLoad() {
    gc_Game.Save(1);
    // Played on: whatever the load brings back was written by the save.
    gc_Game.Clear();
    return gc_Game.Load(1);
  }
  // The save screen's save of row 0 (slot 1), as the player makes it: 1 when the message line
  // does not say it failed.
  int ScreenSave() {
    gc_GuiMessage.Close();
    gc_GuiMessage.m_Label.m_szText[0] = 0;
    gc_GuiSaveLoad.m_sSelected = 0;
    gc_GuiSaveLoad.Save();
    const bool failed = gc_GuiMessage.IsOpen() && std::string(gc_GuiMessage.m_Label.m_szText) == kSaveFailed;
    gc_GuiMessage.Close();
    return failed ? 0 : 1;
  }
  // Slot 1 as the screen shows it: its package, its description and its shot, each as its size
  // and a hash of its bytes ("<none>" when missing), so that a difference prints short.
  std::vector<std::string> SlotFiles() const {
    std::vector<std::string> files;
    for (const char* f : {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"}) {
      const std::string bytes = m_root.Exists(f) ? m_root.ReadFile(f) : "";
      files.push_back(m_root.Exists(f)
                          ? std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes))
                          : std::string("<none>"));
    }
    return files;
  }
  // Slot 1's package, description and shot, byte for byte ("<none>" for one that is missing).
  std::vector<std::string> SlotBytes() const {
    std::vector<std::string> files;
    for (const char* f : {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"})
      files.push_back(m_root.Exists(f) ? m_root.ReadFile(f) : std::string("<none>"));
    return files;
  }
  // New Game as the title starts it: the play object's new game, then its script run until it is
  // idle (its LoadGame(0) fills the working directory).
  void NewGame() {
    gc_Game.NewGame();
    for (int i = 0; i < 400 && gc_ScriptRunner.IsBusy(); ++i) Step();
  }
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
  uint32_t m_tick = 1000;
  const sample_play::OptionRecord m_options{};
  int m_mapTime = -1;
};

}  // namespace gamesave_fixture
