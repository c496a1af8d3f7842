#include <gtest/gtest.h>

#include "engine/shell/timers.h"
#include "platform/system.h"

class TimersTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::ClearTestTick(); }
};

TEST_F(TimersTest, TickTimerFiresFirstAndMeasuresAcrossTheWrap) {
  for (uint32_t start : {0u, 5u, 0x80000005u, 0xFFFFFFF0u}) {
    plat::SetTestTick(start);
    TTickTimer t;
    EXPECT_EQ(t.Check(500), 1) << start;  // a fresh timer fires whatever the tick
    plat::SetTestTick(start + 499);
    EXPECT_EQ(t.Check(500), 0) << start;
    plat::SetTestTick(start + 500);  // across 2^32 for the last start
    EXPECT_EQ(t.Check(500), 1) << start;
    EXPECT_EQ(t.Check(0), 1) << start;  // Check(0) restarts
  }
}

TEST_F(TimersTest, FpsCounter) {
  plat::SetTestTick(10000);
  TFpsCounter c;
  uint32_t fps = 77;
  c.Count(&fps);  // closes the counter's first (long) second: reports nothing
  for (int i = 0; i < 30; ++i) EXPECT_EQ(c.Count(&fps), 0);
  plat::SetTestTick(11050);
  EXPECT_EQ(c.Count(&fps), 1);
  EXPECT_EQ(fps, 30u);
  // A pause of two seconds reports nothing and restarts.
  for (int i = 0; i < 5; ++i) c.Count(&fps);
  plat::SetTestTick(13050);
  fps = 77;
  EXPECT_EQ(c.Count(&fps), 0);
  EXPECT_EQ(fps, 77u);
  plat::SetTestTick(14000);
  c.Count(&fps);
  plat::SetTestTick(14050);
  EXPECT_EQ(c.Count(&fps), 1);
  EXPECT_EQ(fps, 1u);
}

TEST_F(TimersTest, FrameTimerWaitSleepsOutTheFrame) {
  const uint32_t start = 3000000000u;  // above 2^31 ms
  plat::SetTestTick(start);
  TFrameTimer t;
  t.Tick();  // closes the long first second
  plat::SetTestTick(start + 10);  // a frame of 10 ms
  t.Tick();
  // 25 ms per frame at 40 a second: the rest of the frame is slept out (the test clock advances).
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_EQ(plat::TickMs(), start + 25);
  plat::SetTestTick(start + 80);
  t.Tick();  // two frames in 80 ms: late
  EXPECT_EQ(t.Wait(), 1);
  EXPECT_EQ(plat::TickMs(), start + 80);
}
