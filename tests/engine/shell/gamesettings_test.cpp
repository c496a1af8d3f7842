// Game.ini and its clamps, the directory table of GamePath.ini and the texts of Message.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/datafile.h"
#include "engine/display/ddraw.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/messagelist.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "engine/shell/startup.h"
#include "tests/engine/data_root.h"
#include "tests/engine/game_layers.h"
#include "tests/support/log_has.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"

namespace {

using testing_support::LogHas;

// These tests work on engine-wide state, so each one starts from and leaves behind the same
// values: windowed at 800 by 600, memory mode 1, smooth display 0, MP3 0, LockFrame 1.
class GameIniTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    SetScreenMode(0, 800, 600);
    SetMemoryMode(1);
    SetSmoothDisplay(0);
    TOption::MP3 = 0;
    // Not the 0 that a Game.ini without the key gives, so a test can tell a load that set the
    // option from one that left it.
    TOption::LockFrame = 1;
    // Last, so that a test compares only what is logged after the setup.
    ClearDebugLog();
  }
  void TearDown() override {
    SetScreenMode(0, 800, 600);
    SetMemoryMode(1);
    SetSmoothDisplay(0);
    TOption::MP3 = 0;
    TOption::LockFrame = 1;
    DataRootTest::TearDown();
  }
};

TEST_F(GameIniTest, ClampsAndCounts) {
  // One key is written per row and the three results are checked together, so a row also shows
  // that the other two settings fell to their defaults.
  struct Case {
    const char* section;
    const char* key;
    long value;
    int fullScreen, memoryMode, extraPackages;
  };
  // ScreenMode and MemoryMode are clamped to 0..1: 5 gives 1 and -3 gives 0. Num counts the main
  // package too, so 3 gives 2 extra and 15 gives 14. Outside that range it is not clamped but
  // dropped: 16 and -2 both give 0 extra.
  const Case cases[] = {
      {"Init", "ScreenMode", 5, 1, 1, 0},   {"Init", "ScreenMode", -3, 0, 1, 0},
      {"Init", "ScreenMode", 0, 0, 1, 0},   {"Init", "ScreenMode", 1, 1, 1, 0},
      {"Init", "MemoryMode", -1, 1, 0, 0},  {"Init", "MemoryMode", 0, 1, 0, 0},
      {"Init", "MemoryMode", 9, 1, 1, 0},   {"Package", "Num", 1, 1, 1, 0},
      {"Package", "Num", 3, 1, 1, 2},       {"Package", "Num", 15, 1, 1, 14},
      {"Package", "Num", 16, 1, 1, 0},      {"Package", "Num", -2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    // Each row starts from an empty package set and from windowed mode, so the full screen that
    // most rows expect has to come from the load and not from the row before.
    gc_PackSet.Reset();
    SetScreenMode(0, 800, 600);
    SetMemoryMode(1);
    writers::IniText ini;
    ini.Section(c.section).Key(c.key, c.value);
    Write("Game.ini", ini.Text());
    LoadGameIni();
    // The keys that are missing take their defaults: full screen, memory mode 1.
    EXPECT_EQ(DirectDraw::IsFullScreen(), c.fullScreen);
    EXPECT_EQ(GetMemoryMode(), c.memoryMode);
    EXPECT_EQ(gc_PackSet.GetPackageCount(), c.extraPackages);
    // Slot 0 is set even by a file without a [Package] section; without Game.ini it stays at -1.
    EXPECT_EQ(gc_PackSet.GetSlot(), 0);
  }
}

TEST_F(GameIniTest, EachKeyIsApplied) {
  writers::IniText ini;
  // 0x103 is wider than a byte and comes back as 3, its low byte. LockFrame is left out on
  // purpose, so that its default shows.
  ini.Section("Init").Key("MP3", 1).Key("GodMode", 2).Key("SmoothDisplay", 0x103).Key("ScreenMode", 0);
  Write("Game.ini", ini.Text());
  // Static, so that the lambda can reach it without a capture and still be stored as a plain hook.
  static uint32_t s_developerSwitch;
  s_developerSwitch = 0;
  g_GameLayers.game.setDeveloperSwitch = [](uint32_t on) { s_developerSwitch = on; };
  LoadGameIni();
  // The neutral hook goes back at once, because the table outlives this test.
  g_GameLayers.game.setDeveloperSwitch = NeutralGameLayers().game.setDeveloperSwitch;
  EXPECT_EQ(TOption::MP3, 1);
  EXPECT_EQ(s_developerSwitch, 2u);  // kept by the game object
  EXPECT_EQ(TOption::LockFrame, 0);  // the key's default, not the options' own
  EXPECT_EQ(GetSmoothDisplay(), 3);
  EXPECT_EQ(DirectDraw::GetBltFlags(), kBltWait);
  EXPECT_TRUE(LogHas("SetScreenMode(0)...\r\nSetMemoryMode(1)...\r\n")) << DebugLogText();
}

TEST_F(GameIniTest, WithoutTheFileNothingIsSet) {
  // A value that neither the setup nor a default gives, so finding it again proves that the load
  // wrote nothing.
  TOption::MP3 = 7;
  LoadGameIni();
  EXPECT_EQ(TOption::MP3, 7);
  EXPECT_EQ(TOption::LockFrame, 1);
  EXPECT_EQ(gc_PackSet.GetSlot(), -1);
  EXPECT_EQ(DebugLogText(), "");
}

TEST_F(GameIniTest, ThePackagesItNamesAreSearched) {
  // Num 3: MainDate00 is the main data, MainDate01 and 02 the extra packages searched in turn.
  writers::IniText ini;
  ini.Section("Package").Key("Num", 3).Key("MainDate00", "Main.dat").Key("MainDate01", "One.dat").Key("MainDate02", "Two.dat")
      .Key("MainDate03", "Three.dat");
  Write("Game.ini", ini.Text());
  // Each package holds one file of its own, so the name that opens tells which package was
  // reached.
  Write("Data/Main.dat", writers::BuildPack({{"ini\\a.txt", "main"}}));
  Write("Data/One.dat", writers::BuildPack({{"ini\\b.txt", "one"}}));
  Write("Data/Two.dat", writers::BuildPack({{"ini\\c.txt", "two"}}));
  Write("Data/Three.dat", writers::BuildPack({{"ini\\d.txt", "three"}}));
  LoadGameIni();
  // LoadGameIni has to come first, since it supplies the package names that Init opens. Without
  // the packages the lookups below would mean nothing, hence the assert.
  ASSERT_EQ(gc_PackSet.Init(), 1);
  // Joined with the bare name, this gives the packed path: "a.txt" is looked up as ini\a.txt.
  SetDataDir("\\ini");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    TDataFile f;
    EXPECT_EQ(f.Open(name), 1) << name;
  }
  TDataFile f;
  // Three.dat exists and is named by MainDate03, but Num 3 covers just 00 to 02, so its file is
  // not found.
  EXPECT_EQ(f.Open("d.txt"), 0);
}

