// What may never cost a player a good save slot, on a copy of the sample tree with the program
// started in process: a new game whose listed initial files did not all come over whole is never
// saved over a good slot, while one whose initial files leave out what their owners do without
// saves (New Game, the save screen and the load screen as the player uses them); a leftover file
// beside a working file never fails a save, while a file of the game named like one is saved; a
// first save into an empty slot flushes the directories it makes, and a directory flush of a save
// that fails with an I/O error refuses it (one a file system cannot make at all does not); a load
// refused for a full disk says so and changes nothing; a slot lacking a file a new game has is
// named when it loads; a
// save the disk refused part way through its placements is finished at once when the disk takes
// it then, else at the next look at the slot, the row showing the old save until then; and a
// table over every file a new game and a slot's load read, harmed every way, short exactly where
// its reader says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/messagelist.h"
#include "engine/data/packbuild.h"
#include "engine/display/bm16.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "game/play/gamesave.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "screens/messages/message.h"
#include "screens/system/saveload.h"
#include "tests/game/play/gamesave_fixture.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

namespace {

namespace fs = std::filesystem;
using gamesave_fixture::FilesOf;
using testing_support::Cat;
using testing_support::TempDir;

class SlotSafetyTest : public gamesave_fixture::GameSaveTest {
 protected:
  void TearDown() override {
    plat::ClearTestDirFlushError();
    GameSaveTest::TearDown();
  }
  // The slot's three files are still the given ones, byte for byte (sizes printed when not).
  void ExpectSlot(const std::vector<std::string>& slot) const {
    const std::vector<std::string> now = SlotBytes();
    for (size_t i = 0; i < slot.size(); ++i)
      EXPECT_TRUE(now[i] == slot[i]) << "file " << i << ": " << now[i].size() << " bytes, was " << slot[i].size();
  }
  bool LogHas(const std::string& text) const { return DebugLogText().find(text) != std::string::npos; }
  // Slot 1 saved through the save screen on 7 March 2003: its three files.
  std::vector<std::string> SavedOnMarch7() {
    plat::SetTestLocalTime(gamesave_fixture::kMarch7);
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
    return SlotBytes();
  }
  // Another game to save over slot 1: the hero elsewhere on the map (another picture), 50 richer,
  // saved later, at the hour given on 8 April 2004. The money it then has.
  int32_t AnotherGame(int hour) {
    TNpc* hero = gc_Player.Npc();
    EXPECT_NE(hero, nullptr);
    if (hero) hero->JumpTo(hero->m_MapX + 3, hero->m_MapY + 2);
    Play(2);
    gc_Player.m_nMoney += 50;
    plat::SetTestLocalTime({.year = 2004, .month = 4, .day = 8, .hour = hour, .minute = 0, .second = 0});
    return gc_Player.m_nMoney;
  }
  // \Ini\GameInit's FileList.ini listing the files the directory holds now.
  void ListInitFiles() {
    std::vector<std::string> names = FilesOf(Host("ini/GameInit"));
    names.erase(std::remove(names.begin(), names.end(), "FileList.ini"), names.end());
    m_root.WriteFile("ini/GameInit/FileList.ini", writers::FileListIni(names));
  }
  // The load screen's load of row 0 (slot 1), as the player makes it: 1 when it went back to
  // the game.
  int ScreenLoad() {
    gc_GuiSaveLoad.m_sSelected = 0;
    gc_GuiSaveLoad.SetMode(0);
    gc_GuiSaveLoad.Open();
    gc_GuiSaveLoad.Load();
    const bool loaded = !gc_GuiSaveLoad.IsOpen() && GameState == GS_PLAY;
    gc_GuiSaveLoad.Close();
    gc_GuiMessage.Close();
    return loaded ? 1 : 0;
  }
  // Whether the preview shows the picture of the shot file, pixel for pixel.
  bool PreviewIs(const char* shot) const {
    TsBmp16 file;
    const TsBmp16& shown = gc_GuiSaveLoad.m_ImageDlg.m_Picture;
    return file.Open(shot) && shown.GetPixels() && shown.GetWidth() == file.GetWidth() &&
           shown.GetHeight() == file.GetHeight() &&
           std::equal(file.GetPixels(), file.GetPixels() + file.GetWidth() * file.GetHeight(), shown.GetPixels());
  }
};

// Each file of a new game cut by a full disk as New Game copies it: every copy is named, the
// game is not one that can be saved (the owners' files written anew from what they did not read
// fit the disk, and used to replace the slot), and the good slot keeps its three files; a load
// of the good slot through the load screen sets a whole game up again, which saves.
TEST_F(SlotSafetyTest, ANewGameSetUpShortIsNeverSavedOverAGoodSlot) {
  plat::SetTestLocalTime(gamesave_fixture::kMarch7);
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> good = SlotBytes();
  ASSERT_NE(good[2], "<none>");
  plat::SetTestLocalTime({.year = 2004, .month = 4, .day = 8, .hour = 10, .minute = 0, .second = 0});
  for (const char* file : {"player.ini", "magic.ini", "town.npc", "town.obj", "field.npc", "Traps.ini", "game.ini"}) {
    SCOPED_TRACE(file);
    const size_t size = m_root.ReadFile("ini/GameInit/" + std::string(file)).size();
    ASSERT_GT(size, 1u);
    ClearDebugLog();
    plat::SetTestDiskFull(file, size / 2);
    NewGame();
    plat::ClearTestDiskFull();
    EXPECT_TRUE(LogHas("Error Save file \\Save\\Game\\" + std::string(file))) << DebugLogText();
    EXPECT_TRUE(LogHas("The File \"" + std::string(file) + "\" read error!")) << DebugLogText();

    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 0);
    ExpectSlot(good);
    EXPECT_TRUE(LogHas("The File \"" + std::string(file) + "\" read error!")) << DebugLogText();
    EXPECT_TRUE(LogHas("TGame::Save(1) Failed"));
    // A second try is refused as well: nothing the save wrote made the game whole.
    EXPECT_EQ(ScreenSave(), 0);
    ExpectSlot(good);

    // The good slot, loaded through the load screen.
    gc_GuiSaveLoad.m_sSelected = 0;
    gc_GuiSaveLoad.Load();
    EXPECT_EQ(GameState, GS_PLAY);
    ASSERT_NE(gc_Player.Npc(), nullptr) << DebugLogText();
  }
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  // And a new game whose files copied whole saves.
  NewGame();
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
}

