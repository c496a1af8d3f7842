// The build's sample tree, which every test copies: unwritable, and left as it was by whatever a
// test does to its copy (the program playing and saving on it, files rewritten over it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class SampleTreeTest : public SampleProgramTest {};

constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// A builder of the test's own (a shell script) and the cache it fills: each run is counted, and
// the tree it makes holds a folder and a file of what the script says.
struct OwnBuilder {
  TempDir dir;
  std::string path = dir.path() + "/builder", cache = dir.path() + "/cache";
  void Write(const std::string& text, int exitCode = 0) const {
    dir.WriteFile("builder", "#!/bin/sh\necho run >> " + dir.path() + "/runs\nmkdir -p \"$1/sub\"\nprintf '" + text +
                                 "' > \"$1/sub/a.ini\"\nexit " + std::to_string(exitCode) + "\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  size_t Runs() const {
    const std::string runs = dir.ReadFile("runs");
    return static_cast<size_t>(std::count(runs.begin(), runs.end(), '\n'));
  }
  std::string Tree() const { return MakeSampleTreeIn(cache, path); }
};

// A temporary directory that cannot be made ends the test that asks for it at once, saying so:
// below /proc no directory can be made, not even by root.
TEST(TempDirTest, ADirectoryThatCannotBeMadeFailsAtOnceSayingSo) {
  ScopedEnv tmp("TMPDIR", "/proc");
  try {
    TempDir dir;
    ADD_FAILURE() << "made " << dir.path();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("no temporary directory: mkdtemp(/proc/gametest-", 0), 0u) << e.what();
  }
}

TEST(SampleTreeCache, IsMadeOnceForABuilderAndAgainWhenTheBuilderChangesOrItsLastRunFailed) {
  OwnBuilder b;
  b.Write("one");
  const std::string tree = b.Tree();
  ASSERT_EQ(tree, b.cache + "/tree");
  EXPECT_EQ(ReadHostFile(tree + "/sub/a.ini"), "one");
  EXPECT_EQ(b.Runs(), 1u);
  for (const std::string& p : {tree, tree + "/sub", tree + "/sub/a.ini"})
    EXPECT_EQ(fs::status(p).permissions() & kWrite, fs::perms::none) << p;
  // The same builder: the tree as it is.
  EXPECT_EQ(b.Tree(), tree);
  EXPECT_EQ(b.Runs(), 1u);
  EXPECT_EQ(TreeChanges(b.cache), "");

  // A builder built again makes a new tree.
  b.Write("two, longer");
  EXPECT_EQ(b.Tree(), tree);
  EXPECT_EQ(ReadHostFile(tree + "/sub/a.ini"), "two, longer");
  EXPECT_EQ(b.Runs(), 2u);

  // A run that fails leaves no tree to use, and the next call makes it again.
  b.Write("three", 3);
  EXPECT_EQ(b.Tree(), "");
  EXPECT_EQ(b.Runs(), 3u);
  EXPECT_EQ(b.Tree(), "");
  EXPECT_EQ(b.Runs(), 4u);
  b.Write("four");
  EXPECT_EQ(b.Tree(), tree);
  EXPECT_EQ(ReadHostFile(tree + "/sub/a.ini"), "four");
  EXPECT_EQ(b.Runs(), 5u);

  // A file written in place, and a file added, are named.
  fs::permissions(tree + "/sub/a.ini", fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(tree + "/sub", fs::perms::owner_write, fs::perm_options::add);
  { std::ofstream(tree + "/sub/a.ini", std::ios::binary | std::ios::app) << "!"; }
  { std::ofstream(tree + "/sub/b.ini") << "new"; }
  const std::string changes = TreeChanges(b.cache);
  EXPECT_NE(changes.find("was: 4 "), std::string::npos) << changes;
  EXPECT_NE(changes.find("now: 5 "), std::string::npos) << changes;
  EXPECT_NE(changes.find("sub/b.ini"), std::string::npos) << changes;
  // Its cache goes with the test's folder (made writable again first, for a user other than root).
  fs::permissions(tree, fs::perms::owner_all);
}

TEST(SampleTreeShared, NoFileOrFolderOfTheBuildsTreeIsWritable) {
  const std::string shared = SharedSampleTree();
  ASSERT_FALSE(shared.empty());
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(shared)) {
    EXPECT_EQ(e.symlink_status().permissions() & kWrite, fs::perms::none) << e.path();
    files += e.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(fs::status(shared).permissions() & kWrite, fs::perms::none);
  EXPECT_GT(files, 100u);
  // Where permissions hold (not for root), a file cannot even be opened for writing.
  if (geteuid() != 0) {
    const int fd = open((shared + "/Game.ini").c_str(), O_WRONLY);
    EXPECT_LT(fd, 0);
    if (fd >= 0) close(fd);
  }
}

// The copy a test gets shares the large files with the build's tree; the run of the program
// (New Game, then a save into slot 1 through the menu) writes its files beside and renames them,
// and the writers replace a file, so none of it reaches the build's tree.
TEST_F(SampleTreeTest, PlayingSavingAndRewritingACopyLeavesTheBuildsTreeAsItWas) {
  const std::string shared = SharedSampleTree();
  ASSERT_FALSE(shared.empty());
  std::vector<std::string> linked, copied;
  for (const auto& e : fs::recursive_directory_iterator(m_root.path()))
    if (e.is_regular_file()) {
      const std::string rel = e.path().string().substr(m_root.path().size() + 1);
      (fs::hard_link_count(e.path()) > 1 ? linked : copied).push_back(rel);
    }
  ASSERT_GE(linked.size(), 2u);
  ASSERT_FALSE(copied.empty());
  const std::string before0 = ReadHostFile(shared + "/" + linked[0]), before1 = ReadHostFile(shared + "/" + linked[1]);
  const std::string beforeIni = ReadHostFile(shared + "/Game.ini");

  RunResult r = Run(NewGameInput() + sample_save::SaveFrom(300), 400, {{"GAME_FIXED_TIME", "2003-03-07 09:05:00"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(m_root.Exists("Save/s1/Save1.dat"));
  // Files of the copy written anew, and a copied one written in place.
  m_root.WriteFile(linked[0], "rewritten");
  ASSERT_TRUE(writers::WriteHostFile(m_root.path() + "/" + linked[1], "rewritten"));
  { std::ofstream(m_root.path() + "/Game.ini", std::ios::binary | std::ios::app) << "[Added]\r\n"; }
  EXPECT_EQ(m_root.ReadFile(linked[0]), "rewritten");
  EXPECT_NE(m_root.ReadFile("Game.ini"), beforeIni);

  EXPECT_TRUE(ReadHostFile(shared + "/" + linked[0]) == before0) << linked[0];
  EXPECT_TRUE(ReadHostFile(shared + "/" + linked[1]) == before1) << linked[1];
  EXPECT_TRUE(ReadHostFile(shared + "/Game.ini") == beforeIni);
  EXPECT_FALSE(fs::exists(shared + "/Save"));
  EXPECT_EQ(SharedSampleTreeChanges(), "");
}

}  // namespace
