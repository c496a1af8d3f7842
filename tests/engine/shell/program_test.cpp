// The real program under SDL's dummy drivers.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/test_support.h"

using namespace testing_support;

TEST(ProgramTest, RunsFramesAndExitsOnClose) {
  TempDir root;
  ASSERT_TRUE(MakeSampleData(root.path()));
  RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()},
                           {{"GAME_EXIT_AFTER", "30"}, {"GAME_FIXED_TICK", "10"}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::string log = root.ReadFile("debug.txt");
  // The match includes the CR LF, so a logged path that merely begins with this root fails.
  EXPECT_NE(log.find("RootPath = " + root.path() + "\r\n"), std::string::npos) << log;
}

TEST(ProgramTest, SecondInstanceIsRefused) {
  TempDir root;
  ASSERT_TRUE(MakeSampleData(root.path()));
  // This process plays the running instance: it holds the root's lock.
  plat::SetRootDir(root.path());
  // The lock has to be held before the program starts, and the root set before that, or the second
  // start would find nothing running.
  ASSERT_TRUE(plat::TakeInstanceLock());
  RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()}, {{"GAME_EXIT_AFTER", "1"}, {"GAME_FIXED_TICK", "10"}});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(root.ReadFile("debug.txt").find("Program is still running\r\n"), std::string::npos);
  // The root directory is process-wide state, so it is put back for the tests that follow.
  plat::SetRootDir("");
}
