// The loading window read from its files: the layout, the six picture names, the bar, and what
// Start loads and Stop gives back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/gamepath.h"
#include "engine/shell/debuglog.h"
#include "screens/progress/progress.h"
#include "tests/gui/gui_root.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"

namespace {

// Each test gets the folder table, the bar's layout and two registered pictures whose reference
// counts show what the window holds. The window's own Window.ini is left to the test, so a test
// that writes none sees Init fail.
class ProgressFilesTest : public GuiRootTest {
 protected:
  void SetUp() override {
    GuiRootTest::SetUp();
    writers::IniText paths;
    paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini");
    paths.Section("Sort").Key("Gui", "ui");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
    m_back = art.AddImg("Back.mpc", 400, 40);
    m_step = art.AddImg("Step.mpc", 384, 24);
    writers::IniText bar;
    bar.Section("Init").Key("Left", "200").Key("Top", "530").Key("InLeft", "8").Key("InTop", "8");
    bar.Key("Image", "Back.mpc").Key("StepImage", "Step.mpc");
    Write("ini/ui/Progress/Progress.ini", bar.Text());
  }
  void TearDown() override {
    // The window is a global that outlives the test, so it is stopped and marked not set up before
    // the base fixture goes; an assertion that ends a test early may leave it started.
    gc_GuiProgress.Stop();
    gc_GuiProgress.m_bSetUp = 0;
    GuiRootTest::TearDown();
  }
  int m_back = 0, m_step = 0;
};

TEST_F(ProgressFilesTest, StartLoadsAPictureAndTheBarStopGivesThemBack) {
  writers::IniText window;
  window.Section("Init").Key("Left", "10").Key("Top", "20").Key("Width", "780").Key("Height", "560");
  // All six names lead to one file, so the width of 4 checked below holds whichever name Start
  // loads.
  for (const char* key : {"Image0001", "Image0002", "Image0003", "Image0004", "Image0005", "Image0006"})
    window.Key(key, "Pic.bm16");
  Write("ini/ui/Progress/Window.ini", window.Text());
  Write("Gfx/ui/Progress/Pic.bm16", writers::Bm16File(4, 2, 0xFFFF, std::vector<uint16_t>(8, 0xF800)));

  gc_GuiProgress.Init();
  gc_GuiProgress.Move(TPoint{0, 0});
  const plat::Rect& r = gc_GuiProgress.m_rcScreen;
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({10, 20, 790, 580}));
  const plat::Rect& b = gc_GuiProgress.m_Bar.m_rcScreen;
  EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}), std::vector<int>({200, 530, 600, 570}));
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 1u);

  // The current folder holds none of the pictures: Start has to find them through the game paths
  // and leave this folder as it was.
  SetDataDir("\\Elsewhere\\");
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  EXPECT_EQ(gc_GuiProgress.m_Picture.GetWidth(), 4);
  // The step picture is 384 wide and InLeft 8 is taken off both ends: 384 - 16 = 368.
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nTotal, 384 - 16);
  EXPECT_EQ(art.Img(m_back).refs, 1);
  EXPECT_EQ(art.Img(m_step).refs, 1);
  EXPECT_EQ(GetDataDir(), "\\Elsewhere\\");

  gc_GuiProgress.Stop();
  // Stop fills the bar, and the position outlasts the release of its pictures.
  EXPECT_EQ(gc_GuiProgress.m_Bar.m_nPosition, 384 - 16);
  EXPECT_EQ(gc_GuiProgress.m_Picture.GetWidth(), 0);
  EXPECT_EQ(art.Img(m_back).refs, 0);
  EXPECT_EQ(art.Img(m_step).refs, 0);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
}

TEST_F(ProgressFilesTest, WithoutItsLayoutTheWindowKeepsNothing) {
  // A successful Init opens the window, so it is closed first to show that the failed one leaves
  // it closed.
  gc_GuiProgress.m_bOpen = 0;
  gc_GuiProgress.Init();
  EXPECT_NE(DebugLogText().find("TvWindow::Init Error"), std::string::npos);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 0u);
  // The window is set up all the same: the load still opens it and its messages act on the bar.
  EXPECT_EQ(gc_GuiProgress.m_bSetUp, 1u);
  ASSERT_EQ(gc_GuiProgress.Start(), 1);
  EXPECT_EQ(gc_GuiProgress.m_bOpen, 1u);
}

}  // namespace