class GamePathTest : public DataRootTest {
 protected:
  void TearDown() override {
    gc_GamePath.Load();  // no file left: the names are emptied again
    DataRootTest::TearDown();
  }
};

// Each name belongs to one section: the Character in [Directory] and the Gfx in [Sort] are decoys
// that must not win. Npc stands in both sections and still reads as empty.
TEST_F(GamePathTest, NamesAreReadFromTheirSectionsAndMatchedAsWritten) {
  writers::IniText ini;
  ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Character", "\\wrong").Key("Npc", "\\npc")
      .Key("Music", "\\a-name-of-twenty-two");
  ini.Section("Sort").Key("Character", "Character").Key("Gui", "ui").Key("Gfx", "\\wrong").Key("Npc", "npc");
  Write("ini/GamePath.ini", ini.Text());
  // An object of the test's own, so the global table that other code reads is not touched.
  TGamePath paths;
  paths.Load();
  EXPECT_STREQ(paths.Get("Gfx"), "\\Gfx");
  EXPECT_STREQ(paths.Get("Set"), "\\ini");
  EXPECT_STREQ(paths.Get("Character"), "Character");
  EXPECT_STREQ(paths.Get("Gui"), "ui");
  EXPECT_STREQ(paths.Get("Music"), "\\a-name-of-twenty-t");  // 19 characters
  EXPECT_STREQ(paths.Get("Npc"), "");
  EXPECT_STREQ(paths.Get("Sound"), "");
  // Filled beforehand to show that a failed lookup leaves the caller's buffer alone. The form with
  // a buffer returns null for a name it does not know, and "gfx" is unknown because case counts.
  char out[TGamePath::kNameSize] = "untouched";
  EXPECT_EQ(paths.Get("gfx", out), nullptr);
  EXPECT_EQ(paths.Get("", out), nullptr);
  EXPECT_STREQ(out, "untouched");
  EXPECT_NE(paths.Get("Gui", out), nullptr);
  EXPECT_STREQ(out, "ui");
  EXPECT_EQ(DebugLogText(), "");

  // A file that cannot be read leaves every name empty.
  std::filesystem::remove(Root() + "/ini/GamePath.ini");
  // Loading again into the same object must drop the names of the first load, not keep them.
  paths.Load();
  EXPECT_STREQ(paths.Get("Gfx"), "");
  EXPECT_EQ(DebugLogText(), "File::Load(GamePath.ini) Failed\r\n");
}

