// The memo: dragging it about the screen, its scroll bar, and its notes kept in a file.
#include "screens/messages/memo.h"

#include <gtest/gtest.h>

#include "tests/screens/screens_root.h"

class MemoTest : public ScreensRootTest {
 protected:
  // A 200 x 150 window at (100, 100); the notes 10 bytes to a line; the scroll bar at its right.
  void SetUp() override {
    ScreensRootTest::SetUp();
    Write("ini/ui/memo/Window.ini", writers::LayoutIni(writers::WindowIni{.rect = {100, 100, 200, 150}}));
    Write("ini/ui/memo/Memo.ini", writers::LayoutIni(writers::MemoIni{.rect = {10, 10, 80, 120}, .font = 16}));
    writers::ScrollBarIni bar{.rect = {180, 10, 16, 120}, .style = 1, .slideEnd = 96};
    Write("ini/ui/memo/ScrollBar.ini", writers::LayoutIni(bar));
    memo.Init();
    memo.Move(TPoint{});
    memo.Open();
  }
  void Send(uint32_t code, int x, int y, uint32_t target = 0) {
    TMessage m{target, code, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0};
    memo.Dispatch(&m);
  }
  GuiMemo memo;
};

TEST_F(MemoTest, DraggingMovesTheWindowAndKeepsItInsideTheScreen) {
  Send(22, 150, 120);  // grabbed 50, 20 inside
  Send(27, 250, 220);
  EXPECT_EQ(memo.m_Window.m_rcScreen.left, 200);
  EXPECT_EQ(memo.m_Window.m_rcScreen.top, 200);
  EXPECT_EQ(memo.m_Memo.m_rcScreen.left, 210);
  // Far right and down: the right and bottom edges one pixel inside the display.
  Send(27, 2000, 2000);
  EXPECT_EQ(memo.m_Window.m_rcScreen.right, W - 1);
  EXPECT_EQ(memo.m_Window.m_rcScreen.bottom, H - 1);
  // Far left and up: at the corner.
  Send(27, -500, -500);
  EXPECT_EQ(memo.m_Window.m_rcScreen.left, 0);
  EXPECT_EQ(memo.m_Window.m_rcScreen.top, 0);
  // Over the scroll bar the window stays; after the release moves do nothing.
  const plat::Rect bar = memo.m_ScrollBar.m_rcScreen;
  Send(27, bar.left + 2, bar.top + 2);
  EXPECT_EQ(memo.m_Window.m_rcScreen.left, 0);
  Send(21, 300, 300);
  Send(27, 400, 400);
  EXPECT_EQ(memo.m_Window.m_rcScreen.left, 0);
  // A press outside the window starts nothing.
  Send(22, 700, 500);
  Send(27, 600, 400);
  EXPECT_EQ(memo.m_Window.m_rcScreen.left, 0);
}

TEST_F(MemoTest, TheScrollBarShowsTheNotesFromItsLine) {
  for (const char* note : {"aaaaaaaaaa", "bbbbbbbbbbcccccccccc", "dddddddddd"}) memo.AddMemo(note);
  EXPECT_EQ(memo.m_Memo.m_Lines.Count(), 4);
  EXPECT_EQ(memo.m_ScrollBar.m_nMax, 4);
  Send(301, 3, 0, memo.m_ScrollBar.m_dwId);
  EXPECT_EQ(memo.m_Memo.m_nFirstLine, 3);
  EXPECT_STREQ(memo.m_Memo.m_Lines.Get(3), "aaaaaaaaaa");
  Send(301, 1, 0, memo.m_Memo.m_dwId);  // from another control: nothing
  EXPECT_EQ(memo.m_Memo.m_nFirstLine, 3);
  memo.ClearMemo();
  EXPECT_EQ(memo.m_Memo.m_Lines.Count(), 0);
  EXPECT_EQ(memo.m_ScrollBar.m_nMax, 0);
}

TEST_F(MemoTest, TheNotesAreSavedAndLoadedBack) {
  memo.AddMemo("first");
  memo.AddMemo("second");
  m_root.Make("save/game/x");
  ASSERT_EQ(memo.Save("\\save\\game\\Memo.txt"), 1);
  GuiMemo other;
  other.Init();
  ASSERT_EQ(other.Load("\\save\\game\\Memo.txt"), 1);
  EXPECT_EQ(other.m_Memo.m_Lines.Count(), 2);
  EXPECT_STREQ(other.m_Memo.m_Lines.Get(0), "second");
  EXPECT_EQ(other.m_ScrollBar.m_nMax, 2);
  EXPECT_EQ(other.Load("\\save\\game\\none.txt"), 0);
  EXPECT_EQ(other.m_Memo.m_Lines.Count(), 0);
}