// What a write that never finished left beside a working file (FileList.ini's, a packed file's;
// a file, or a link out of the root) is never packed and never fails the save; the slot loads
// without it.
TEST_F(SlotSafetyTest, ALeftoverBesideAWorkingFileNeverFailsASave) {
  TempDir outside;
  outside.WriteFile("victim", "keep");
  struct Case {
    const char* name;
    const char* beside;
    bool link;
  };
  const Case cases[] = {
      {"FileList.ini's, a file", "FileList.ini.tmp", false},
      {"FileList.ini's, a link out of the root", "FileList.ini.tmp", true},
      {"player.ini's, a file", "player.ini.tmp", false},
      {"town.npc's, a link out of the root", "town.npc.tmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string beside = Host("Save/Game/" + std::string(c.beside));
    if (c.link)
      fs::create_symlink(outside.path() + "/victim", beside);
    else
      m_root.WriteFile("Save/Game/" + std::string(c.beside), "left over");
    gc_Player.m_nMoney += 1;
    const int32_t money = gc_Player.m_nMoney;
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
    EXPECT_EQ(outside.ReadFile("victim"), "keep");
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(1), 1) << DebugLogText();
    EXPECT_EQ(gc_Player.m_nMoney, money);
    const std::vector<std::string> work = FilesOf(Host("Save/Game"));
    EXPECT_TRUE(std::none_of(work.begin(), work.end(), [](const std::string& f) {
      return f.size() > 4 && f.compare(f.size() - 4, 4, ".tmp") == 0;
    })) << testing::PrintToString(work);
  }
}

// A first save into a slot whose directories do not exist yet: each directory made is flushed in
// its parent before anything goes into it; the three files are flushed beside their places, then
// the slot's mark goes in, then the three, then the mark goes; nothing of it stays.
TEST_F(SlotSafetyTest, AFirstSaveIntoAnEmptySlotFlushesTheDirectoriesItMakes) {
  fs::remove_all(Host("Save/s1"));
  fs::remove_all(Host("Save/Shot"));
  plat::SetTestFileTrace(true);
  const int saved = ScreenSave();
  std::vector<std::string> trace = plat::TakeTestFileTrace();
  plat::SetTestFileTrace(false);
  ASSERT_EQ(saved, 1) << DebugLogText();
  for (std::string& t : trace) t = plat::LowerAscii(t);
  auto at = [&](const std::string& line) {
    const auto i = std::find(trace.begin(), trace.end(), line);
    return i == trace.end() ? -1 : static_cast<int>(i - trace.begin());
  };
  const int mark = at("place save/s1/placing.mark");
  ASSERT_GE(mark, 0) << testing::PrintToString(trace);
  // Save/s1 and Save/Shot made: Save flushed twice before the first of the slot's files.
  const int firstBeside = at("flush save/s1/save1.dat.tmp");
  ASSERT_GE(firstBeside, 0);
  EXPECT_EQ(std::count(trace.begin(), trace.begin() + firstBeside, "flush dir save"), 2)
      << testing::PrintToString(trace);
  for (const char* f : {"save/s1/save1.dat.tmp", "save/s1/gamesave.ini.tmp", "save/shot/s0.bmp.tmp"}) {
    EXPECT_GE(at(std::string("flush ") + f), 0) << f;
    EXPECT_LT(at(std::string("flush ") + f), mark) << f;
  }
  EXPECT_GT(at("place save/s1/save1.dat"), mark);
  EXPECT_GT(at("place save/shot/s0.bmp"), at("place save/s1/gamesave.ini"));
  EXPECT_EQ(trace.back(), "flush dir save/s1") << "the mark's removal";
  EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
  EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
}

