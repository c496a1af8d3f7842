// The real program driven headless by an input file: the messages its input posts.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

TEST(InputProgramTest, AnInputFileDrivesTheMessagesOfTheRunningGame) {
  TempDir root;
  ASSERT_TRUE(MakeSampleData(root.path()));
  root.WriteFile("input.txt",
                 "# keys, then the mouse, then a modifier outside the scanned ranges\n"
                 "2 key down Left_Shift\n"
                 "3 key down A\n"
                 "4 key up A\n"
                 "5 key up Left_Shift\n"
                 "6 move 400 300\n"
                 "8 button down left\n"
                 "10 button up left\n"
                 "12 key down Right_Ctrl\n"
                 "13 key down Escape\n"
                 "14 key up Escape\n"
                 "14 key up Right_Ctrl\n"
                 "30 button down right\n"
                 "31 button up right\n");
  RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()},
                           {{"GAME_EXIT_AFTER", "60"},
                            {"GAME_FIXED_TICK", "10"},
                            {"GAME_INPUT", root.path() + "/input.txt"},
                            {"GAME_TRACE", root.path() + "/trace.txt"}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // frame, target, code, p1, p2, p3. Frame 0 only acquires the devices; the pointer rests from
  // frame 7 (tick 70), so the first 28 comes at tick 570.
  EXPECT_EQ(root.ReadFile("trace.txt"),
            "2 0 12 42 1 0\n"
            "3 0 12 30 1 0\n"
            "3 0 13 42 1 0\n"
            "4 0 11 30 1 0\n"
            "4 0 13 42 1 0\n"
            "5 0 11 42 0 0\n"
            "6 0 27 400 300 0\n"
            "8 0 22 400 300 0\n"
            "9 0 23 400 300 0\n"
            "10 0 21 400 300 0\n"
            "13 0 12 1 2 0\n"
            "14 0 11 1 0 0\n"
            "30 0 25 400 300 0\n"
            "31 0 24 400 300 0\n"
            "57 0 28 400 300 0\n");
  EXPECT_EQ(root.ReadFile("debug.txt").find("Overflow"), std::string::npos);
}
