// The sample tree's control pictures, drawn by the controls through the engine's libraries.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "gui/controls/button.h"
#include "gui/controls/itembox.h"
#include "gui/controls/progress.h"
#include "gui/controls/simple.h"
#include "platform/files.h"
#include "tests/gui/gui_root.h"
#include "screens/goods/goodsbox.h"

namespace {

// Builds a sample data tree in a temporary folder once for the suite, then loads controls from
// layouts written into it and checks the pixels they leave in m_screen. Set-up swaps the fixture's
// recording art for the engine's own libraries and points the root and gc_GamePath at the tree, so
// it must finish before a control's Init. After Init a test calls Move to place the control, draws
// it and reads the screen. The image libraries are global, so tear-down gives back the references
// a test leaves.
std::unique_ptr<testing_support::TempDir> g_sample;

}  // namespace

class SampleControlsTest : public GuiRootTest {
 protected:
  static void SetUpTestSuite() {
    g_sample = std::make_unique<testing_support::TempDir>();
    ASSERT_TRUE(testing_support::MakeSampleData(g_sample->path()));
  }
  static void TearDownTestSuite() { g_sample.reset(); }
  void SetUp() override {
    GuiRootTest::SetUp();
    SetGuiArt(nullptr);
    plat::SetRootDir(g_sample->path());
    SetRootPath(g_sample->path() + "\\game");
    gc_GamePath.Load();
    SelectBlitters(1);
    // Cleared last: the checks for an empty log then cover the test's own loads and draws, not the
    // path loading above.
    ClearDebugLog();
  }
  void TearDown() override {
    // Some tests load slots without releasing them, and a reference left here would reach the next
    // test. Slot 0 is skipped, as Load() returns it for a failure.
    for (int i = 1; i < TImgLib::kSlots; ++i)
      while (gc_ImgLib.GetRefCount(i)) gc_ImgLib.Release(i);
    for (int i = 1; i < TRle16Lib::kSlots; ++i)
      while (gc_Rle16Lib.GetRefCount(i)) gc_Rle16Lib.Release(i);
    GuiRootTest::TearDown();
  }
  template <class Control>
  std::string SampleLayout(const std::string& name, const Control& c) {
    g_sample->WriteFile("ui/" + name, writers::LayoutIni(c));
    return "\\ui\\" + name;
  }
  // The w x h block at (x, y) after a fresh draw of the control.
  std::vector<uint16_t> Look(TvWindow& w, int width, int height) {
    // Blanking the screen first makes an undrawn pixel read as 0. The block is taken from
    // m_rcScreen, so the control must have been moved into place; pixel (x, y) ends up at y *
    // width + x.
    std::fill(m_screen.begin(), m_screen.end(), 0);
    w.Draw();
    std::vector<uint16_t> v;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) v.push_back(Px(w.m_rcScreen.left + x, w.m_rcScreen.top + y));
    return v;
  }
};

TEST_F(SampleControlsTest, EveryButtonFrameLooksDifferent) {
  TvToggleBtn toggle;
  ASSERT_EQ(toggle.Init(SampleLayout("t.ini", writers::TrackBtnIni{.rect = {100, 100, 96, 28},
                                                                   .image = "\\Gfx\\ui\\common\\ToggleBtn.rpc"})
                            .c_str()),
            1);
  toggle.Move(TPoint{});
  std::set<std::vector<uint16_t>> looks;
  for (uint32_t state = 0; state < 2; ++state)
    for (int look = 0; look < 3; ++look) {
      // The three looks are idle, tracked, and tracked with the button down. The set drops
      // duplicates, so it reaches 2 x 3 = 6 entries only if no two pictures match.
      toggle.m_dwState = state;
      toggle.m_bTracking = look >= 1;
      toggle.m_bDown = look == 2;
      const std::vector<uint16_t> v = Look(toggle, 96, 28);
      // More than 1344 of the 2688 pixels must be lit, so frames that differ but are nearly empty
      // fail too.
      EXPECT_GT(std::count_if(v.begin(), v.end(), [](uint16_t p) { return p != 0; }), 96 * 28 / 2);
      looks.insert(v);
    }
  EXPECT_EQ(looks.size(), 6u);

  TvCheckBtn tab;
  ASSERT_EQ(tab.Init(SampleLayout("c.ini", writers::CheckBtnIni{.rect = {10, 10, 72, 24},
                                                                .image = "\\Gfx\\ui\\common\\CheckBtn.rpc",
                                                                .ctrlStyle = 1})
                         .c_str()),
            1);
  tab.Move(TPoint{});
  looks.clear();
  looks.insert(Look(tab, 72, 24));
  tab.m_bTracking = 1;
  looks.insert(Look(tab, 72, 24));
  tab.m_bChecked = 1;
  looks.insert(Look(tab, 72, 24));
  EXPECT_EQ(looks.size(), 3u);

  for (const char* file :
       {"\\Gfx\\ui\\common\\Button.rpc", "\\Gfx\\ui\\common\\TrackBtn.rpc", "\\Gfx\\ui\\common\\CheckBox.rpc"}) {
    const int slot = gc_Rle16Lib.Load(file, 2);
    ASSERT_NE(slot, 0) << file;
    looks.clear();
    for (int f = 0; f < gc_Rle16Lib.GetFrameCount(slot); ++f) {
      std::fill(m_screen.begin(), m_screen.end(), 0);
      gc_Rle16Lib.Draw(slot, 0, 0, f);
      looks.insert(std::vector<uint16_t>(m_screen.begin(), m_screen.begin() + W * 30));
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(gc_Rle16Lib.GetFrameCount(slot))) << file;
    // A single-frame picture would pass the check above with nothing to compare.
    EXPECT_GE(looks.size(), 2u) << file;
  }
  EXPECT_EQ(DebugLogText(), "");
}

