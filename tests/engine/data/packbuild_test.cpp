/*
 * Checks the way from a directory of files to a package and back. The tests write files under a
 * test root, build a package with BuildPackFile, inspect its raw words or open it as a TPack, then
 * unpack it with ExtractPackFile and compare the bytes. FileList.ini links the two halves, since
 * it carries the names that the extraction copies. Other tests make a build, an extraction or a
 * plain CopyListedFiles fail and check what stays on disk. The last one covers TNameList alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "engine/data/datafile.h"
#include "engine/data/inifile.h"
#include "engine/data/packbuild.h"
#include "tests/engine/data_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"

namespace fs = std::filesystem;

namespace {

// A fixed seed gives the same bytes on each run, and random bytes leave a compressor nothing to
// gain.
std::string Noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, 0);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Letters that compress well: the pattern repeats every 169 bytes, because 7 * 169 + 169 / 13 =
// 1196, which is 46 * 26.
std::string Text(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return s;
}

using testing_support::Le32;

// Relative paths of everything below dir, directories included. A set makes two snapshots
// comparable whatever order the iterator visits them in.
std::set<std::string> FilesBelow(const std::string& dir) {
  std::set<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir)) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

}  // namespace

class PackBuildTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    fs::create_directories(Root() + "/Save/s1");
  }
};

TEST_F(PackBuildTest, BuildThenExtractRoundTrip) {
  const std::pair<std::string, std::string> files[] = {
      {"Empty.txt", ""},
      {"Block.BIN", Text(65536)},
      {"OneMore.dat", Text(65537)},
      {"MixedCase.Ini", "[State]\r\nMap=3\r\n"},
      {"Noise.raw", Noise(70000, 5)},
  };
  for (const auto& [name, bytes] : files) Write("Save/Game/" + name, bytes);
  Write("Save/Game/FileList.ini", "stale list");
  fs::create_directories(Root() + "/Save/Game/subdir");  // directories are not packed

  ASSERT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 1);
  EXPECT_FALSE(Exists("Save/Game/FileList.ini"));
  EXPECT_FALSE(Exists("Save/s1/Save1.dat.tmp"));

  // The package: sorted, one entry per file plus FileList.ini, block counts by size.
  const std::string pack = ReadBack("Save/s1/Save1.dat");
  ASSERT_EQ(pack.substr(0, 4), "PACK");
  // Five files and the new FileList.ini; the stale list is replaced and not counted as a seventh
  // entry.
  ASSERT_EQ(Le32(pack, 4), 6u);
  uint32_t last = 0;
  for (uint32_t i = 0; i < 6; ++i) {
    // Records of 12 bytes start at offset 8, after the magic and the count: for i = 2 the size is
    // at 32, the offset at 36 and the hash at 40.
    const uint32_t size = Le32(pack, 8 + i * 12), offset = Le32(pack, 12 + i * 12), hash = Le32(pack, 16 + i * 12);
    // Strictly rising hashes are what a binary search needs, and they also rule out duplicates.
    EXPECT_TRUE(i == 0 || hash > last);
    last = hash;
    if (hash == writers::PackKeyHash("noise.raw")) {
      EXPECT_EQ(size, 70000u);
      EXPECT_EQ(Le32(pack, offset), 0u);  // incompressible: raw
    }
    if (hash == writers::PackKeyHash("block.bin")) {
      const uint32_t word = Le32(pack, offset);
      EXPECT_NE(word, 0u);
      // The mask keeps the second and fourth bytes of the little-endian word, so 0x00120034 would
      // pass and 0x00001234 would not.
      EXPECT_EQ(word & 0xFF00FF00u, 0u);  // filler bytes are 0
    }
  }
  SetDataDir("\\");
  TPack p;
  ASSERT_EQ(p.Open("\\Save\\s1\\Save1.dat"), 1);
  uint32_t offset = 0, size = 0;
  // An empty file is still an entry: Find succeeds and reports size 0.
  ASSERT_EQ(p.Find("empty.txt", &offset, &size), 1);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(p.Find("filelist.ini", &offset, &size), 1);

  // Slot 1 is selected first to show that the extraction gives the caller's slot back and leaves
  // slot 2 closed.
  gc_PackSet.SetSlot(1);
  ASSERT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 1);
  EXPECT_EQ(gc_PackSet.GetSlot(), 1);
  EXPECT_FALSE(gc_PackSet.Slot(2).IsOpen());
  // The directory records hold hashes and no names, so the original upper and lower case can come
  // back only through the packed list.
  for (const auto& [name, bytes] : files) EXPECT_EQ(ReadBack("Save/Out/" + name), bytes) << name;
  EXPECT_EQ(FilesBelow(Root() + "/Save/Out").size(), 5u);  // FileList.ini itself is not copied
}

TEST_F(PackBuildTest, EmptyDirectoryPacksItsFileListOnly) {
  fs::create_directories(Root() + "/Save/Game");
  ASSERT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 1);
  SetDataDir("\\");
  TPack p;
  ASSERT_EQ(p.Open("\\Save\\s1\\Save1.dat"), 1);
  EXPECT_EQ(p.GetCount(), 1u);
  EXPECT_EQ(BuildPackFile("\\Save\\Missing", "\\Save\\s1\\Save2.dat"), 0);
  EXPECT_FALSE(Exists("Save/s1/Save2.dat"));
}

TEST_F(PackBuildTest, FailedBuildsKeepTheOldPackage) {
  Write("Save/s1/Save1.dat", "old package");
  // Two names with one key hash.
  ASSERT_EQ(NameHash("aa"), NameHash("cr"));
  Write("Save/Game/AA", "first");
  Write("Save/Game/cr", "second");
  EXPECT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 0);
  EXPECT_EQ(ReadBack("Save/s1/Save1.dat"), "old package");
  EXPECT_FALSE(Exists("Save/Game/FileList.ini"));

  // A listed file that cannot be read.
  fs::remove(Root() + "/Save/Game/cr");
  // A dangling link shows up in the directory listing but can't be opened. The clashing file is
  // removed first so that this is the one cause of failure.
  fs::create_symlink(Root() + "/nowhere", Root() + "/Save/Game/broken");
  EXPECT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 0);
  EXPECT_EQ(ReadBack("Save/s1/Save1.dat"), "old package");
  EXPECT_FALSE(Exists("Save/s1/Save1.dat.tmp"));
  EXPECT_FALSE(Exists("Save/Game/FileList.ini"));

  fs::remove(Root() + "/Save/Game/broken");
  // The same directory builds once the link is gone, so the failures above came from the bad
  // entries.
  EXPECT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 1);
}

// The package and every copy an extraction makes are written under their own names, so a full
// disk acts on them as on any file: the write fails whole, and the file is named.
TEST_F(PackBuildTest, APackageOrAnExtractionCutShortIsNamed) {
  Write("Save/Game/a.txt", Text(5000));
  Write("Save/Game/b.txt", Text(3000));
  ASSERT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 1);
  const std::string package = ReadBack("Save/s1/Save1.dat");
  // The changed size makes a new package differ from the old one, so the comparison below would
  // notice a replacement.
  Write("Save/Game/a.txt", Text(6000));
  plat::SetTestDiskFull("Save1.dat", 100);
  EXPECT_EQ(BuildPackFile("\\Save\\Game", "\\Save\\s1\\Save1.dat"), 0);
  plat::ClearTestDiskFull();
  EXPECT_EQ(ReadBack("Save/s1/Save1.dat"), package);
  EXPECT_FALSE(Exists("Save/s1/Save1.dat.tmp"));
  EXPECT_NE(DebugLogText().find("Error Save file \\Save\\s1\\Save1.dat"), std::string::npos) << DebugLogText();

  ClearDebugLog();
  Write("Save/Out/b.txt", "old");
  plat::SetTestDiskFull("b.txt", 10);
  EXPECT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 0);
  plat::ClearTestDiskFull();
  EXPECT_EQ(ReadBack("Save/Out/b.txt"), "old");
  EXPECT_NE(DebugLogText().find("Error Save file \\Save\\Out\\b.txt"), std::string::npos) << DebugLogText();
}

TEST_F(PackBuildTest, ExtractionWritesOnlyIntoItsTarget) {
  // The subfolder exists, so sub\x can't fail merely because its directory is missing.
  fs::create_directories(Root() + "/Save/Out/sub");
  const std::string inRoot = Root() + "/x";  // absolute, inside the root but not the target
  const std::string bad[] = {"..\\x", "../x", "sub\\x", "C:x", "/tmp/x", "..", "a/b", inRoot, "\\x"};
  for (const std::string& name : bad) {
    const std::string list = writers::IniText().Section("Init").Key("Number", 2).Key("0", "ok.txt").Key("1", name).Text();
    // The package does hold an entry x, which gives an accepted bad name contents to write. ok.txt
    // comes first in the list and may be copied before the bad name ends the extraction, so it is
    // taken out of the comparison.
    Write("Save/s1/Save1.dat", writers::BuildPack({{"filelist.ini", list}, {"ok.txt", "fine"}, {"x", "escaped"}}));
    fs::remove_all(Root() + "/Save/Out/ok.txt");
    const auto before = FilesBelow(Root());
    EXPECT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 0) << name;
    auto after = FilesBelow(Root());
    after.erase("Save/Out/ok.txt");
    EXPECT_EQ(after, before) << name;
  }
}

// The list and the files come from the save package alone: an entry it lacks is not taken from
// a plain file of the same name in the game tree.
TEST_F(PackBuildTest, ExtractionReadsThePackageOnly) {
  const std::string list = writers::IniText().Section("Init").Key("Number", 2).Key("0", "a.ini").Key("1", "b.ini").Text();
  Write("b.ini", "from the game tree");
  Write("FileList.ini", list);
  Write("Save/s1/Save1.dat", writers::BuildPack({{"filelist.ini", list}, {"a.ini", "A"}}));
  EXPECT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 0);
  EXPECT_FALSE(Exists("Save/Out/b.ini"));
  // Nor the list itself.
  Write("Save/s1/Save1.dat", writers::BuildPack({{"a.ini", "A"}, {"b.ini", "B"}}));
  // A plain FileList.ini still lies in the root, so the read error shows that it was not used in
  // place of the packed one.
  ClearDebugLog();
  EXPECT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 0);
  EXPECT_EQ(DebugLogText(), "The File \"FileList.ini\" read error!\r\n");
  // With every entry in the package it extracts.
  Write("Save/s1/Save1.dat", writers::BuildPack({{"filelist.ini", list}, {"a.ini", "A"}, {"b.ini", "B"}}));
  ASSERT_EQ(ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Out"), 1);
  EXPECT_EQ(ReadBack("Save/Out/b.ini"), "B");
}

TEST_F(PackBuildTest, ExtractAndCopyFailures) {
  gc_PackSet.SetSlot(0);
  EXPECT_EQ(ExtractPackFile("\\Save\\s7\\Save7.dat", "\\", "\\Save\\Out"), 0);
  EXPECT_EQ(gc_PackSet.GetSlot(), 0);

  // A plain directory with its list: the initial state of a new game.
  Write("Ini/GameInit/FileList.ini",
        writers::IniText().Section("Init").Key("Number", 3).Key("0", "a.ini").Key("1", "FileList.ini").Key("2", "B.ini").Text());
  Write("Ini/GameInit/a.ini", "A");
  Write("Ini/GameInit/B.ini", "B");
  // The list names itself as entry 1; that entry is skipped without failing the copy.
  ASSERT_EQ(CopyListedFiles("\\Ini\\GameInit", "\\Save\\Game"), 1);
  EXPECT_EQ(ReadBack("Save/Game/a.ini"), "A");
  EXPECT_EQ(ReadBack("Save/Game/B.ini"), "B");
  EXPECT_FALSE(Exists("Save/Game/FileList.ini"));

  ClearDebugLog();
  EXPECT_EQ(CopyListedFiles("\\Ini\\Nothing", "\\Save\\Game"), 0);
  EXPECT_EQ(DebugLogText(), "The File \"FileList.ini\" read error!\r\n");
  // Number promises two entries but key 0 is absent, so the first name reads as empty.
  Write("Ini/Gap/FileList.ini", writers::IniText().Section("Init").Key("Number", 2).Key("1", "a.ini").Text());
  EXPECT_EQ(CopyListedFiles("\\Ini\\Gap", "\\Save\\Game"), 0);  // an empty name ends the copy
  Write("Ini/Lost/FileList.ini", writers::IniText().Section("Init").Key("Number", 1).Key("0", "gone.ini").Text());
  EXPECT_EQ(CopyListedFiles("\\Ini\\Lost", "\\Save\\Game"), 0);
}

// Add returns the new index, Get returns the stored pointer, and an index outside 0 to Count() - 1
// gives null, also before Start is called.
TEST(NameListTest, AddGetSwap) {
  TNameList list;
  int a = 1, b = 2;
  EXPECT_EQ(list.Get(0), nullptr);
  ASSERT_EQ(list.Start(), 1);
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&b, "second"), 1);
  EXPECT_EQ(list.Count(), 2);
  list.Swap(0, 1);
  EXPECT_EQ(list.Get(0), &b);
  EXPECT_EQ(list.Get(1), &a);
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}
