// The loading window with its worker: the load runs on the worker while this thread loops, and
// the window waits for the worker (and in caption mode for the caption) before it goes. This file
// is also built alone under ThreadSanitizer (progress_tsan_test).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/input/msgqueue.h"
#include "platform/system.h"
#include "screens/hud/caption.h"
#include "screens/progress/progress.h"
#include "tests/engine/data_root.h"
#include "tools/writers/ini_writer.h"
#include "world/map/map.h"

namespace {

struct LoadRecord {
  std::thread::id thread;
  int stops = 1;  // whether the load stops the window itself
};

int ThreadedLoad(void* arg) {
  auto* r = static_cast<LoadRecord*>(arg);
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

// A load that posts one step and stops the window at once: whatever the loop still shows after
// it is the caption's.
int QuickLoad(void*) {
  gc_GuiProgress.Lock();
  gc_MsgQueue.Post(0, 1101);
  gc_GuiProgress.Unlock();
  gc_GuiProgress.Stop();
  return 1;
}

// A bar of total 300 that Start does not load again.
void PrimeBar() {
  TvProgressBar& bar = gc_GuiProgress.m_Bar;
  bar.m_nTotal = 300;
  bar.m_nStepSize = 10;
  bar.m_bLoaded = 1;
}

class ProgressThreadTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    gc_MsgQueue.Flush();
    gc_GuiProgress.m_bSetUp = 1;  // as the HUD's start-up leaves it
    PrimeBar();
  }
  void TearDown() override {
    gc_GuiCaption.Abort();
    gc_GuiProgress.m_bSetUp = 0;
    gc_MsgQueue.Flush();
    plat::ClearTestTick();
    DataRootTest::TearDown();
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
  // The caption's talk, read from the current map's script folder as the window starts: four
  // columns of text, so that it ends once the fourth has passed the screen's right edge (800),
  // 1057 scroll steps of 11 ms after its start.
  writers::IniText talk;
  talk.Section("words").Key("1", std::string(30, 'a') + std::string(30, 'b') + "c").Key("2", "second");
  std::string map = Map.GetName();
  map.resize(map.size() > 4 ? map.size() - 4 : 0);
  Write("script/map/" + map + "/Talk.txt", talk.Text());
  gc_GuiCaption.SetSection("words");
  const uint32_t start = 5000;
  plat::SetTestTick(start);  // the loop's waits move this clock
  gc_GuiProgress.SetCaptionMode(1);
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  EXPECT_FALSE(gc_GuiCaption.IsFinished());
  EXPECT_EQ(gc_GuiProgress.Run(QuickLoad, nullptr), 1);
  // The load stopped the window at once; the window still ran the caption to its end.
  EXPECT_TRUE(gc_GuiCaption.IsFinished());
  EXPECT_STREQ(gc_GuiCaption.m_Columns[3].text, "second");
  EXPECT_GE(plat::TickMs() - start, 1057u * 11);
  EXPECT_EQ(gc_GuiProgress.m_bCaptionMode, 0u);
}

}  // namespace