// A save over a good slot whose placement the disk refuses part way (an I/O error at the
// package, the description or the shot, each the first, a middle or the last to go in) says
// 存檔失敗！ and leaves the slot for its recovery: while the disk still refuses, the row shows the
// old save's stamp and picture, another save is refused, and the load screen refuses the slot
// with Message.ini's text and changes nothing; once it takes the files again, the load screen's next look finishes the slot,
// shows the new save's stamp and picture, and loads the new game, with nothing of the save's
// own left in the slot's directory or the shots'.
TEST_F(SlotSafetyTest, ASaveRefusedPartWayThroughItsPlacementsIsFinishedAtTheNextLook) {
  const char* kSlot[] = {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"};
  int hour = 10;
  for (const char* refused : {"Save1.dat", "GameSave.ini", "S0.bmp"}) {
    SCOPED_TRACE(refused);
    const std::vector<std::string> old = SavedOnMarch7();
    const std::string oldText = gc_GuiSaveLoad.m_szDesc[0];

    const int32_t money = AnotherGame(hour++);
    plat::SetTestRefusePlace(refused);
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 0);
    EXPECT_TRUE(LogHas("TGame::Save(1) Failed")) << DebugLogText();
    // The line names the file refused, not the slot's mark.
    const std::string file =
        refused == std::string("S0.bmp") ? "\\save\\shot\\S0.bmp" : "\\Save\\s1\\" + std::string(refused);
    EXPECT_TRUE(LogHas("Error Save file " + file + "\r\n")) << DebugLogText();
    EXPECT_FALSE(LogHas("Placing.mark")) << DebugLogText();
    // The new save, as far as it went: in place up to the refused file, beside it from there.
    auto savedSoFar = [&] {
      std::vector<std::string> files;
      for (const char* f : kSlot) {
        const std::string beside = std::string(f) + ".tmp";
        files.push_back(m_root.Exists(beside) ? m_root.ReadFile(beside) : m_root.ReadFile(f));
      }
      return files;
    };
    const std::vector<std::string> saved = savedSoFar();
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_NE(saved[i], old[i]) << kSlot[i];
    // Nor is the slot saved over while the disk refuses to finish it: another save's files
    // beside the slot's mark would be put in before they were all written.
    gc_Player.m_nMoney += 1;
    EXPECT_EQ(ScreenSave(), 0);
    gc_Player.m_nMoney -= 1;
    EXPECT_TRUE(savedSoFar() == saved);

    // The disk still refusing: the row as it was, the slot not loaded.
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, oldText.c_str());
    EXPECT_TRUE(m_root.ReadFile(kSlot[2]) == old[2]) << "the picture the row shows";
    gc_GuiSaveLoad.SetMode(0);
    gc_GuiSaveLoad.Open();
    gc_GuiMessage.Close();
    const gamesave_fixture::World before = Now();
    gc_GuiSaveLoad.Load();
    EXPECT_TRUE(gc_GuiSaveLoad.IsOpen());
    EXPECT_EQ(Now(), before);
    ASSERT_TRUE(gc_GuiMessage.IsOpen());
    EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, gc_MessageList.Get(3));
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, oldText.c_str());
    gc_GuiMessage.Close();

    // The disk willing again: the next look finishes the slot, and the new game loads.
    plat::ClearTestRefusePlace();
    gc_Player.m_nMoney = 0;
    gc_GuiSaveLoad.Load();
    EXPECT_FALSE(gc_GuiSaveLoad.IsOpen());
    EXPECT_TRUE(SlotBytes() == saved);
    EXPECT_NE(std::string(gc_GuiSaveLoad.m_Intro.m_szText), oldText);
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, gc_GuiSaveLoad.m_szDesc[0]);
    EXPECT_NE(std::string(gc_GuiSaveLoad.m_szDesc[0]).find(SaveWriteTime(plat::LocalNow(), gc_Player.Npc()->m_sLevel)),
              std::string::npos)
        << gc_GuiSaveLoad.m_szDesc[0];
    EXPECT_EQ(gc_Player.m_nMoney, money);
    EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
  }
}

