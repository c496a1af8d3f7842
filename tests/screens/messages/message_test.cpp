// The message box and the sliding message: where they are drawn, how they close, the talk line,
// and the slide.
#include "screens/messages/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "game/play/game.h"
#include "tests/screens/screens_root.h"

// Each test drives the two boxes directly through their show, tick, draw and dispatch calls, then
// reads their fields, the text recorded in art and the screen pixels. The clock stands still
// unless a test sets it, so times are written as 1000, the tick at which the first line is shown,
// plus an elapsed time.
class MessageTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    ScreenLayout("Message", "Window.ini", writers::WindowIni{.rect = {100, 200, 300, 40}});
    ScreenLayout("Message", "Label.ini", writers::LabelIni{.rect = {10, 10, 280, 20}, .font = 16});
    ScreenLayout("MessageEx", "Window.ini", writers::WindowIni{.rect = {300, 100, 200, 300}, .color = "1,2,3"});
    box.Init();
    // With a zero origin, layout coordinates are screen coordinates: the box covers rows 200 to
    // 239 and its label starts at row 210.
    box.Move(TPoint{});
    ex.Init();
    ex.Move(TPoint{});
  }
  GuiMessage box;
  GuiMessageEx ex;
};

TEST_F(MessageTest, TheBoxIsShiftedToRow599OverThePanelsAndToTheViewsBottomInWideScreen) {
  gc_Game.m_rcFull = {0, 0, 800, 600};
  gc_Game.m_rcView = {0, 100, 800, 230};
  struct Case {
    int32_t state;
    bool wide;
    int shift;
  };
  // Unshifted, the box ends at 240. Over the panels it moves down 599 - 240 = 359 rows; in wide
  // screen it ends at the view's bottom, 230, so it moves by -10, whichever state is set.
  const Case cases[] = {
      {GS_PLAY, false, 0},
      {GS_PANEL, false, 599 - 240},
      {GS_PLAY, true, 230 - 240},  // the box reaches below the view: it rises to end there
      {GS_PANEL, true, 230 - 240},
  };
  const uint16_t grey = MakeColor16(200, 200, 200);
  uint16_t dimmed = grey;
  // The expected shade comes from the engine's own dimming, so the check holds for its rounding.
  DimPixels(&dimmed, 1, 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    GameState = c.state;
    gc_Game.m_bWideScreen = c.wide ? 1 : 0;
    std::fill(m_screen.begin(), m_screen.end(), grey);
    gc_DirtyGrid.Init();
    art.Clear();
    box.ShowLine("Hello");
    box.Draw();
    EXPECT_EQ(box.m_sShift, c.shift);
    ASSERT_EQ(art.written.size(), 1u);
    EXPECT_EQ(art.written[0].y, 210 + c.shift);
    EXPECT_EQ(Px(100, 200 + c.shift), dimmed);
    EXPECT_EQ(Px(100, 239 + c.shift), dimmed);
    // Row 240 is the first below the box; still grey, it shows that the dimming moved with the box
    // and did not spill.
    EXPECT_EQ(Px(100, 240 + c.shift), grey);
  }
  // Wide screen with the box inside the view: no shift.
  gc_Game.m_bWideScreen = 1;
  // The state is still GS_PANEL here, yet the shift is 0 and not 359: wide screen decides first,
  // and a box ending at 240 fits a view ending at 600.
  gc_Game.m_rcFull = gc_Game.m_rcView = {0, 0, 800, 600};
  box.Draw();
  EXPECT_EQ(box.m_sShift, 0);
}

TEST_F(MessageTest, AClickOnTheBoxOrEightSecondsAndAMessageCloseIt) {
  box.ShowLine("Hello");
  TMessage outside{0, 22, 50, 50, 0}, inside{0, 22, 150, 210, 0}, other{0, 27, 0, 0, 0};
  box.Dispatch(&outside);
  EXPECT_TRUE(box.IsOpen());
  box.Dispatch(&inside);
  EXPECT_FALSE(box.IsOpen());

  box.ShowLine("Hello");
  // One millisecond short of the limit the message leaves the box open; at exactly 8000 it closes
  // it.
  plat::SetTestTick(1000 + 7999);
  box.Dispatch(&other);
  EXPECT_TRUE(box.IsOpen());
  plat::SetTestTick(1000 + 8000);
  EXPECT_TRUE(box.IsOpen());  // the limit is looked at only when a message comes
  box.Dispatch(&other);
  EXPECT_FALSE(box.IsOpen());
  // A new line restarts the timer.
  box.ShowLine("a");
  plat::SetTestTick(1000 + 15000);
  box.ShowLine("b");
  box.Dispatch(&other);
  EXPECT_TRUE(box.IsOpen());
  EXPECT_STREQ(box.m_Label.m_szText, "b");
}

