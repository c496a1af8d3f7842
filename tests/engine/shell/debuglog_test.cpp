#include <gtest/gtest.h>

#include <string>

#include "engine/shell/debuglog.h"

TEST(DebugLogTest, AppendsLinesWithCrLf) {
  ClearDebugLog();
  DebugLog("RootPath = %s", "x");
  DebugLog("%d", 42);
  EXPECT_EQ(DebugLogText(), "RootPath = x\r\n42\r\n");
}

TEST(DebugLogTest, NearFullDropsWholeLinesAndNeverOverruns) {
  ClearDebugLog();
  const std::string line(198, 'a');  // 200 bytes with CR LF
  for (int i = 0; i < 318; ++i) DebugLog("%s", line.c_str());
  ASSERT_EQ(DebugLogText().size(), 63600u);
  // 400 bytes free: a short line fits; then a line that starts with fewer than 256 free is dropped.
  DebugLog("%s", std::string(150, 'b').c_str());
  EXPECT_EQ(DebugLogText().size(), 63752u);
  DebugLog("c");
  EXPECT_EQ(DebugLogText().size(), 63752u);

  // A long line (the formatter gives up to 1,024 characters) that does not fit whole is dropped.
  ClearDebugLog();
  for (int i = 0; i < 316; ++i) DebugLog("%s", line.c_str());  // 63,200 used, 800 free
  DebugLog("%s", std::string(5000, 'z').c_str());
  EXPECT_EQ(DebugLogText().size(), 63200u);
  DebugLog("%s", std::string(700, 'y').c_str());
  EXPECT_EQ(DebugLogText().size(), 63902u);
  EXPECT_EQ(DebugLogText().substr(63200, 3), "yyy");
  ClearDebugLog();
}

TEST(DebugLogTest, LongLinesAreCutAtTheFormatterLimit) {
  ClearDebugLog();
  DebugLog("%s", std::string(3000, 'q').c_str());
  EXPECT_EQ(DebugLogText().size(), 1026u);
  ClearDebugLog();
}

TEST(RandomTest, ZeroAndOne) {
  EXPECT_EQ(Random(0), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(1), 0);
  for (int i = 0; i < 100; ++i) {
    int r = Random(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
}