// Each directory flush of a save over a good slot failing with an I/O error, in the order the
// save makes them: the save says 存檔失敗！ and names the file (or directory) whose flush
// failed. Up to the flush that makes the slot's mark durable the good slot keeps its three
// files byte for byte, with nothing left beside them; after a placement the save's own files are
// partly in, and the row shows the stamp and the picture of one save, the old one while the new
// shot waits beside its place. Either way the load screen's next look leaves the slot whole and
// loads the save its row then shows. A first save into an empty slot refused at the flush of a
// directory it made leaves the slot empty, and the next save goes through.
TEST_F(SlotSafetyTest, EveryDirectoryFlushOfASaveThatFailsRefusesIt) {
  struct Point {
    const char* named;  // the file or directory the failure names
    bool old;           // the good slot stands as it was
  };
  // clang-format off
  const Point kFlushes[] = {
      {"\\Save\\s1\\Save1.dat",    true},   // each file's name beside its place
      {"\\Save\\s1\\GameSave.ini", true},
      {"\\save\\shot\\S0.bmp",     true},
      {"\\Save\\s1\\Placing.mark", true},   // the mark, before the first placement
      {"\\Save\\s1\\Save1.dat",    false},  // each file in place
      {"\\Save\\s1\\GameSave.ini", false},
      {"\\save\\shot\\S0.bmp",     false},
      {"\\Save\\s1\\Save1.dat",    false},  // the placed files' directories, once each
      {"\\save\\shot\\S0.bmp",     false},
      {"\\Save\\s1\\Placing.mark", false},  // the mark removed
  };
  // clang-format on
  int hour = 10;
  for (size_t nth = 1; nth <= std::size(kFlushes); ++nth) {
    const Point& point = kFlushes[nth - 1];
    SCOPED_TRACE(std::to_string(nth) + ": " + point.named);
    const std::vector<std::string> good = SavedOnMarch7();
    const std::string oldText = gc_GuiSaveLoad.m_szDesc[0];
    const int32_t oldMoney = gc_Player.m_nMoney, money = AnotherGame(hour++);
    plat::SetTestFileTrace(true);
    plat::SetTestDirFlushError(EIO, static_cast<int>(nth));
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 0);
    plat::ClearTestDirFlushError();
    const std::vector<std::string> trace = plat::TakeTestFileTrace();
    plat::SetTestFileTrace(false);
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(), [](const std::string& t) { return t.rfind("flush dir ", 0) == 0; }),
        static_cast<long>(nth))
        << "the save stops at the flush that failed: " << testing::PrintToString(trace);
    EXPECT_TRUE(LogHas(std::string("Error Save file ") + point.named + "\r\n")) << DebugLogText();
    EXPECT_TRUE(LogHas("TGame::Save(1) Failed")) << DebugLogText();
    // The row's stamp and picture are one save's, the picture the one in place.
    const bool oldShown = gc_GuiSaveLoad.m_Intro.m_szText == oldText;
    EXPECT_EQ(m_root.ReadFile("Save/Shot/S0.bmp") == good[2], oldShown);
    EXPECT_TRUE(PreviewIs("\\save\\shot\\S0.bmp"));
    if (point.old) {
      EXPECT_TRUE(oldShown);
      ExpectSlot(good);
      EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
      EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
    }
    // The next look, the disk willing: the slot whole, and the save its row shows loads.
    gc_Player.m_nMoney = 0;
    plat::SetTestFileTrace(true);
    ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
    std::vector<std::string> again = plat::TakeTestFileTrace();
    plat::SetTestFileTrace(false);
    for (std::string& t : again) t = plat::LowerAscii(t);
    if (!point.old && nth < std::size(kFlushes)) {
      // The mark stayed: whichever flush failed, the next look brings the shot's directory to the
      // disk before the mark goes.
      EXPECT_NE(std::find(again.begin(), again.end(), "flush dir save/shot"), again.end())
          << testing::PrintToString(again);
    }
    EXPECT_EQ(gc_Player.m_nMoney, point.old ? oldMoney : money);
    EXPECT_EQ(gc_GuiSaveLoad.m_Intro.m_szText == oldText, point.old);
    EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
  }

  // A first save, into a slot without its directories: the flush of each one it makes.
  for (const char* made : {"\\Save\\s1", "\\Save\\Shot"}) {
    SCOPED_TRACE(made);
    fs::remove_all(Host("Save/s1"));
    fs::remove_all(Host("Save/Shot"));
    plat::SetTestDirFlushError(EIO, made == std::string("\\Save\\s1") ? 1 : 2);
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 0);
    plat::ClearTestDirFlushError();
    EXPECT_TRUE(LogHas(std::string("Error Save file ") + made + "\r\n")) << DebugLogText();
    EXPECT_EQ(SlotBytes(), (std::vector<std::string>(3, "<none>")));
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
  }
}

// A file system that cannot flush a directory at all (EINVAL, ENOTSUP at every flush) saves: a
// first save into a slot without its directories, and one over it, each loaded back.
TEST_F(SlotSafetyTest, ADirectoryThatCannotBeFlushedAtAllStillSaves) {
  int hour = 10;
  for (const int error : {EINVAL, ENOTSUP}) {
    SCOPED_TRACE(error);
    fs::remove_all(Host("Save/s1"));
    fs::remove_all(Host("Save/Shot"));
    plat::SetTestDirFlushError(error, 0);
    for (int save = 0; save < 2; ++save) {
      const int32_t money = AnotherGame(hour++);
      EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
      gc_Player.m_nMoney = 0;
      ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
      EXPECT_EQ(gc_Player.m_nMoney, money);
      EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    }
    plat::ClearTestDirFlushError();
  }
}

// The load screen's load of a good slot that the full disk refuses (its files cannot be unpacked
// whole) says so on the message line with Message.ini's text, keeps the screen open and the
// running game as it was; the same load with room goes through.
TEST_F(SlotSafetyTest, ALoadRefusedForAFullDiskSaysSoAndChangesNothing) {
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  gc_Player.m_nMoney += 40;
  const gamesave_fixture::World before = Now();
  const int state = GameState;
  gc_GuiSaveLoad.SetMode(0);
  gc_GuiSaveLoad.Open();
  ASSERT_TRUE(gc_GuiSaveLoad.IsOpen());
  gc_GuiMessage.Close();
  ClearDebugLog();
  plat::SetTestDiskFull("player.ini", 10);
  gc_GuiSaveLoad.Load();
  plat::ClearTestDiskFull();
  EXPECT_TRUE(LogHas("TGame::Load(1) Failed")) << DebugLogText();
  EXPECT_TRUE(gc_GuiSaveLoad.IsOpen());
  EXPECT_EQ(GameState, state);
  EXPECT_EQ(Now(), before);
  ASSERT_TRUE(gc_GuiMessage.IsOpen());
  ASSERT_NE(gc_MessageList.Get(3), nullptr);
  ASSERT_NE(gc_MessageList.Get(3)[0], 0);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, gc_MessageList.Get(3));
  gc_GuiMessage.Close();

  gc_GuiSaveLoad.Load();
  EXPECT_FALSE(gc_GuiSaveLoad.IsOpen());
  EXPECT_EQ(gc_Player.m_nMoney, before.money - 40);
}