TEST_F(MessageTest, ATalkLineFillsTheBox) {
  writers::IniText talk;
  talk.Section("hi").Key("1", "Welcome").Key("2", "more");
  // A section without key 1 still opens the box, with empty text, whereas an empty section name or
  // a map without a talk file does not open it.
  talk.Section("none").Key("2", "only two");
  Write("script/map/town/Talk.txt", talk.Text());
  LoadSmallMap("town.map");
  box.ShowTalk("hi");
  EXPECT_TRUE(box.IsOpen());
  EXPECT_STREQ(box.m_Label.m_szText, "Welcome");
  box.ShowTalk("none");
  EXPECT_TRUE(box.IsOpen());
  EXPECT_STREQ(box.m_Label.m_szText, "");
  // Closed first, so that the checks below can tell a box that was not opened from one left open.
  box.Close();
  box.ShowTalk("");
  EXPECT_FALSE(box.IsOpen());
  LoadSmallMap("field.map");
  box.ShowTalk("hi");
  EXPECT_FALSE(box.IsOpen());
}

TEST_F(MessageTest, TheSlidingMessageFallsInRestsAndRisesOutUntilClosed) {
  ex.Show("0123456789");
  EXPECT_EQ(ex.m_Label.m_nTop, 100);
  EXPECT_EQ(ex.m_Label.m_nHeight, 200);
  // The column is centred: half the window's width of 200, less half of a 20 pixel character,
  // gives 390.
  EXPECT_EQ(ex.m_Label.m_nLeft, 300 + 100 - 10);
  EXPECT_EQ(ex.m_rcBox.top, -300);
  EXPECT_EQ(ex.m_rcBox.bottom, 0);

  std::vector<int> tops;
  // The bound of 100 frames makes a slide that never ends fail instead of hanging the test.
  for (int i = 0; i < 100 && ex.m_byPhase == GuiMessageEx::kSlidingIn; ++i) {
    ex.Tick();
    tops.push_back(ex.m_rcBox.top);
  }
  // 6, 14, 22, ... pixels a frame, stopping exactly at the layout top.
  const std::vector<int> expected = {-294, -280, -258, -228, -190, -144, -90, -28, 42, 100};
  EXPECT_EQ(tops, expected);
  EXPECT_EQ(ex.m_rcBox.bottom, 400);
  EXPECT_EQ(ex.m_byPhase, GuiMessageEx::kShown);

  // Resting: a message after 8 s slides it out; it closes when its bottom reaches 0.
  ex.Tick();
  EXPECT_EQ(ex.m_rcBox.top, 100);
  plat::SetTestTick(1000 + 8000);
  TMessage m{0, 27, 0, 0, 0};
  ex.Dispatch(&m);
  EXPECT_EQ(ex.m_byPhase, GuiMessageEx::kSlidingOut);
  EXPECT_TRUE(ex.IsOpen());
  int frames = 0;
  while (ex.IsOpen() && frames < 100) {
    ex.Tick();
    ++frames;
  }
  EXPECT_FALSE(ex.IsOpen());
  EXPECT_EQ(ex.m_byPhase, GuiMessageEx::kClosed);
  EXPECT_EQ(ex.m_rcBox.bottom, 0);
  EXPECT_LT(frames, 20);

  // Closed while still falling, it rises out all the same.
  for (int fallen : {0, 1, 3, 9}) {
    ex.Show("abc");
    for (int i = 0; i < fallen; ++i) ex.Tick();
    // Closing only starts the rise; the message counts as open until later ticks have carried it
    // out.
    ex.Close();
    frames = 0;
    while (ex.IsOpen() && frames < 100) {
      ex.Tick();
      ++frames;
    }
    EXPECT_FALSE(ex.IsOpen()) << fallen;
  }
}

TEST_F(MessageTest, TheSlidingTextRunsDownItsColumnInsideTheView) {
  gc_Game.m_rcFull = {0, 0, 800, 600};
  gc_Game.m_rcView = {0, 100, 800, 500};
  ex.Show("0123456789");
  for (int i = 0; i < 3; ++i) ex.Tick();
  // A clip rectangle that differs from the view, whose top is 100, lets the last checks notice if
  // drawing leaves the view's clip behind.
  DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  art.Clear();
  ex.Draw();
  ASSERT_EQ(art.erect.size(), 1u);
  const auto& w = art.erect[0];
  EXPECT_EQ(w.size, 20);
  EXPECT_EQ(w.x, 390);
  // Three ticks bring the box's top to -258, and the label lies 100 below it, so the text starts
  // above the screen at -158.
  EXPECT_EQ(w.y, -258 + 100);
  EXPECT_EQ(w.text, "0123456789");
  // A line as wide as one 20 pixel character puts each character on its own row.
  EXPECT_EQ(w.lineWidth, 20);
  EXPECT_EQ(w.lineStep, 600);
  EXPECT_EQ(std::vector<int>(w.rgb, w.rgb + 3), (std::vector<int>{1, 2, 3}));
  // The clip rectangle is put back.
  EXPECT_EQ(DirectDraw::g_rcClip.top, 0);
  EXPECT_EQ(DirectDraw::g_rcClip.bottom, H);
}
