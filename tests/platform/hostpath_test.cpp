/*
 * Checks how plat::HostPath turns a game's path, with backslashes and loose letter case, into a
 * path on the host. The fixture fills a temporary directory with mixed-case names and makes it the
 * root before each test, so expected results use the tree's own spelling. Names that climb out of
 * the root, or start somewhere else, must give an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.WriteFile("Data/Map/Town.MAP", "m");
    tree.WriteFile("ini/UI/YesNo/Window.ini", "w");
    tree.WriteFile("Save/Game/a.txt", "a");
    plat::SetRootDir(tree.path());
  }
  // The root set in SetUp lives outside the fixture, so it is put back to the empty string here,
  // before the tree member is destroyed.
  void TearDown() override { plat::SetRootDir(""); }
  TempDir tree;
};

TEST_F(HostPathTest, MapsComponentsCaseInsensitively) {
  const std::string& r = tree.path();
  struct Case {
    std::string game, host;
  } cases[] = {
      {r + "\\data\\map\\town.map", r + "/Data/Map/Town.MAP"},
      {r + "\\DATA\\\\MAP\\Town.map", r + "/Data/Map/Town.MAP"},  // doubled separators fold
      {r + "/ini/ui/yesno/WINDOW.INI", r + "/ini/UI/YesNo/Window.ini"},
      {r + "\\Save\\Game\\new.txt", r + "/Save/Game/new.txt"},      // a new file keeps its spelling
      {r + "\\save\\GAME\\New\\x.ini", r + "/Save/Game/New/x.ini"},  // below an existing spelling
      {r, r},
  };
  for (const auto& c : cases) {
    auto host = plat::HostPath(c.game);
    // Stops the test on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(host.has_value()) << c.game;
    EXPECT_EQ(*host, c.host) << c.game;
  }
}

TEST_F(HostPathTest, RefusesNamesThatLeaveTheRoot) {
  const std::string& r = tree.path();
  const std::string refused[] = {
      r + "\\..\\x",
      r + "\\Data\\..\\..\\etc\\passwd",
      r + "\\Data\\C:\\x",
      "C:\\Data\\x.map",
      "/etc/passwd",
      "..\\x",
      "\\Data\\x",  // rooted but not under the root
  };
  for (const auto& p : refused) EXPECT_FALSE(plat::HostPath(p).has_value()) << p;
}

TEST_F(HostPathTest, RelativeNamesResolveAgainstTheCurrentDirectory) {
  auto host = plat::HostPath("Game.ini");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(*host, "Game.ini");
  // A root that is only a prefix of another directory's name does not match it.
  EXPECT_FALSE(plat::HostPath(tree.path() + "x\\a").has_value());
}