// A slot that holds no file a new game has (the field's people, the traps) loads, and the file
// is named.
TEST_F(SlotSafetyTest, ASlotLackingANewGamesFileIsNamedWhenItLoads) {
  for (const char* file : {"field.npc", "Traps.ini"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::remove(Host("Save/Game/" + std::string(file))));
    ASSERT_EQ(gc_Game.Save(1), 1) << DebugLogText();
    ClearDebugLog();
    gc_Game.Clear();
    EXPECT_EQ(gc_Game.Load(1), 1) << DebugLogText();
    EXPECT_TRUE(LogHas("TGame::Load(1) lacks " + std::string(file))) << DebugLogText();
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  }
}

// What lies beside a slot's files is put in place only when it is a file and the slot's mark
// says the save got that far: a link there (which no save makes) is removed, never followed nor
// put in place, whatever the mark says; nothing of the save's own is left.
TEST_F(SlotSafetyTest, ALinkBesideASlotsFileIsNeverPutInPlace) {
  TempDir outside;
  outside.WriteFile("victim", "keep");
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> slot = SlotBytes();
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked" : "not marked");
    fs::create_symlink(outside.path() + "/victim", Host("Save/s1/Save1.dat.tmp"));
    fs::create_symlink(outside.path() + "/victim", Host("Save/Shot/S0.bmp.tmp"));
    if (marked) m_root.WriteFile("Save/s1/Placing.mark", "Save1.dat\r\n");
    gc_GuiSaveLoad.ReadDescription(0);
    ExpectSlot(slot);
    EXPECT_EQ(outside.ReadFile("victim"), "keep");
    EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
  }
}

// A new game whose \Ini\GameInit neither holds nor lists the player's partners, goods or magic (a
// game that starts without them): nothing is named, the save goes through and so does a second
// one later; the load screen loads the slot, with the file its owner wrote for the save, and the
// loaded game plays.
TEST_F(SlotSafetyTest, AFileANewGameNeitherListsNorHoldsIsItsOwnersToDoWithout) {
  const std::string list = m_root.ReadFile("ini/GameInit/FileList.ini");
  for (const char* file : {"partner.ini", "Goods.dat", "magic.ini"}) {
    SCOPED_TRACE(file);
    const std::string init = "ini/GameInit/" + std::string(file), bytes = m_root.ReadFile(init);
    ASSERT_TRUE(fs::remove(Host(init)));
    ListInitFiles();
    ClearDebugLog();
    NewGame();
    ASSERT_NE(gc_Player.Npc(), nullptr) << DebugLogText();
    EXPECT_FALSE(LogHas("read error")) << DebugLogText();
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
    Play(20);
    gc_Player.m_nMoney += 7;
    const int32_t money = gc_Player.m_nMoney;
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();

    gc_Player.m_nMoney = 0;
    ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
    EXPECT_EQ(gc_Player.m_nMoney, money);
    EXPECT_TRUE(m_root.Exists("Save/Game/" + std::string(file)));
    Play(20);
    EXPECT_EQ(GameState, GS_PLAY);
    ASSERT_NE(gc_Player.Npc(), nullptr);
    EXPECT_FALSE(LogHas("read error")) << DebugLogText();
    m_root.WriteFile(init, bytes);
    m_root.WriteFile("ini/GameInit/FileList.ini", list);
  }
}

