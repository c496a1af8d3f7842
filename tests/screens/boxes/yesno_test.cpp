// The yes/no box: the answers with their request id, the carried item put aside and back, the
// placement and the dimmed box.
#include "screens/boxes/yesno.h"

#include <gtest/gtest.h>

#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "tests/screens/screens_root.h"

class YesNoTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    ScreenLayout("YesNo", "Window.ini", writers::WindowIni{.rect = {100, 100, 200, 80}});
    ScreenLayout("YesNo", "Label.ini", writers::LabelIni{.rect = {10, 10, 180, 20}, .font = 16});
    ScreenLayout("YesNo", "BtnYes.ini", writers::TrackBtnIni{.rect = {20, 50, 60, 20}});
    ScreenLayout("YesNo", "BtnNo.ini", writers::TrackBtnIni{.rect = {120, 50, 60, 20}});
    box.Init();
    GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
    box.Move(TPoint{});
  }
  // Asked from the panels (state 5) while an item is carried.
  void Ask() {
    GameState = GS_PANEL;
    gc_Mouse.m_nDragPic = 6;
    gc_Mouse.m_pDragHeld = &held;
    box.Open(42, "Sell?");
  }
  GuiYesNo box;
  uint32_t held = 1;
};

TEST_F(YesNoTest, EachWayOfAnsweringClosesTheBoxAndAnswersWithTheRequestId) {
  struct Case {
    const char* name;
    TvTrackBtn GuiYesNo::*button;  // null: the Esc key
    uint32_t code;
  };
  const Case cases[] = {
      {"yes", &GuiYesNo::m_BtnYes, 800},
      {"no", &GuiYesNo::m_BtnNo, 801},
      {"esc", nullptr, 801},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ask();
    EXPECT_EQ(GameState, GS_YESNO);
    EXPECT_STREQ(box.m_Label.m_szText, "Sell?");
    EXPECT_EQ(gc_Mouse.m_nDragPic, 0);  // put aside: the buttons hear the mouse
    Post(0, 12, 2);                     // another key does nothing
    if (c.button)
      Click(box.*c.button);
    else
      Post(0, 12, 1);
    box.Tick();
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(GameState, GS_PANEL);
    EXPECT_EQ(gc_Mouse.m_nDragPic, 6);
    EXPECT_EQ(gc_Mouse.m_pDragHeld, &held);
    bool answered = false;
    for (const TMessage& m : Posted())
      if (m.message == 800 || m.message == 801) {
        EXPECT_EQ(m.message, c.code);
        EXPECT_EQ(m.p1, 42u);
        answered = true;
      }
    EXPECT_TRUE(answered);
  }
}

TEST_F(YesNoTest, MessagesBehindTheAnswerStayQueued) {
  Ask();
  Post(0, 12, 1);
  Post(0, 12, 30);
  box.PumpInput();
  const std::vector<TMessage> left = Posted();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].p1, 30u);
  EXPECT_EQ(left[1].message, 801u);
}

TEST_F(YesNoTest, CenteringKeepsTheBoxInsideThePanelOrigin) {
  struct Case {
    int x, y;
    int left, top;
  };
  const Case cases[] = {
      {400, 300, 300, 260},  // centred
      {10, 10, 0, 0},        // would start left of and above the origin
      {790, 590, 600, 520},  // would reach past its right and bottom
  };
  for (const Case& c : cases) {
    box.CenterAt(c.x, c.y);
    EXPECT_EQ(box.m_Window.m_rcScreen.left, c.left) << c.x;
    EXPECT_EQ(box.m_Window.m_rcScreen.top, c.top) << c.x;
    EXPECT_EQ(box.m_rcBox.left, c.left);
    EXPECT_EQ(box.m_rcBox.bottom, c.top + 80);
    EXPECT_EQ(box.m_BtnYes.m_rcScreen.left, c.left + 20);
  }
  // From an origin that is not the screen's corner.
  GuiPanels::MoveAll(plat::Rect{50, 40, 850, 640});
  box.CenterAt(10, 10);
  EXPECT_EQ(box.m_Window.m_rcScreen.left, 50 + 50);
}

TEST_F(YesNoTest, TheBoxIsDimmedUnderItsControlsAndClippedToTheScreen) {
  const uint16_t grey = MakeColor16(200, 200, 200);
  std::fill(m_screen.begin(), m_screen.end(), grey);
  uint16_t dimmed = grey;
  DimPixels(&dimmed, 1, 4);
  gc_DirtyGrid.Init();
  Ask();
  box.Draw();
  EXPECT_EQ(Px(100, 100), dimmed);
  EXPECT_EQ(Px(299, 179), dimmed);
  EXPECT_EQ(Px(300, 179), grey);
  EXPECT_EQ(Px(99, 100), grey);
  ASSERT_FALSE(art.written.empty());
  EXPECT_EQ(art.written[0].text, "Sell?");
  // A layout reaching past every edge dims what lies on the screen only.
  box.m_Window.m_nLeft = -50, box.m_Window.m_nTop = -40;
  box.m_Window.m_nWidth = W + 100, box.m_Window.m_nHeight = H + 80;
  box.Move(TPoint{});
  box.Draw();
  EXPECT_EQ(Px(0, 0), dimmed);
  EXPECT_EQ(Px(W - 1, H - 1), dimmed);
  // Closed: nothing.
  std::fill(m_screen.begin(), m_screen.end(), grey);
  box.Close();
  box.Draw();
  EXPECT_EQ(Px(400, 300), grey);
}
