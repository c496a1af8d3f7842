// The scroll bar: arrows, pages and slide drags against the position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/scrollbar.h"
#include "tests/gui/gui_root.h"

class ScrollBarTest : public GuiRootTest {
 protected:
  // A bar at (0, 0), 160 x 20: the up arrow over 0..19, the down arrow over 140..159, the slide
  // (20 wide) from 20 to 120; positions 0 to 10.
  void Make(TvScrollBar& bar, int lineSize = 1, int pageSize = 1, int style = 0) {
    Write("ui/slide.ini", writers::LayoutIni(writers::ButtonIni{.rect = {0, 0, 20, 20}}));
    writers::ScrollBarIni ini{.rect = {0, 0, 160, 20},
                              .style = style,
                              .max = 10,
                              .lineSize = lineSize,
                              .pageSize = pageSize,
                              .slideBegin = 20,
                              .slideEnd = 120,
                              .slideBtn = "\\ui\\slide.ini"};
    ini.up.rect = {0, 0, 20, 20};
    ini.down.rect = {140, 0, 20, 20};
    if (style == 1) {
      ini.rect = {0, 0, 20, 160};
      ini.down.rect = {0, 140, 20, 20};
    }
    Write("ui/bar.ini", writers::LayoutIni(ini));
    ASSERT_EQ(bar.Init("\\ui\\bar.ini"), 1);
    bar.Move(TPoint{});
  }
  // One input, then the tree placed again (as the owner's Move does); the positions posted.
  std::vector<uint32_t> Press(TvScrollBar& bar, int x, int y) {
    Send(bar, 22, x, y);
    bar.Move(TPoint{});
    std::vector<uint32_t> out;
    for (const TMessage& m : Posted())
      if (m.target == bar.m_dwId) out.push_back(m.p1);
    return out;
  }
};

TEST_F(ScrollBarTest, ArrowsPagesAndPositions) {
  TvScrollBar bar;
  Make(bar);
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 20);
  EXPECT_EQ(Press(bar, 150, 5), std::vector<uint32_t>{1});  // the down arrow: 10 pixels, one position
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 30);
  EXPECT_EQ(Press(bar, 5, 5), std::vector<uint32_t>{0});
  EXPECT_EQ(Press(bar, 5, 5), std::vector<uint32_t>{0});  // clamped at the start
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 20);
  bar.SetPosition(9);
  bar.Move(TPoint{});
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 110);
  EXPECT_EQ(Press(bar, 135, 5), std::vector<uint32_t>{9});  // page down stays at maximum - page size
  bar.SetPosition(10);
  EXPECT_EQ(bar.m_nPosition, 10);
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 120);
  bar.Move(TPoint{});
  EXPECT_EQ(Press(bar, 60, 5), std::vector<uint32_t>{9});  // page up
  EXPECT_EQ(Press(bar, 125, 5), std::vector<uint32_t>{});  // on the slide
  bar.SetPosition(99);
  EXPECT_EQ(bar.m_nPosition, 10);
  bar.SetRange(5, 2);  // refused
  EXPECT_EQ(std::vector<int>({bar.m_nMin, bar.m_nMax}), std::vector<int>({0, 10}));
  bar.SetRange(0, 20);
  EXPECT_EQ(bar.m_SlideBtn.m_nLeft, 70);
}

TEST_F(ScrollBarTest, TheSlideDragsByItsHeldMessages) {
  struct Case {
    int style, lineSize;
    int dx, dy;
    int slide;
    uint32_t position;
  };
  const Case cases[] = {
      {0, 1, 35, 0, 55, 3},                          // 35 pixels of 100 over 10 positions
      {0, 2, 50, 0, 70, 4},                          // rounded down to a multiple of the line size
      {0, 1, 500, 0, 120, 9},                        // at most maximum - page size
      {0, 1, -5, 0, 20, 0},   {1, 1, 0, 62, 82, 6},  // a vertical bar follows the vertical move
  };
  for (const Case& c : cases) {
    TvScrollBar bar;
    Make(bar, c.lineSize, 1, c.style);
    TMessage held{bar.m_SlideBtn.m_dwId, 202, static_cast<uint32_t>(c.dx), static_cast<uint32_t>(c.dy), 0};
    bar.Dispatch(&held);
    EXPECT_EQ(c.style == 0 ? bar.m_SlideBtn.m_nLeft : bar.m_SlideBtn.m_nTop, c.slide) << c.dx << "," << c.dy;
    const std::vector<TMessage> m = Posted();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, 301u);
    EXPECT_EQ(m[0].p1, c.position) << c.dx << "," << c.dy;
  }
  // A held message of another control is not the slide's.
  TvScrollBar bar;
  Make(bar);
  TMessage other{bar.m_UpBtn.m_dwId, 202, 40, 0, 0};
  bar.Dispatch(&other);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ScrollBarTest, ALineSizeOfZeroLoadsAsOne) {
  TvScrollBar bar;
  Make(bar, 0);
  EXPECT_EQ(bar.m_nLineSize, 1);
  EXPECT_EQ(Press(bar, 150, 5), std::vector<uint32_t>{1});
  // An empty range, or slide range, of 0 is taken as 1.
  Write("ui/flat.ini", writers::LayoutIni(writers::ScrollBarIni{.rect = {0, 0, 100, 10}, .lineSize = 0}));
  TvScrollBar flat;
  ASSERT_EQ(flat.Init("\\ui\\flat.ini"), 1);
  flat.Move(TPoint{});
  Send(flat, 22, 50, 5);
  TMessage held{flat.m_SlideBtn.m_dwId, 202, 3, 0, 0};
  flat.Dispatch(&held);
  EXPECT_EQ(flat.m_nPosition, 0);
}