TEST_F(GamePathTest, TheMapsDiskListIsReadFromTheSettingsDirectory) {
  writers::IniText paths;
  paths.Section("Directory").Key("Set", "\\Settings");
  Write("ini/GamePath.ini", paths.Text());
  writers::IniText list;
  list.Section("Init").Key("a.map", 1);
  Write("Settings/DiskList.ini", list.Text());
  Write("Data/Disk02", writers::BuildPack({{"map\\a.map", "map"}}));
  // SelectDataDisk finds DiskList.ini through the global table, so its Set directory has to be
  // loaded before the call.
  gc_GamePath.Load();
  // The list has a.map and the call asks for A.map, so case does not count here. The listed number
  // 1 leads to Disk02, which is why the disk below is 2.
  EXPECT_EQ(SelectDataDisk("A.map"), 1);
  EXPECT_EQ(gc_PackSet.GetDisk(), 2u);
}

// The message file is looked up under the Set directory of the global path table, so that table is
// loaded before any test calls list.Load.
class MessageListTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    writers::IniText paths;
    paths.Section("Directory").Key("Set", "\\ini");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
  }
  void TearDown() override {
    list.Free();
    gc_GamePath.Load();  // no file left: the names are emptied again
    DataRootTest::TearDown();
  }
  TMessageList list;
};

TEST_F(MessageListTest, TextsByNumberPackedOrPlain) {
  // Longer than a text may be: 255 of the 300 characters are kept.
  const std::string longText(300, 'x');
  writers::IniText ini;
  ini.Section("Message")
      .Key("MessageNumber", 3)
      .Key("Message0001", "\xB5\x4C\xA6\x57\xA4\xF3")  // 無名氏
      .Key("Message0002", longText)
      .Key("Message0004", "beyond the count");
  // The second pass loads into the same list without a Free between, so a load also has to replace
  // what the list held.
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "LZPK" : "plain");
    Write("ini/Message/Message.ini", packed ? writers::Lzpk(ini.Text()) : ini.Text());
    ASSERT_EQ(list.Load(), 1);
    ASSERT_EQ(list.GetCount(), 3);
    // Numbers start at 0 while keys start at 1: Get(0) is Message0001 and Get(2) is Message0003.
    // With a count of 3, Message0004 is out of reach although the file has it.
    EXPECT_STREQ(list.Get(0), "\xB5\x4C\xA6\x57\xA4\xF3");
    EXPECT_EQ(std::string(list.Get(1)), std::string(255, 'x'));
    EXPECT_STREQ(list.Get(2), "");  // a missing key
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
  }
  EXPECT_EQ(DebugLogText(), "");
}

TEST_F(MessageListTest, AFileWithoutTextsFails) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
    const char* log;
  };
  const Case cases[] = {
      {"missing", nullptr, "Cant't open Message.ini\r\n"},
      {"count 0", "[Message]\r\nMessageNumber=0\r\nMessage0001=a\r\n", ""},
      {"count -4", "[Message]\r\nMessageNumber=-4\r\n", ""},
      {"no count", "[Message]\r\nMessage0001=a\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed for each row, so that a row without a file cannot read the one written for another.
    std::filesystem::remove(Root() + "/ini/Message/Message.ini");
    if (c.file) Write("ini/Message/Message.ini", c.file);
    ClearDebugLog();
    EXPECT_EQ(list.Load(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(DebugLogText(), c.log);
  }
  // The count is signed 16-bit: 65536 + 2 is 2.
  Write("ini/Message/Message.ini", "[Message]\r\nMessageNumber=65538\r\nMessage0002=b\r\n");
  // The same list loads again after four failures, so a failed load leaves it usable.
  ASSERT_EQ(list.Load(), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.Get(1), "b");
}

}  // namespace