// Each file a new game's FileList.ini lists that does not come over whole (missing, a dangling
// link, a directory, cut, or empty where it must hold something): the file is named, the save
// says 存檔失敗！, so does a second one, and the good slot keeps its three files byte for byte.
TEST_F(SlotSafetyTest, AListedFileThatDidNotComeOverWholeRefusesEverySave) {
  plat::SetTestLocalTime(gamesave_fixture::kMarch7);
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> good = SlotBytes();
  enum class Harm { kMissing, kDanglingLink, kDirectory, kCut, kEmpty };
  const std::pair<Harm, const char*> harms[] = {{Harm::kMissing, "missing"},
                                                {Harm::kDanglingLink, "a dangling link"},
                                                {Harm::kDirectory, "a directory"},
                                                {Harm::kCut, "cut"},
                                                {Harm::kEmpty, "empty"}};
  plat::SetTestLocalTime({.year = 2004, .month = 4, .day = 8, .hour = 10, .minute = 0, .second = 0});
  for (const char* file : {"player.ini", "magic.ini", "partner.ini", "Goods.dat", "town.npc", "town.obj", "field.npc",
                           "Traps.ini", "game.ini"})
    for (const auto& [harm, how] : harms) {
      // With no trap set the traps hold nothing.
      if (harm == Harm::kEmpty && std::string(file) == "Traps.ini") continue;
      SCOPED_TRACE(std::string(file) + " " + how);
      const std::string init = "ini/GameInit/" + std::string(file), bytes = m_root.ReadFile(init);
      ASSERT_GT(bytes.size(), 1u);
      fs::remove(Host(init));
      if (harm == Harm::kDanglingLink) fs::create_symlink(Host("nowhere"), Host(init));
      if (harm == Harm::kDirectory) fs::create_directory(Host(init));
      if (harm == Harm::kCut) m_root.WriteFile(init, bytes.substr(0, bytes.size() / 2));
      if (harm == Harm::kEmpty) m_root.WriteFile(init, "");
      ClearDebugLog();
      NewGame();
      EXPECT_TRUE(LogHas("The File \"" + std::string(file) + "\" read error!")) << DebugLogText();
      EXPECT_EQ(ScreenSave(), 0);
      EXPECT_TRUE(LogHas("TGame::Save(1) Failed")) << DebugLogText();
      EXPECT_EQ(ScreenSave(), 0);
      ExpectSlot(good);
      fs::remove_all(Host(init));
      m_root.WriteFile(init, bytes);
    }
  // Whole again: a new game saves.
  NewGame();
  EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
}

// A file of a new game whose name ends in ".tmp" is a file like the rest: the save packs it and
// the load screen's load brings it back.
TEST_F(SlotSafetyTest, ANewGamesFileNamedLikeALeftoverIsSavedAndLoadedBack) {
  m_root.WriteFile("ini/GameInit/notes.tmp", "the hero's notes");
  ListInitFiles();
  NewGame();
  ASSERT_EQ(m_root.ReadFile("Save/Game/notes.tmp"), "the hero's notes");
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  // Played on: the working directory loses it, as a load empties it.
  ASSERT_TRUE(fs::remove(Host("Save/Game/notes.tmp")));
  ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
  EXPECT_EQ(m_root.ReadFile("Save/Game/notes.tmp"), "the hero's notes");
}

// A save whose placement the disk refuses once (at the package, the description or the shot,
// the first, a middle or the last to go in) and takes at the recovery's try right after: the
// save went through, so the screen says nothing of a failure, the row shows the new stamp and
// picture, and the load screen loads the new game; nothing of the save's own is left.
TEST_F(SlotSafetyTest, APlacementRefusedOnceAndFinishedAtOnceIsASave) {
  int hour = 10;
  for (const char* refused : {"Save1.dat", "GameSave.ini", "S0.bmp"}) {
    SCOPED_TRACE(refused);
    const std::vector<std::string> old = SavedOnMarch7();
    const int32_t money = AnotherGame(hour++);
    plat::SetTestRefusePlace(refused, 1);
    ClearDebugLog();
    EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
    plat::ClearTestRefusePlace();
    EXPECT_FALSE(LogHas("TGame::Save(1) Failed")) << DebugLogText();
    const std::vector<std::string> saved = SlotBytes();
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_NE(saved[i], old[i]) << i;
    const std::string stamp = SaveWriteTime(plat::LocalNow(), gc_Player.Npc()->m_sLevel);
    EXPECT_NE(std::string(gc_GuiSaveLoad.m_szDesc[0]).find(stamp), std::string::npos) << gc_GuiSaveLoad.m_szDesc[0];
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, gc_GuiSaveLoad.m_szDesc[0]);
    EXPECT_TRUE(PreviewIs("\\save\\shot\\S0.bmp"));
    EXPECT_EQ(FilesOf(Host("Save/s1")), (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    EXPECT_EQ(FilesOf(Host("Save/Shot")), (std::vector<std::string>{"S0.bmp"}));
    gc_Player.m_nMoney = 0;
    ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
    EXPECT_EQ(gc_Player.m_nMoney, money);
  }
}

// A slot the disk will not finish (a placement refused at the package, the description, or the
// shot, whose new description is then in place already): the row shows the old save's stamp and
// picture after the refused save, and so does the save screen of the next start.
TEST_F(SlotSafetyTest, ASlotInDoubtShowsItsOldStampAndPictureAtAStartToo) {
  int hour = 10;
  for (const char* refused : {"Save1.dat", "GameSave.ini", "S0.bmp"}) {
    SCOPED_TRACE(refused);
    const std::string oldShot = SavedOnMarch7()[2], oldText = gc_GuiSaveLoad.m_szDesc[0];
    ASSERT_NE(oldText, "");
    AnotherGame(hour++);
    plat::SetTestRefusePlace(refused);
    EXPECT_EQ(ScreenSave(), 0);
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, oldText.c_str());
    EXPECT_TRUE(SlotBytes()[2] == oldShot);
    EXPECT_TRUE(PreviewIs("\\save\\shot\\S0.bmp")) << "the old picture, not the one drawn for the save";

    // The next start, the disk still refusing; the screen of a new process has no descriptions.
    sample_play::Stop();
    std::memset(gc_GuiSaveLoad.m_szDesc, 0, sizeof gc_GuiSaveLoad.m_szDesc);
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    EXPECT_STREQ(gc_GuiSaveLoad.m_szDesc[0], oldText.c_str());
    EXPECT_STREQ(gc_GuiSaveLoad.m_Intro.m_szText, oldText.c_str());
    EXPECT_TRUE(PreviewIs("\\save\\shot\\S0.bmp"));
    EXPECT_TRUE(m_root.Exists("Save/s1/Placing.mark"));

    // The disk willing again: the next look finishes the slot.
    plat::ClearTestRefusePlace();
    gc_GuiSaveLoad.ShowRowAgain(0);
    EXPECT_FALSE(m_root.Exists("Save/s1/Placing.mark"));
    EXPECT_STRNE(gc_GuiSaveLoad.m_szDesc[0], oldText.c_str());
    gc_Game.Clear();
    ASSERT_EQ(gc_Game.Load(0), 1) << DebugLogText();
  }
}

