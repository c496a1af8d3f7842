/*
 * Checks how packages are opened, searched by name hash and chained across slots, using small
 * packs built under a test root. One group of tests opens a TPack directly and compares its
 * lookups and header checks with known contents. The other goes through the global gc_PackSet: it
 * names the packages, calls Init, sets the data directory and reads through TDataFile, so the
 * bytes that come back tell which package answered. The data directory must match the folder part
 * of the stored keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/data/inifile.h"
#include "tests/engine/data_root.h"
#include "tools/writers/pack_writer.h"

using writers::PackFile;
using writers::PackOptions;

namespace {

// Reads a whole file through the current data directory and slot. A failed open gives a marker
// instead of an empty string, so a missing file can't be confused with an empty one.
std::string ReadAll(const char* name) {
  TDataFile f;
  if (!f.Open(name)) return "<none>";
  std::string s(static_cast<size_t>(f.GetSize()), 0);
  f.Read(s.data(), static_cast<uint32_t>(s.size()));
  return s;
}

}  // namespace

class PackTest : public DataRootTest {};

TEST_F(PackTest, SearchFindsEveryKeyAndNothingElse) {
  // Candidate names by hash: the stored ones spread over the range, the rest probe the gaps.
  std::vector<std::pair<uint32_t, std::string>> names;
  for (int i = 0; i < 3000; ++i) {
    std::string key = "file" + std::to_string(i) + ".dat";
    names.emplace_back(writers::PackKeyHash(key), key);
  }
  std::sort(names.begin(), names.end());
  for (int n : {1, 2, 7}) {
    std::vector<PackFile> files;
    std::set<uint32_t> stored;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
      // Picks evenly spaced positions in hash order: n = 1 takes index 1500, n = 2 takes 1000 and
      // 2000, n = 7 takes 375, 750 and so on to 2625. Both ends stay free, which leaves candidates
      // below the lowest and above the highest.
      const std::string& key = names[static_cast<size_t>(i + 1) * names.size() / (n + 1)].second;
      // File i is i + 1 bytes long, so the size returned by Find shows that the right entry was
      // hit.
      files.emplace_back(key, std::string(static_cast<size_t>(i + 1), static_cast<char>('a' + i)));
      stored.insert(writers::PackKeyHash(key));
      keys.push_back(key);
    }
    Write("p.dat", writers::BuildPack(files));
    TPack pack;
    ASSERT_EQ(pack.Open("\\p.dat"), 1);
    ASSERT_EQ(pack.GetCount(), static_cast<uint32_t>(n));
    SetDataDir("");
    for (int i = 0; i < n; ++i) {
      uint32_t offset = 0, size = 0;
      std::string key = keys[static_cast<size_t>(i)];
      key[0] = 'F';  // keys are lowercased
      ASSERT_EQ(pack.Find(key.c_str(), &offset, &size), 1) << n << " " << key;
      EXPECT_EQ(size, static_cast<uint32_t>(i + 1));
    }
    // Probes whose hashes fall below, between and above the stored ones all miss.
    int below = 0, between = 0, above = 0;
    for (const auto& [h, probe] : names) {
      // Skipping by hash and not by name also drops a candidate that happens to share its hash
      // with a stored one.
      if (stored.count(h)) continue;
      if (h < *stored.begin()) ++below;
      else if (h > *stored.rbegin()) ++above;
      else ++between;
      uint32_t offset = 0, size = 0;
      EXPECT_EQ(pack.Find(probe.c_str(), &offset, &size), 0) << probe;
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
    if (n > 1) {
      EXPECT_GT(between, 0);
    }
  }
}

TEST_F(PackTest, OpenChecksMagicAndDirectory) {
  const std::vector<PackFile> files = {{"a.txt", "alpha"}, {"b.txt", "beta"}};
  std::string good = writers::BuildPack(files);
  // Copies the good pack and overwrites four bytes from offset at, lowest byte first. Offset 4
  // holds the entry count: 1000 entries of 12 bytes run far past this small file, and 0x40000000 *
  // 12 is 0x300000000, whose low 32 bits are 0, so a 32-bit product would look like an empty
  // directory.
  auto with = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int opens;
  } cases[] = {
      {"PACK", good, 1},
      {"SAVE", writers::BuildPack(files, {.magic = "SAVE"}), 1},
      {"other magic", writers::BuildPack(files, {.magic = "PAKK"}), 0},
      {"count past the file", with(4, 1000), 0},
      {"count wraps the directory size", with(4, 0x40000000), 0},
      {"empty file", "", 0},
      {"header cut", good.substr(0, 6), 0},
      {"no entries", writers::BuildPack({}), 1},
  };
  for (const auto& c : cases) {
    Write("p.dat", c.bytes);
    TPack pack;
    EXPECT_EQ(pack.Open("\\p.dat"), c.opens) << c.what;
  }
}

// Whether the lookup's binary search finds the hash in a directory of these hashes, in order.
bool SearchFinds(const std::vector<uint32_t>& dir, uint32_t h) {
  // The bounds are signed: an empty directory starts with hi at -1 and skips the loop, and a hash
  // below the first entry takes hi from 0 to -1.
  int lo = 0, hi = static_cast<int>(dir.size()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (dir[mid] == h) return true;
    if (h < dir[mid])
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return false;
}

// Unordered or repeated records must lead to a hit or a miss, not to another file's bytes. The
// expected result for each name comes from running SearchFinds over the hash order that was
// written.
TEST_F(PackTest, UnsortedAndDuplicateDirectoriesStaySafe) {
  std::vector<PackFile> files;
  std::vector<uint32_t> given, sorted;
  for (int i = 0; i < 7; ++i) {
    files.emplace_back("k" + std::to_string(i), "v" + std::to_string(i));
    given.push_back(writers::PackKeyHash(files.back().key));
  }
  sorted = given;
  std::sort(sorted.begin(), sorted.end());
  // This list stays sorted, with 8 hashes for 7 names, so the search still finds each name.
  std::vector<uint32_t> doubled = sorted;
  doubled.insert(doubled.begin(), sorted[0]);  // the first record twice
  struct Case {
    const char* what;
    PackOptions o;
    std::vector<uint32_t> dir;  // the directory's hashes as written
  };
  const Case cases[] = {{"unsorted", PackOptions{.unsorted = true}, given},
                        {"duplicate", PackOptions{.duplicate = true}, doubled}};
  // The unsorted directory hides some names from the search, else the case shows nothing.
  ASSERT_FALSE(std::all_of(given.begin(), given.end(), [&](uint32_t h) { return SearchFinds(given, h); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Data/Main.dat", writers::BuildPack(files, c.o));
    gc_PackSet.Reset();
    gc_PackSet.SetPackageName(0, "Main.dat");
    gc_PackSet.Init();
    SetDataDir("\\");
    for (int i = 0; i < 7; ++i) {
      const std::string key = "k" + std::to_string(i);
      // A name the search finds gives its own bytes; one it misses reads as a missing file.
      EXPECT_EQ(ReadAll(key.c_str()), SearchFinds(c.dir, given[i]) ? "v" + std::to_string(i) : "<none>") << key;
    }
  }
}

// x.txt is in both Main and Ext1, so its contents show which package is searched first. Ext2 has
// no x.txt: after c.txt is read from it, x.txt comes from Main, so the search returns to the main
// package before trying the extras. The steps depend on their order.
TEST_F(PackTest, SearchOrderAndStickinessAcrossPackages) {
  Write("Data/Main.dat", writers::BuildPack({{"ini\\a.txt", "main a"}, {"ini\\x.txt", "main x"}}));
  Write("Data/Ext1.dat", writers::BuildPack({{"ini\\b.txt", "ext1 b"}, {"ini\\x.txt", "ext1 x"}}));
  Write("Data/Ext2.dat", writers::BuildPack({{"ini\\c.txt", "ext2 c"}}));
  Write("ini/plain.txt", "plain");
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.SetPackageName(1, "Ext1.dat");
  gc_PackSet.SetPackageName(2, "Ext2.dat");
  gc_PackSet.SetPackageCount(3);
  // The getter leaves out the main package: a count of 3 is reported as 2 extras.
  ASSERT_EQ(gc_PackSet.GetPackageCount(), 2);
  ASSERT_EQ(gc_PackSet.Init(), 1);
  SetDataDir("\\ini");
  const std::pair<const char*, const char*> steps[] = {
      {"x.txt", "main x"}, {"b.txt", "ext1 b"},  // Ext1 now sits in slot 0
      {"x.txt", "ext1 x"},                       // and is searched first
      {"a.txt", "main a"},                       // a miss there goes back to the main package
      {"x.txt", "main x"}, {"c.txt", "ext2 c"}, {"x.txt", "main x"},
      {"b.txt", "ext1 b"}, {"plain.txt", "plain"},  // a miss everywhere: the main package again
      {"x.txt", "main x"},
  };
  for (const auto& [name, want] : steps) EXPECT_EQ(ReadAll(name), want) << name;
  EXPECT_EQ(GetDataDir(), "\\ini\\");  // the caller's directory survives the search
  EXPECT_EQ(DebugLogText().find("Can't Open Package"), std::string::npos);
}

TEST_F(PackTest, SlotsAndTheSavePackage) {
  Write("Data/Main.dat", writers::BuildPack({{"ini\\a.txt", "main a"}}));
  Write("Save/s1/Save1.dat", writers::BuildPack({{"game.ini", "saved"}}, {.magic = "SAVE"}));
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.SetPackageCount(1);  // one package: no extras
  EXPECT_EQ(gc_PackSet.GetPackageCount(), 0);
  gc_PackSet.Init();
  // No disk cab was written; Init logs that, yet the main package stays usable.
  EXPECT_NE(DebugLogText().find("Can't Open Disk cab file \r\n"), std::string::npos);
  gc_PackSet.SetSlot(2);
  ASSERT_EQ(gc_PackSet.OpenPackage("\\Save\\s1\\Save1.dat"), 1);
  for (int bad : {3, -1}) {
    gc_PackSet.SetSlot(bad);
    EXPECT_EQ(gc_PackSet.GetSlot(), 2);
  }
  SetDataDir("\\");
  EXPECT_EQ(ReadAll("game.ini"), "saved");
  SetDataDir("\\ini");
  EXPECT_EQ(ReadAll("a.txt"), "<none>");  // slot 2 holds one package and nothing else
  // Closing slot 2 also makes slot 0 current again, so a.txt is found without another SetSlot
  // call.
  gc_PackSet.CloseSlot();
  EXPECT_EQ(gc_PackSet.GetSlot(), 0);
  EXPECT_EQ(ReadAll("a.txt"), "main a");
  EXPECT_EQ(gc_PackSet.OpenPackage("\\Save\\s9\\Save9.dat"), 0);
  EXPECT_NE(DebugLogText().find("Can't Open Package file \\Save\\s9\\Save9.dat\r\n"), std::string::npos);
}

// The extras are tried in order and one that can't be opened stops the search, so c.txt reads as
// missing although Ext2.dat has it.
TEST_F(PackTest, MissingExtraPackageEndsTheSearch) {
  Write("Data/Main.dat", writers::BuildPack({{"ini\\a.txt", "main a"}}));
  Write("Data/Ext2.dat", writers::BuildPack({{"ini\\c.txt", "ext2 c"}}));
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.SetPackageName(1, "Gone.dat");
  gc_PackSet.SetPackageName(2, "Ext2.dat");
  gc_PackSet.SetPackageCount(3);
  gc_PackSet.Init();
  SetDataDir("\\ini");
  EXPECT_EQ(ReadAll("c.txt"), "<none>");
  EXPECT_NE(DebugLogText().find("Can't Open Package file Gone.dat\r\n"), std::string::npos);
  EXPECT_EQ(ReadAll("a.txt"), "main a");
}

namespace {
std::string g_setDir;
std::string SetDir() { return g_setDir; }
}  // namespace

// DiskList.ini counts from 0 and the disks from 1: map02.map=1 selects disk 2, opened from
// Data/Disk02.
TEST_F(PackTest, SelectDataDiskOpensTheMapsCab) {
  g_setDir = "\\ini\\set";
  SetDirSource previous = SetDiskListDirSource(&SetDir);
  Write("ini/set/DiskList.ini", "[Init]\r\nmap01.map=0\r\nmap02.map=1\r\nmap03.map=2\r\n");
  Write("Data/Disk01", writers::BuildPack({{"map\\one.txt", "disk one"}}));
  Write("Data/Disk02", writers::BuildPack({{"map\\two.txt", "disk two"}}));
  Write("Game.ini", "[Init]\r\nLanguage=1\r\n");
  gc_PackSet.Init();
  // Reads a file from the cab in slot 1, then puts the caller's slot back; the data directory
  // stays at \map.
  auto onDisk = [](const char* name) {
    int slot = gc_PackSet.GetSlot();
    gc_PackSet.SetSlot(1);
    SetDataDir("\\map");
    std::string s = ReadAll(name);
    gc_PackSet.SetSlot(slot);
    return s;
  };
  EXPECT_EQ(SelectDataDisk("Map01.MAP"), 1);
  EXPECT_EQ(gc_PackSet.GetDisk(), 1u);
  EXPECT_EQ(onDisk("one.txt"), "disk one");
  // With Disk01 deleted a fresh open would fail, so the next results show that the cab opened
  // earlier is still in use.
  std::filesystem::remove(Root() + "/Data/Disk01");
  EXPECT_EQ(SelectDataDisk("map01.map"), 1);  // the disk in use: nothing opens
  EXPECT_EQ(onDisk("one.txt"), "disk one");
  EXPECT_EQ(SelectDataDisk("unlisted.map"), 1);  // unlisted maps are on disk 1
  EXPECT_EQ(SelectDataDisk("map02.map"), 1);
  EXPECT_EQ(onDisk("two.txt"), "disk two");

  // Disk 3's cab is nowhere: a failure, the disk noted in Game.ini, and another try next time.
  EXPECT_EQ(SelectDataDisk("map03.map"), 0);
  EXPECT_EQ(ReadBack("Game.ini"), "[Init]\r\nLanguage=1\r\n[Disk]\r\nCurrent=3\r\n");
  Write("Data/Disk03", writers::BuildPack({{"map\\three.txt", "disk three"}}));
  // A failed disk must not count as the one in use, or this call would return 1 without opening
  // Disk03 and the read below would miss.
  EXPECT_EQ(SelectDataDisk("map03.map"), 1);
  EXPECT_EQ(onDisk("three.txt"), "disk three");

  g_setDir = "\\nowhere";
  EXPECT_EQ(SelectDataDisk("map01.map"), 0);
  // A failed EXPECT doesn't leave the function, so the previous source is put back even when a
  // check above fails.
  SetDiskListDirSource(previous);
}