TEST_F(SampleControlsTest, TheMeterShowsItsValueInItsTint) {
  TvMeter meter;
  ASSERT_EQ(meter.Init(SampleLayout("m.ini", writers::MeterIni{.rect = {50, 60, 160, 10},
                                                               .image = "\\Gfx\\ui\\common\\Meter.mpc"})
                           .c_str()),
            1);
  EXPECT_EQ(gc_ImgLib.GetFrameCount(meter.m_nImage), 4);
  meter.Move(TPoint{});
  // 1 of 4 over 160 pixels fills 40 columns, so 40 x 10 = 400 pixels are lit and the columns from
  // 40 on stay black.
  meter.SetValue(1, 4, 0);
  meter.Tint(255, 0, 0);
  const std::vector<uint16_t> v = Look(meter, 160, 10);
  int lit = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 160; ++x) {
      const uint16_t p = v[size_t(y) * 160 + x];
      if (x >= 40)
        EXPECT_EQ(p, 0) << x << "," << y;
      else
        lit += p != 0;
      // In a 5-6-5 pixel, 0x07FF covers green and blue; a pure red tint must leave both at 0.
      EXPECT_EQ(p & 0x07FF, 0) << x << "," << y;  // red only
    }
  EXPECT_EQ(lit, 400);
}

TEST_F(SampleControlsTest, TheLoadingBarGrowsOverItsBackground) {
  g_sample->WriteFile(
      "ui/p.ini", writers::LayoutIni(writers::ProgressIni{
                      .left = 200, .top = 500, .inLeft = 8, .inTop = 8, .image = "Back.mpc", .stepImage = "Step.mpc"}));
  TvProgressBar bar;
  ASSERT_EQ(bar.Init("\\ui\\p.ini"), 1);
  EXPECT_EQ(std::vector<int>({bar.m_nWidth, bar.m_nHeight, bar.m_nTotal}), std::vector<int>({400, 40, 368}));
  bar.LoadImages();
  bar.Move(TPoint{});
  // Half of 368 is 184 pixels. The bar starts at 200 + 8 = 208, so its last column is 391 and 392
  // shows the background again.
  bar.SetPercent(50);
  bar.Draw();
  const uint16_t groove = Px(200 + 300, 500 + 20);
  EXPECT_NE(Px(200 + 8 + 100, 500 + 20), groove);  // under the bar
  EXPECT_NE(groove, 0);
  EXPECT_EQ(Px(200 + 8 + 184, 500 + 20), groove);  // just past it
  EXPECT_NE(Px(200 + 8 + 183, 500 + 20), groove);
  bar.Unload();
  EXPECT_EQ(DebugLogText(), "");
}

TEST_F(SampleControlsTest, TheBoardCoversTheLockedRowsOfTheGrid) {
  writers::ItemBoxIni ini{.rect = {100, 50, 0, 0},
                          .widthNum = 6,
                          .heightNum = 8,
                          .borderWidth = 2,
                          .boardTop = 90,
                          .boxWidth = 28,
                          .boxHeight = 28,
                          .boardLevel = 2,
                          .image = "\\Gfx\\ui\\common\\ItemGrid.rpc",
                          .board = "\\Gfx\\ui\\common\\Board.rpc"};
  TvGoodsBox box;
  ASSERT_EQ(box.Init(SampleLayout("box.ini", ini).c_str()), 1);
  EXPECT_EQ(box.m_sBoardFrames, 5);
  // 5 rows of 6 cells are open, rows 0 to 4 of the 8.
  EXPECT_EQ(box.GetUsableCells(), 30);
  box.Move(TPoint{});
  box.Paint();
  // A well of the last open row (4) and one of the first locked row (5), at the same column.
  const uint16_t open = Px(100 + 2 + 14, 50 + 2 + 4 * 30 + 14), locked = Px(100 + 2 + 14, 50 + 2 + 5 * 30 + 14);
  // Cells repeat every 30 pixels, 28 plus a border of 2, and 14 reaches the middle of one.
  // Equality with row 0 proves that row 4 shows the plain grid rather than the board.
  EXPECT_EQ(open, Px(100 + 2 + 14, 50 + 2 + 14));
  EXPECT_NE(locked, open);
  box.SetRows(5);
  std::fill(m_screen.begin(), m_screen.end(), 0);
  box.Paint();
  EXPECT_EQ(Px(100 + 2 + 14, 50 + 2 + 5 * 30 + 14), open);
  EXPECT_EQ(DebugLogText(), "");
}