// What a table case does to a file.
enum class Harm { kMissing, kDanglingLink, kDirectory, kEmpty, kCutByOne, kHalf };
constexpr std::pair<Harm, const char*> kHarms[] = {
    {Harm::kMissing, "missing"}, {Harm::kDanglingLink, "a dangling link"}, {Harm::kDirectory, "a directory"},
    {Harm::kEmpty, "empty"},     {Harm::kCutByOne, "cut by one byte"},     {Harm::kHalf, "half"}};

// The file at the host path, whose whole bytes are given, harmed so.
void HarmFile(const std::string& host, const std::string& bytes, Harm harm) {
  fs::remove_all(host);
  if (harm == Harm::kDanglingLink) fs::create_symlink(Cat(host, ".nowhere"), host);
  if (harm == Harm::kDirectory) fs::create_directory(host);
  const size_t keep = harm == Harm::kCutByOne ? bytes.size() - 1 : harm == Harm::kHalf ? bytes.size() / 2 : 0;
  if (harm == Harm::kEmpty || harm == Harm::kCutByOne || harm == Harm::kHalf)
    std::ofstream(host, std::ios::binary) << bytes.substr(0, keep);
}

// Whether a saved game's file harmed so reads short, as the game's table has it: a file that is
// not there is its owner's to do without, but for game.ini and player.ini (and every file a new
// game's FileList.ini lists); anything else is short, but for what its reader reads leniently by
// design: the traps may be empty (no trap set), the duel's attack file is read only when a duel
// asks for it, and INI text cut at a line's end reads as a whole shorter file.
bool ReadsShort(const std::string& name, const std::string& bytes, Harm harm, bool listed) {
  const std::string lower = plat::LowerAscii(name);
  if (harm == Harm::kMissing) return listed || lower == "game.ini" || lower == "player.ini";
  if (harm == Harm::kDanglingLink || harm == Harm::kDirectory) return true;
  if (lower == "knightattack.ini") return false;
  if (harm == Harm::kEmpty) return lower != "traps.ini";
  const bool text = bytes.compare(0, 4, "LZPK") != 0 && lower.find(".itm") == std::string::npos &&
                    lower != "goods.dat" && lower.find(".sen") == std::string::npos;
  return !(harm == Harm::kHalf && text && bytes[bytes.size() / 2 - 1] == '\n');
}

