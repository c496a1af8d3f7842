// The sample town loaded behind the loading window: the map's body on the worker, the window's
// loop on this thread, and the map and the window as they should be once the load is over. A map
// loaded before the window is set up loads on this thread with no window at all. This file is
// also built under ThreadSanitizer (progress_tsan_test).
#include <gtest/gtest.h>

#include <thread>

#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "engine/display/pixelformat.h"
#include "engine/shell/debuglog.h"
#include "platform/files.h"
#include "screens/progress/progress.h"
#include "tests/support/test_support.h"
#include "world/map/map.h"

namespace {

// The window's worker, started through the platform as the window asks, noting where it runs.
std::thread::id g_workerThread;
int g_workers = 0;
void (*g_entry)(void*) = nullptr;

void RecordedEntry(void* arg) {
  g_workerThread = std::this_thread::get_id();
  g_entry(arg);
}
plat::ThreadHandle RecordedStart(void (*entry)(void*), void* arg) {
  ++g_workers;
  g_entry = entry;
  return plat::StartThread(RecordedEntry, arg);
}
plat::EventHandle MakeEvent() { return plat::CreateEvent(false, false); }
const TProgressSystem kRecorded = {MakeEvent, plat::CreateMutex, RecordedStart};

class ProgressLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    // The sample tree itself is the root: a load that is not switching maps writes nothing.
    m_oldRoot = plat::RootDir();
    plat::SetRootDir(sample->path());
    SetRootPath(sample->path() + "\\game");
    gc_GamePath.Load();
    SetScreenPixelLayout(true);
    ClearDebugLog();
    g_workerThread = std::thread::id();
    g_workers = 0;
    SetProgressSystem(&kRecorded);
    ASSERT_EQ(Map.Init(), 1);
  }
  void TearDown() override {
    Map.Free();
    gc_GuiProgress.m_bSetUp = 0;
    SetProgressSystem(nullptr);
    gc_MsgQueue.Flush();
    SetDataDir("\\");
    plat::SetRootDir(m_oldRoot);
  }
  std::string m_oldRoot;
};

TEST_F(ProgressLoadTest, TheTownLoadsOnTheWorkerBehindAFullBar) {
  gc_GuiProgress.Init();
  ASSERT_EQ(gc_GuiProgress.m_bOpen, 1u) << DebugLogText();
  gc_GuiProgress.Move(TPoint{0, 0});
  const int loads = Map.GetLoadCount();
  ASSERT_EQ(Map.Load("town.map", 0), 1) << DebugLogText();
  EXPECT_EQ(g_workers, 1);
  EXPECT_NE(g_workerThread, std::thread::id());
  EXPECT_NE(g_workerThread, std::this_thread::get_id());
  EXPECT_EQ(Map.GetLoadCount(), loads + 1);
  EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), std::make_pair(40, 88));
  // The bar's step picture (384 pixels, 8 inside at each end) was loaded and ended full.
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nTotal, 368);
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 368);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
  EXPECT_EQ(DebugLogText().find("Progress:"), std::string::npos) << DebugLogText();
  EXPECT_EQ(DebugLogText().find("TsBmp16::Open"), std::string::npos) << DebugLogText();
}

TEST_F(ProgressLoadTest, BeforeTheWindowIsSetUpTheTownLoadsHereWithNoWindow) {
  ASSERT_EQ(gc_GuiProgress.m_bSetUp, 0u);
  gc_MsgQueue.Post(0, 4242);
  ASSERT_EQ(Map.Load("town.map", 0), 1) << DebugLogText();
  EXPECT_EQ(g_workers, 0);
  EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), std::make_pair(40, 88));
  // Nothing was made for the window, and every queued message was dropped at the load's end.
  EXPECT_FALSE(g_hProgressStop);
  EXPECT_FALSE(g_hProgressMutex);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
  EXPECT_EQ(gc_MsgQueue.ReadIndex(), gc_MsgQueue.WriteIndex());
  EXPECT_EQ(DebugLogText().find("Progress:"), std::string::npos) << DebugLogText();
}

}  // namespace
