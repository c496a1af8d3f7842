#include <gtest/gtest.h>

#include <filesystem>

#include "engine/shell/debuglog.h"
#include "engine/data/paths.h"
#include "engine/display/pixelformat.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

TEST(NameHashTest, Vectors) {
  EXPECT_EQ(NameHash(""), 0x12345678u);
  EXPECT_EQ(NameHash("abc"), 0xEDCD2E32u);
  EXPECT_EQ(NameHash2("abc"), 0x789C3B6Bu);
  EXPECT_EQ(NameHash2(""), 0x87654321u);
  EXPECT_EQ(NameHash("aP"), NameHash("ca"));  // a known collision
  EXPECT_NE(NameHash("map\\a.map"), NameHash("map\\b.map"));
  // Bytes are taken as signed: a Big5 byte hashes differently from its unsigned value.
  EXPECT_NE(NameHash("\xA4\xA4"), NameHash("\x24\x24"));
}

TEST(RootPathTest, CutAtLastBackslash) {
  ClearDebugLog();
  SetRootPath("C:\\Games\\Game\\game.exe");
  EXPECT_EQ(GetRootPath(), "C:\\Games\\Game");
  EXPECT_NE(DebugLogText().find("RootPath = C:\\Games\\Game\r\n"), std::string::npos);
  SetRootPath("noslash");
  EXPECT_EQ(GetRootPath(), "noslash");
  SetRootPath("\\x");  // the first character is never examined
  EXPECT_EQ(GetRootPath(), "\\x");
  // One root for the game's names and the file layer's mapping.
  EXPECT_EQ(plat::RootDir(), "\\x");
  SetRootPath("");
  EXPECT_EQ(plat::RootDir(), "");
  ClearDebugLog();
}

TEST(DataDirTest, AppendsBackslash) {
  EXPECT_STREQ(SetDataDir("\\Map"), "\\Map\\");
  EXPECT_EQ(GetDataDir(), "\\Map\\");
  EXPECT_EQ(SetDataDir("\\Map\\"), nullptr);
  EXPECT_EQ(GetDataDir(), "\\Map\\");
  EXPECT_STREQ(SetDataDir(""), "\\");
}

TEST(PathBuilderTest, Table) {
  SetRootPath("R:\\root\\x");
  struct Case {
    const char* dataDir;
    const char* name;
    const char* resolve;
    const char* dataRel;
    const char* pack;
    const char* cd;
  } cases[] = {
      {"\\Data\\", "a.map", "R:\\root\\Data\\a.map", "\\Data\\a.map", "data\\a.map", "C:\\Data\\a.map"},
      {"\\Data\\", "\\Save\\Game", "R:\\root\\Save\\Game", "\\Save\\Game", "save\\game", "C:\\Save\\Game"},
      {"\\Data\\", "D:\\x.txt", "D:\\x.txt", "\\Data\\D:\\x.txt", "data\\d:\\x.txt", "C:\\Data\\D:\\x.txt"},
      {"E:\\abs\\", "f.ini", "E:\\abs\\f.ini", "E:\\abs\\f.ini", ":\\abs\\f.ini", "C:E:\\abs\\f.ini"},
      {"\\", "Game.ini", "R:\\root\\Game.ini", "\\Game.ini", "game.ini", "C:\\Game.ini"},
      {"\\Map\\", "A.MAP", "R:\\root\\Map\\A.MAP", "\\Map\\A.MAP", "map\\a.map", "C:\\Map\\A.MAP"},
  };
  for (const auto& c : cases) {
    SetDataDir(c.dataDir);
    EXPECT_EQ(ResolvePath(c.name), c.resolve) << c.dataDir << " " << c.name;
    EXPECT_EQ(DataRelativeName(c.name), c.dataRel) << c.dataDir << " " << c.name;
    EXPECT_EQ(PackRelativeName(c.name), c.pack) << c.dataDir << " " << c.name;
    EXPECT_EQ(CdPath(c.name), c.cd) << c.dataDir << " " << c.name;
  }
  // \Map\a.map and a.map under \Map\ give the same package key.
  SetDataDir("\\Map\\");
  EXPECT_EQ(PackRelativeName("a.map"), PackRelativeName("\\Map\\a.map"));
  SetRootPath("");
}

