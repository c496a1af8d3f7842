// The loading window with its worker: the load runs on the worker while this thread loops, and
// the window waits for the worker (and in caption mode for the caption) before it goes. This file
// is also built alone under ThreadSanitizer (progress_tsan_test).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/input/msgqueue.h"
#include "screens/progress/progress.h"

namespace {

struct LoadRecord {
  std::thread::id thread;
  int stops = 1;  // whether the load stops the window itself
  std::atomic<bool> began{false};
};

int ThreadedLoad(void* arg) {
  auto* r = static_cast<LoadRecord*>(arg);
  r->began = true;
  r->thread = std::this_thread::get_id();
  const std::pair<uint32_t, uint32_t> groups[] = {{1104, 5}, {1101, 0}, {1106, 0}, {1109, 90}, {1107, 0}, {1108, 96}};
  for (const auto& [code, p1] : groups) {
    gc_GuiProgress.Lock();
    gc_MsgQueue.Post(0, code, p1);
    gc_GuiProgress.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (r->stops) gc_GuiProgress.Stop();
  return 1;
}

// A caption that ends after a number of scroll steps.
struct FakeCaption {
  int steps = 0, started = 0, startedBeforeLoad = 0;
  LoadRecord* load = nullptr;
} g_caption;

void CaptionStart() {
  ++g_caption.started;
  g_caption.startedBeforeLoad = !g_caption.load->began;
}
void CaptionAdvance() { ++g_caption.steps; }
int CaptionFinished() { return g_caption.steps >= 40; }

// A bar of total 300 that Start does not load again.
void PrimeBar() {
  TvProgressBar& bar = gc_GuiProgress.m_Bar;
  bar.m_nTotal = 300;
  bar.m_nStepSize = 10;
  bar.m_bLoaded = 1;
}

class ProgressThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gc_MsgQueue.Flush();
    PrimeBar();
  }
  void TearDown() override {
    gc_ProgressCaption = TProgressCaption{};
    gc_MsgQueue.Flush();
  }
};

TEST_F(ProgressThreadTest, TheLoadRunsOnTheWorkerAndTheBarEndsFull) {
  for (int stops : {1, 0}) {
    LoadRecord r;
    r.stops = stops;
    PrimeBar();
    ASSERT_EQ(gc_GuiProgress.Start(), 1);
    EXPECT_EQ(gc_GuiProgress.Run(ThreadedLoad, &r), 1);
    EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_NE(r.thread, std::thread::id());
    EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 300) << stops;
    EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
    EXPECT_FALSE(g_hProgressStop);
    EXPECT_FALSE(g_hProgressMutex);
    EXPECT_EQ(gc_MsgQueue.ReadIndex(), gc_MsgQueue.WriteIndex());
  }
}

TEST_F(ProgressThreadTest, CaptionModeWaitsForTheCaptionToEnd) {
  LoadRecord r;
  g_caption = FakeCaption{};
  g_caption.load = &r;
  gc_ProgressCaption.start = CaptionStart;
  gc_ProgressCaption.advance = CaptionAdvance;
  gc_ProgressCaption.finished = CaptionFinished;
  gc_GuiProgress.SetCaptionMode(1);
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  EXPECT_EQ(gc_GuiProgress.Run(ThreadedLoad, &r), 1);
  EXPECT_EQ(g_caption.started, 1);
  EXPECT_EQ(g_caption.startedBeforeLoad, 1);
  EXPECT_GE(g_caption.steps, 40);
  EXPECT_EQ(gc_GuiProgress.m_bCaptionMode, 0u);
}

}  // namespace
