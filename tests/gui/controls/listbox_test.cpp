// The list box's rows, choices and scrolling, and the text list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/controls/listbox.h"
#include "screens/panels/panels.h"
#include "tests/gui/gui_root.h"
#include "screens/panels/panellistbox.h"

// Builds list boxes from layout files written on the spot, fills them with numbered items and
// checks what the rows show and which messages a press posts. The order is Make, Fill, ShowFrom:
// the items reach the row pictures and texts, which the checks read, only when ShowFrom runs.
// Presses go in through Send, and Posted hands back the waiting messages and empties the queue, so
// leftovers have to be drained before the next check. Text lists use none of these helpers and get
// their own layouts.
class ListBoxTest : public GuiRootTest {
 protected:
  void TearDown() override {
    // The panel position outlives the list, so it goes back to the origin here; otherwise a test
    // that moved it to (50, 40) would shift the press points of the tests after it.
    GuiPanels::MoveAll(plat::Rect{});
    GuiRootTest::TearDown();
  }
  // Six rows 30 high of one picture each (rows at y = 30 x i), a text beside each, a bar.
  void Make(TvListBox& list, int style, int lineNumber = 6, int imageNum = 1) {
    writers::ListBoxIni ini{.rect = {10, 20, 200, 180}, .style = style, .lineNumber = lineNumber, .imageNum = imageNum};
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i);
      ini.imageDlg.push_back(Layout("ui/img" + n + ".ini", writers::ImageIni{.rect = {0, 30 * i, 30, 30}, .style = 1}));
      ini.textDlg.push_back(Layout("ui/txt" + n + ".ini", writers::IntroIni{.rect = {40, 30 * i, 120, 30}}));
    }
    ini.scrollBarDlg = "\\ui\\bar.ini";
    Write("ui/bar.ini", writers::LayoutIni(writers::ScrollBarIni{.rect = {180, 0, 20, 180}, .style = 1}));
    ASSERT_EQ(list.Init(Layout("ui/list.ini", ini).c_str()), 1);
  }
  static void Fill(TvListBox& list, int n) {
    ASSERT_EQ(list.AllocItems(n), 1);
    for (int i = 0; i < n; ++i) {
      // Pictures start at 11, so an item's picture is never mistaken for the 0 of an empty row.
      list.Items()[i].image = static_cast<int16_t>(11 + i);
      std::snprintf(list.Items()[i].text, sizeof(list.Items()[i].text), "item%d", i);
    }
  }
  static std::vector<int> Images(const TvListBox& list) {
    std::vector<int> v;
    for (const TvImage& i : list.m_Images) v.push_back(i.m_nImage);
    return v;
  }
};

TEST_F(ListBoxTest, ThreeItemsFillThreeRowsAndARowPressChoosesIt) {
  // The panel hub's screens stand at (50, 40).
  GuiPanels::MoveAll(plat::Rect{50, 40, 850, 640});
  TvPanelListBox list;
  Make(list, 1);
  Fill(list, 3);
  EXPECT_EQ(list.m_ScrollBar.m_nMax, 3);
  list.ShowFrom(0);
  EXPECT_EQ(Images(list), (std::vector<int>{11, 12, 13, 0, 0, 0}));
  EXPECT_STREQ(list.m_Texts[2].m_szText, "item2");
  // Placed again from the panel origin.
  EXPECT_EQ(list.m_rcScreen.left, 60);
  // Panel top 40, list top 20, and row 4 at 4 x 30 = 120 within the list.
  EXPECT_EQ(list.m_Images[4].m_rcScreen.top, 40 + 20 + 120);
  // 125 / 30 gives row 4, which is empty with three items. The press is posted all the same, so
  // whoever handles 401 can receive an item index past the last item.
  Send(list, 22, 65, 40 + 20 + 125);
  const std::vector<TMessage> m = Posted();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>({m[0].message, m[0].p1, m[0].p2}), std::vector<uint32_t>({401, 4, 4}));
  EXPECT_EQ(list.m_sSelRow, 4);

  // The scroll bar's 301 shows the list from its row; rows past the items show nothing.
  TMessage scrolled{list.m_ScrollBar.m_dwId, 301, 1, 0, 0};
  list.Dispatch(&scrolled);
  EXPECT_EQ(list.m_sTop, 1);
  EXPECT_EQ(Images(list), (std::vector<int>{12, 13, 0, 0, 0, 0}));
  EXPECT_STREQ(list.m_Texts[2].m_szText, "");
  // Drops whatever the scroll posted, so that the first message read below is the press's own.
  Posted();
  Send(list, 22, 65, 40 + 20 + 5);
  EXPECT_EQ(Posted()[0].p2, 1u);  // top + row
}

TEST_F(ListBoxTest, StyleZeroShowsTheChosenTextInTheFirstRow) {
  TvPanelListBox list;
  Make(list, 0);
  Fill(list, 4);
  // Set before ShowFrom, which reads the chosen item when it writes the first row's text.
  list.m_sSelItem = 2;
  list.ShowFrom(0);
  EXPECT_STREQ(list.m_Texts[0].m_szText, "item2");
  EXPECT_STREQ(list.m_Texts[1].m_szText, "");
  // Two pictures a row: rows are three of the six cells' pairs.
  TvPanelListBox pairs;
  Make(pairs, 1, 6, 2);
  EXPECT_EQ(pairs.m_sRows, 3);
  Fill(pairs, 5);
  // Scrolling counts rows, not items: row 1 with two pictures a row starts at item 2, so the
  // pictures run 13, 14, 15 and the other cells are cleared.
  pairs.ShowFrom(1);
  EXPECT_EQ(Images(pairs), (std::vector<int>{13, 14, 15, 0, 0, 0}));
}