TEST(NumberedFileNameTest, Table) {
  struct Case {
    const char* in;
    int16_t n;
    const char* out;
  } cases[] = {
      {"Walk.mpc", 3, "WalkS03.mpc"},
      {"WalkS03.mpc", 12, "WalkS12.mpc"},
      {"walks03.mpc", 1, "walkS01.mpc"},
      {"Sword.mpc", 5, "SwordS05.mpc"},  // seven from the end is 'o'
      {"a.b", 2, "S02.a.b"},             // shorter than the dot and extension
      {"ab", 7, "S07.ab"},
  };
  for (const auto& c : cases) {
    std::string name = c.in;
    EXPECT_EQ(MakeNumberedFileName(name, c.n), 1);
    EXPECT_EQ(name, c.out) << c.in;
  }
  std::string empty;
  EXPECT_EQ(MakeNumberedFileName(empty, 1), 0);
}

TEST(ByteTripleTest, Table) {
  struct Case {
    const char* text;
    uint8_t out[3];
  } cases[] = {
      {"200,60,7", {200, 60, 7}},
      {"200,60", {200, 9, 9}},
      {"200,60,", {200, 60, 0}},
      {"200", {9, 9, 9}},
      {"1,2,3,4", {1, 2, 3}},
      {"12345678901234567890,2,3", {0x79, 2, 3}},  // a part is cut at 15 characters: 123456789012345
  };
  for (const auto& c : cases) {
    uint8_t out[3] = {9, 9, 9};
    ParseByteTriple(c.text, out);
    EXPECT_EQ(out[0], c.out[0]) << c.text;
    EXPECT_EQ(out[1], c.out[1]) << c.text;
    EXPECT_EQ(out[2], c.out[2]) << c.text;
  }
}

TEST(TintPixelsTest, FirstPixelOfEachRowKeeps) {
  SetScreenPixelLayout(true);
  uint16_t px[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // Level 31, no add, white: unchanged values except rounding down of each channel's product.
  TintPixels16(px, 6, 31, 0, 0x7FFF, 3);
  EXPECT_EQ(px[0], 0xFFFF);
  EXPECT_EQ(px[3], 0xFFFF);
  // Half level: each channel about halves.
  uint16_t half[2] = {0, 0xFFFF};
  TintPixels16(half, 2, 15, 0, 0x7FFF, 4);
  EXPECT_EQ(half[1] >> 11, 15);
  EXPECT_EQ(half[0], 0);
  uint16_t one[1] = {0x1234};
  TintPixels16(one, 1, 0, 0, 0, 2);
  EXPECT_EQ(one[0], 0x1234);
}

TEST(DirHelpersTest, DeleteAndRemove) {
  TempDir tree;
  tree.WriteFile("Save/Game/a.ini", "1");
  tree.WriteFile("Save/Game/noext", "2");
  tree.WriteFile("Save/Game/sub/b.ini", "3");
  tree.WriteFile("Save/Other/c.ini", "4");
  SetRootPath(tree.path() + "\\game");
  const std::filesystem::path cwd = std::filesystem::current_path();
  EXPECT_EQ(FileExists(GetRootPath() + "\\save\\game\\A.INI"), 1);
  DeleteDirFiles("\\Save\\Game", "*", "*");
  EXPECT_FALSE(tree.Exists("Save/Game/a.ini"));
  EXPECT_FALSE(tree.Exists("Save/Game/noext"));
  EXPECT_TRUE(tree.Exists("Save/Game/sub/b.ini"));
  RemoveDataDir("\\Save\\Game");  // still holds a subdirectory: stays
  EXPECT_TRUE(tree.Exists("Save/Game"));
  RemoveDataDir("Save\\Other");  // a backslash is put between
  EXPECT_FALSE(tree.Exists("Save/Other"));
  EXPECT_EQ(FileExists(GetRootPath() + "\\..\\x"), 0);
  EXPECT_EQ(std::filesystem::current_path(), cwd);  // the working directory never moves
  SetRootPath("");
}
