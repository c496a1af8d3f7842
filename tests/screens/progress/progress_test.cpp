// The loading window on one thread: its messages, the bar's creep, its stop and what happens
// when it cannot make its event, mutex or worker.
#include "screens/progress/progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"

namespace {

// A bar of the given total that Start does not load again.
void PrimeBar(int total, int step = 10) {
  TvProgressBar& bar = gc_GuiProgress.m_Bar;
  bar.m_nTotal = total;
  bar.m_nPosition = 0;
  bar.m_nStepSize = step;
  bar.m_bLoaded = 1;
}

void Post(uint32_t code, uint32_t p1 = 0) {
  gc_GuiProgress.Lock();
  gc_MsgQueue.Post(0, code, p1);
  gc_GuiProgress.Unlock();
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gc_MsgQueue.Flush();
    ClearDebugLog();
    gc_GuiProgress.m_bCaptionMode = 0;
    gc_GuiProgress.m_bAutoAdvance = 0;
    gc_GuiProgress.m_bSetUp = 1;  // as the HUD's start-up leaves it
    PrimeBar(300);
  }
  void TearDown() override {
    gc_GuiProgress.Stop();
    gc_GuiProgress.m_bSetUp = 0;
    SetProgressSystem(nullptr);
    gc_MsgQueue.Flush();
  }
};

TEST_F(ProgressTest, MessagesMoveTheBarWhileOpen) {
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  struct Case {
    uint32_t code, p1;
    int position;
  };
  // 50 % of 300, then back to 40 %; a step of 7 from there; full; codes outside the set and the
  // stop code change nothing.
  const Case cases[] = {{1103, 50, 150}, {1108, 40, 120}, {1104, 7, 120}, {1101, 0, 127},
                        {1102, 0, 127},  {1100, 0, 127},  {1110, 0, 127}, {1105, 0, 300}};
  for (const Case& c : cases) {
    const TMessage m{0, c.code, c.p1};
    gc_GuiProgress.HandleMessage(&m);
    EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, c.position) << c.code;
  }
  // Closed, nothing acts.
  gc_GuiProgress.m_bOpen = 0;
  const TMessage m{0, 1108, 10};
  gc_GuiProgress.HandleMessage(&m);
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 300);
}

TEST_F(ProgressTest, AutoAdvanceCreepsUpToItsCap) {
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  Post(1104, 3);
  Post(1106);
  Post(1109, 90);
  for (int i = 0; i < 200; ++i) gc_GuiProgress.Frame();
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 270);
  Post(1107);
  Post(1108, 93);
  for (int i = 0; i < 5; ++i) gc_GuiProgress.Frame();
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 279);
  EXPECT_EQ(gc_MsgQueue.ReadIndex(), gc_MsgQueue.WriteIndex());
}

TEST_F(ProgressTest, StopFillsTheBarEvenWithoutAStep) {
  for (int step : {10, 0, -5}) {
    PrimeBar(300, step);
    ASSERT_EQ(gc_GuiProgress.Start(), 1);
    Post(1104, static_cast<uint32_t>(step));
    gc_GuiProgress.Stop();
    EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 300) << step;
    EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
    EXPECT_FALSE(g_hProgressStop);
    EXPECT_FALSE(g_hProgressMutex);
    // Messages left after the stop are taken and act on nothing.
    Post(1108, 10);
    gc_GuiProgress.Stop();
    EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 300);
  }
}

plat::EventHandle NoEvent() { return nullptr; }
plat::MutexHandle NoMutex() { return nullptr; }
plat::ThreadHandle NoThread(void (*)(void*), void*) { return nullptr; }
plat::EventHandle AnEvent() { return plat::CreateEvent(); }
plat::MutexHandle AMutex() { return plat::CreateMutex(); }

// The load as the map runs it: posts under the lock, then stops the window.
int Load(void* arg) {
  for (int i = 0; i < 3; ++i) Post(1101);
  gc_GuiProgress.Stop();
  *static_cast<std::thread::id*>(arg) = std::this_thread::get_id();
  return 7;
}

TEST_F(ProgressTest, FailuresToMakeTheWindowLetTheLoadRunHere) {
  struct Case {
    TProgressSystem system;
    int started;
    const char* log;
  };
  const Case cases[] = {
      {{NoEvent, AMutex, NoThread}, 0, "Progress:Create Event error!"},
      {{AnEvent, NoMutex, NoThread}, 0, "Progress:Create Event error!"},
      {{AnEvent, AMutex, NoThread}, 1, "Progress:Create Thread error!"},
  };
  for (const Case& c : cases) {
    ClearDebugLog();
    PrimeBar(300);
    SetProgressSystem(&c.system);
    EXPECT_EQ(gc_GuiProgress.Start(), c.started);
    std::thread::id ranOn;
    EXPECT_EQ(gc_GuiProgress.Run(Load, &ranOn), 7);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_NE(DebugLogText().find(c.log), std::string::npos) << c.log;
    EXPECT_FALSE(g_hProgressStop);
    EXPECT_FALSE(g_hProgressMutex);
    EXPECT_EQ(gc_MsgQueue.ReadIndex(), gc_MsgQueue.WriteIndex());
  }
}

}  // namespace