TEST_F(ListBoxTest, ItemsAreFreedAndAllocatedAgain) {
  TvPanelListBox list;
  Make(list, 1);
  Fill(list, 3);
  Fill(list, 2);  // the first array is given back
  EXPECT_EQ(list.m_sItemCount, 2);
  EXPECT_EQ(list.Items()[1].image, 12);
  list.ReleaseImage();
  EXPECT_EQ(list.m_sItemCount, 0);
  EXPECT_EQ(list.Items(), nullptr);
  list.ShowFrom(0);
  EXPECT_EQ(Images(list), std::vector<int>(6, 0));
  // A refused count returns 0 and leaves the list empty. The log is searched after both calls, so
  // it does not tell which of them wrote the line.
  EXPECT_EQ(list.AllocItems(-1), 0);
  EXPECT_EQ(list.AllocItems(40000), 0);
  EXPECT_NE(DebugLogText().find("Load Save image Error !"), std::string::npos);
  EXPECT_EQ(list.m_sItemCount, 0);

  list.SetRowsStyle(0);
  // A frame other than 0 shows the difference between the two calls: switching animation on keeps
  // the frame, switching it off for the row sets it back to 0.
  list.m_Images[2].m_sFrame = 3;
  list.SetAllRowsAnimated(1);
  EXPECT_TRUE(list.m_Images[5].m_bPlayLoop);
  EXPECT_EQ(list.m_Images[2].m_sFrame, 3);
  list.SetRowAnimated(2, 0);
  // The rows are 0 to 5, so this index is one past the end.
  list.SetRowAnimated(6, 0);
  EXPECT_FALSE(list.m_Images[2].m_bPlayLoop);
  EXPECT_EQ(list.m_Images[2].m_sFrame, 0);
  EXPECT_EQ(list.m_Images[0].m_sStyle, 0);
}

TEST_F(ListBoxTest, ATextListChoosesTheLineUnderThePress) {
  const int sound = art.AddSound("pick.wav");
  writers::TextListIni ini{.rect = {10, 100, 200, 160}, .color = "1,1,1", .selColor = "9,8,7", .sound = "pick.wav"};
  for (int i = 0; i < 8; ++i) ini.items.push_back("line" + std::to_string(i));
  Write("ui/text.ini", writers::LayoutIni(ini));
  TvTextList list;
  ASSERT_EQ(list.Init("\\ui\\text.ini"), 1);
  list.Move(TPoint{});
  EXPECT_EQ(list.m_Lines.Count(), 8);
  Send(list, 22, 20, 145);
  Send(list, 22, 20, 100 + 20 * 9 + 5);  // outside: nothing
  const std::vector<TMessage> m = Posted();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>({m[0].message, m[0].p1}), std::vector<uint32_t>({401, 2}));
  EXPECT_EQ(art.played, std::vector<int>{sound});
  list.Draw();
  ASSERT_EQ(art.written.size(), 9u);  // 160 / 20 lines, then the chosen one again
  EXPECT_EQ(art.written[7].text, "line7");
  EXPECT_EQ(art.written[8].text, "line2");
  EXPECT_EQ(art.written[8].y, 140);
  EXPECT_EQ(art.written[8].rgb[0], 9);
  EXPECT_EQ(art.written[0].lineStep, 20);
  EXPECT_EQ(art.written[0].size, 20);
}

TEST_F(ListBoxTest, CraftedLayoutsLoadSafely) {
  // A line number past the six rows and no pictures a row.
  TvPanelListBox list;
  // Both numbers are brought into range at load: 9 lines become 6, and 0 pictures a row become 1.
  Make(list, 1, 9, 0);
  EXPECT_EQ(list.m_sLineNumber, 6);
  EXPECT_EQ(list.m_sImagesPerRow, 1);
  Fill(list, 8);
  list.ShowFrom(0);
  Send(list, 22, 15, 25);
  EXPECT_EQ(Images(list), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  // A text list of item height 0, a count past its lines and a negative one.
  for (int count : {0, -5, 1000}) {
    writers::TextListIni ini{.rect = {0, 0, 100, 100}, .itemHeight = 0, .itemCount = count, .items = {"a", "b"}};
    Write("ui/bad.ini", writers::LayoutIni(ini));
    TvTextList text;
    ASSERT_EQ(text.Init("\\ui\\bad.ini"), 1);
    EXPECT_EQ(text.m_nItemHeight, 20);
    text.Move(TPoint{});
    Send(text, 22, 5, 95);
    text.m_nSelected = 300;
    text.Draw();
  }
  Posted();
  TvTextList missing;
  EXPECT_EQ(missing.Init("\\ui\\none.ini"), 0);
  EXPECT_NE(DebugLogText().find("TvListBox::Init(\\ui\\none.ini) Open Error"), std::string::npos);
}