// Every file of a new game's \Ini\GameInit, listed in its FileList.ini and with the list missing
// (the whole directory copied), missing, a dangling link, a directory, empty, cut by one byte or
// half: where the table says it reads short, every save says 存檔失敗！ and the good slot keeps its
// three files byte for byte; elsewhere the game plays and saves.
TEST_F(SlotSafetyTest, EveryFileOfANewGameIsShortExactlyWhereItsReaderSaysSo) {
  plat::SetTestLocalTime(gamesave_fixture::kMarch7);
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> good = SlotBytes();
  const char* kSlot[] = {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"};
  const std::string list = m_root.ReadFile("ini/GameInit/FileList.ini");
  std::vector<std::string> files = FilesOf(Host("ini/GameInit"));
  files.erase(std::remove(files.begin(), files.end(), "FileList.ini"), files.end());
  ASSERT_GE(files.size(), 12u);
  plat::SetTestLocalTime({.year = 2004, .month = 4, .day = 8, .hour = 10, .minute = 0, .second = 0});
  for (bool listed : {true, false})
    for (const std::string& file : files)
      for (const auto& [harm, how] : kHarms) {
        SCOPED_TRACE(Cat(file, " ", how, listed ? ", listed" : ", with no FileList.ini"));
        const std::string init = Cat("ini/GameInit/", file), bytes = m_root.ReadFile(init);
        ASSERT_GT(bytes.size(), 1u);
        if (!listed) fs::remove(Host("ini/GameInit/FileList.ini"));
        HarmFile(Host(init), bytes, harm);
        ClearDebugLog();
        NewGame();
        if (ReadsShort(file, bytes, harm, listed)) {
          EXPECT_EQ(ScreenSave(), 0) << DebugLogText();
          EXPECT_TRUE(LogHas("TGame::Save(1) Failed")) << DebugLogText();
          EXPECT_EQ(ScreenSave(), 0);
          ExpectSlot(good);
        } else {
          Play(2);
          EXPECT_EQ(GameState, GS_PLAY);
          EXPECT_NE(gc_Player.Npc(), nullptr) << DebugLogText();
          EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
          for (size_t i = 0; i < good.size(); ++i) m_root.WriteFile(kSlot[i], good[i]);
        }
        fs::remove_all(Host(init));
        m_root.WriteFile(init, bytes);
        m_root.WriteFile("ini/GameInit/FileList.ini", list);
      }
}

// The town's map file missing, a dangling link, a directory, empty, cut by one byte (its last
// object record) or half: the new game is short, and every save says 存檔失敗！ with the good slot
// kept byte for byte; put back, a new game saves.
TEST_F(SlotSafetyTest, ANewGameWhoseMapDidNotLoadWholeIsShort) {
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::vector<std::string> good = SlotBytes();
  const std::string map = Cat("Map/", Map.GetName()), bytes = m_root.ReadFile(map);
  ASSERT_GT(bytes.size(), 100u);
  for (const auto& [harm, how] : kHarms) {
    SCOPED_TRACE(how);
    HarmFile(Host(map), bytes, harm);
    ClearDebugLog();
    NewGame();
    EXPECT_EQ(ScreenSave(), 0) << DebugLogText();
    EXPECT_TRUE(LogHas("did not load whole")) << DebugLogText();
    ExpectSlot(good);
    fs::remove_all(Host(map));
    m_root.WriteFile(map, bytes);
  }
  NewGame();
  EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
}

// What a save never writes back of the town's map (its picture, layers, depth records and
// little-map picture) missing or half: logged, and the new game plays and saves.
TEST_F(SlotSafetyTest, AMapCompanionASaveNeverWritesBackIsLoggedAndTheGameSaves) {
  const std::string map = plat::LowerAscii(Map.GetName()), base = map.substr(0, map.find('.'));
  std::vector<std::string> companions;
  for (const std::string& f : FilesOf(Host("Map")))
    if (plat::LowerAscii(f).rfind(base, 0) == 0 && plat::LowerAscii(f) != map) companions.push_back(f);
  ASSERT_GE(companions.size(), 4u) << testing::PrintToString(companions);
  for (const std::string& file : companions)
    for (Harm harm : {Harm::kMissing, Harm::kHalf}) {
      SCOPED_TRACE(Cat(file, harm == Harm::kMissing ? " missing" : " half"));
      const std::string bytes = m_root.ReadFile(Cat("Map/", file));
      HarmFile(Host(Cat("Map/", file)), bytes, harm);
      NewGame();
      Play(2);
      EXPECT_NE(gc_Player.Npc(), nullptr);
      EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
      m_root.WriteFile(Cat("Map/", file), bytes);
    }
}

// Each file of a good slot's package missing, empty, cut by one byte or half: where the table
// says it reads short, the load screen refuses the slot before the running game is touched;
// elsewhere the slot loads, plays and saves.
TEST_F(SlotSafetyTest, EveryFileOfASlotIsRefusedAtItsLoadExactlyWhereItsReaderSaysSo) {
  ASSERT_EQ(ScreenSave(), 1) << DebugLogText();
  const std::string pack = m_root.ReadFile("Save/s1/Save1.dat");
  // The slot's files, as the save packed them (a slot loaded below replaces the working ones).
  fs::copy(Host("Save/Game"), Host("Save/Good"));
  std::vector<std::string> files = FilesOf(Host("Save/Good"));
  for (const char* kind : {".itm", ".sen", ".npc", ".obj", "goods.dat", "memo.txt", "proj.ini", "kinghtrecord.ini"})
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) {
      return plat::LowerAscii(f).find(kind) != std::string::npos;
    })) << kind;
  ASSERT_GE(files.size(), 12u);
  for (const std::string& file : files)
    for (const auto& [harm, how] : kHarms) {
      if (harm == Harm::kDanglingLink || harm == Harm::kDirectory) continue;
      SCOPED_TRACE(Cat(file, " ", how));
      // The slot's package made again of its files, one of them harmed.
      fs::remove_all(Host("Save/Harmed"));
      fs::copy(Host("Save/Good"), Host("Save/Harmed"));
      const std::string bytes = m_root.ReadFile(Cat("Save/Harmed/", file));
      ASSERT_GT(bytes.size(), 1u);
      HarmFile(Host(Cat("Save/Harmed/", file)), bytes, harm);
      ASSERT_EQ(BuildPackFile("\\Save\\Harmed", "\\Save\\s1\\Save1.dat"), 1);
      gc_Player.m_nMoney += 1;
      const gamesave_fixture::World before = Now();
      ClearDebugLog();
      if (ReadsShort(file, bytes, harm, false)) {
        EXPECT_EQ(ScreenLoad(), 0) << DebugLogText();
        EXPECT_TRUE(LogHas("TGame::Load(1) Failed")) << DebugLogText();
        EXPECT_EQ(Now(), before);
      } else {
        ASSERT_EQ(ScreenLoad(), 1) << DebugLogText();
        Play(2);
        EXPECT_NE(gc_Player.Npc(), nullptr);
        EXPECT_EQ(ScreenSave(), 1) << DebugLogText();
      }
      m_root.WriteFile("Save/s1/Save1.dat", pack);
    }
  fs::remove_all(Host("Save/Harmed"));
  fs::remove_all(Host("Save/Good"));
}

}  // namespace
