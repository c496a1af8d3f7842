// The program ends at once, with exit code 0 and no log, when the code-page library fails.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

// The program is a process of its own, so the resource is hidden through its environment. The
// order matters: all runs share one root, and the last, normal run writes debug.txt, which would
// break the earlier checks. That run also shows that the missing log is due to the failure.
TEST(ProgramStartTest, EndsWithoutALogWhenTheLibraryFails) {
  TempDir root;
  ASSERT_TRUE(MakeSampleData(root.path()));
  for (const char* hide : {"103", "104"}) {
    RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()},
                             {{"GAME_TESSALY_HIDE", hide}, {"GAME_EXIT_AFTER", "5"}, {"GAME_FIXED_TICK", "10"}});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(std::string(hide) == "103" ? "fail to load BIG5 Resource" : "fail to load GB Resource"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(root.Exists("debug.txt"));
  }
  RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()}, {{"GAME_EXIT_AFTER", "5"}, {"GAME_FIXED_TICK", "10"}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(root.Exists("debug.txt"));
}
