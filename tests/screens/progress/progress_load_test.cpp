// The sample town loaded behind the loading window: the map's body on the worker, the window's
// loop on this thread, and the map and the window as they should be once the load is over.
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
#include "world/map/maphooks.h"

namespace {

std::thread::id g_loadThread;
int (*g_load)(void*) = nullptr;

int RecordedLoad(void* arg) {
  g_loadThread = std::this_thread::get_id();
  return g_load(arg);
}
int RecordedRun(int (*load)(void*), void* arg) {
  g_load = load;
  return gc_GuiProgress.Run(RecordedLoad, arg);
}

TMapHooks WindowHooks() {
  TMapHooks h = DefaultMapHooks();
  FillProgressMapHooks(h);
  h.progressRun = RecordedRun;
  return h;
}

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
    static const TMapHooks hooks = WindowHooks();
    SetMapHooks(&hooks);
    ASSERT_EQ(Map.Init(), 1);
  }
  void TearDown() override {
    Map.Free();
    SetMapHooks(nullptr);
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
  EXPECT_NE(g_loadThread, std::this_thread::get_id());
  EXPECT_EQ(Map.GetLoadCount(), loads + 1);
  EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), std::make_pair(40, 80));
  // The bar's step picture (384 pixels, 8 inside at each end) was loaded and ended full.
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nTotal, 368);
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 368);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
  EXPECT_EQ(DebugLogText().find("Progress:"), std::string::npos) << DebugLogText();
  EXPECT_EQ(DebugLogText().find("TsBmp16::Open"), std::string::npos) << DebugLogText();
}

}  // namespace
