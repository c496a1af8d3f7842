// The selection box: choosing and confirming, cancelling, the rows it shows whatever calls filled
// it, the talk file's options, the rows under the cursor and the drawing.
#include "screens/boxes/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/draw16.h"
#include "engine/shell/gamemain.h"
#include "tests/screens/screens_root.h"

// Drives one GuiSelection through written layout files, queued mouse messages and a recorded
// drawing target. SetUp writes the layouts, then initialises and places the box in the play state
// with Language 1; the tests fill options, call Run, post input and let PumpInput deliver it.
// Results are read from the box's fields, from the answers left in the queue and from the text the
// last Draw recorded. Game state, language, mouse and queue are shared globals, so the order of
// posting, pumping and checking matters.
class SelectionTest : public ScreensRootTest {
 protected:
  // The box at (100, 100), 300 x 200, the rows from (20, 30); BtnYes and BtnNo below them.
  void SetUp() override {
    ScreensRootTest::SetUp();
    ScreenFile("Selection", "Window.ini",
               writers::SelectionWindowFile(
                   {.window = {.rect = {100, 100, 300, 200}, .color = "10,20,30"}, .textLeft = 20, .textTop = 30}));
    ScreenLayout("Selection", "BtnYes.ini", writers::TrackBtnIni{.rect = {40, 170, 60, 20}});
    ScreenLayout("Selection", "BtnNo.ini", writers::TrackBtnIni{.rect = {200, 170, 60, 20}});
    // The layout files have to be written before this, since Init is what takes them in.
    box.Init();
    box.Move(TPoint{});
    GameState = GS_PLAY;
    Language = 1;
  }
  void TearDown() override {
    // The highlight test ends with Language 0, so it is put back for whatever runs next.
    Language = 1;
    ScreensRootTest::TearDown();
  }
  // The rows drawn, in order.
  std::vector<std::string> Rows() {
    // Earlier drawing is dropped first so that only this Draw is collected. The box is opened by
    // setting its flag, without Run, and stays open afterwards. Only art.written is read, so this
    // works while Language is not 0.
    art.Clear();
    box.m_bOpen = 1;
    box.Draw();
    std::vector<std::string> rows;
    for (const auto& w : art.written) rows.push_back(w.text);
    return rows;
  }
  // The pointer over row r (0-based) and pressed.
  void Press(int row) {
    // Aims at the middle of a row: row 1 gives y = 100 + 30 + 26 + 13 = 169, inside its band from
    // 156 to 181. The move is queued ahead of the press so the row is under the cursor when the
    // press arrives.
    Post(0, 27, 150, 100 + 30 + 26 * row + 13);
    Post(0, 22, 150, 100 + 30 + 26 * row + 13);
    box.PumpInput();
  }
  // The box's answers among what is queued.
  static std::vector<TMessage> Answers() {
    std::vector<TMessage> out;
    for (const TMessage& m : Posted())
      if (m.message == 800 || m.message == 801) out.push_back(m);
    return out;
  }
  GuiSelection box;
};

TEST_F(SelectionTest, PressingTheSecondRowAndThenYesChoosesTwo) {
  box.Clear();
  box.SetOption(0, "Go");
  box.SetOption(1, "Stay");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1-Go", "2-Stay"}));
  // Rows() left the box open by hand; it is closed so that Run does the opening.
  box.m_bOpen = 0;
  uint32_t held = 1;
  // A carried picture is set up to show that Run puts it aside (0 while the box is open) and that
  // closing brings the 3 back.
  gc_Mouse.m_nDragPic = 3;
  gc_Mouse.m_pDragHeld = &held;
  box.Run(7);
  EXPECT_EQ(GameState, GS_SELECTION);
  EXPECT_EQ(box.m_bRunning, 1u);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);

  // Yes before a choice does nothing.
  Click(box.m_BtnYes);
  box.PumpInput();
  EXPECT_TRUE(box.IsOpen());
  EXPECT_TRUE(Answers().empty());

  Press(1);
  // Results count from 1, so row index 1 gives 2.
  EXPECT_EQ(box.m_sResult, 2);
  EXPECT_TRUE(box.IsOpen());  // the choice waits for Yes
  Click(box.m_BtnYes);
  box.PumpInput();
  EXPECT_FALSE(box.IsOpen());
  EXPECT_EQ(box.m_bRunning, 0u);
  EXPECT_EQ(box.m_sResult, 2);
  EXPECT_EQ(box.m_sCount, 0);
  EXPECT_EQ(box.Option(0), nullptr);
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 3);
  const std::vector<TMessage> answers = Answers();
  // The answer is still queued although the box has returned to play, which empties the queue on
  // entry: 800 has to be posted after that change of state. Its p1 is the 7 handed to Run.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, 800u);
  EXPECT_EQ(answers[0].p1, 7u);
}

TEST_F(SelectionTest, NoAnswersOnlyWhileCancellingIsAllowedWithTheCancelValue) {
  box.Clear();  // cancelling forbidden
  box.SetOption(0, "Go");
  box.Run(0);
  Click(box.m_BtnNo);
  box.PumpInput();
  EXPECT_TRUE(box.IsOpen());
  EXPECT_TRUE(Answers().empty());

  // The second argument, 9, is what m_sResult holds after No.
  box.EnableCancel(0, 9);
  Click(box.m_BtnNo);
  box.PumpInput();
  EXPECT_FALSE(box.IsOpen());
  EXPECT_EQ(box.m_sResult, 9);
  EXPECT_EQ(box.m_bRunning, 0u);
  // 801 goes before the return to play, whose entry empties the queue: the script reads the
  // result. Run from the script-only state, it stays queued.
  EXPECT_TRUE(Answers().empty());
  GameState = GS_SCRIPT;
  // No Clear comes between the two runs, so the permission to cancel given above still holds for
  // this one.
  box.SetOption(0, "Go");
  box.Run(5);
  Click(box.m_BtnNo);
  box.PumpInput();
  EXPECT_EQ(GameState, GS_SCRIPT);
  const std::vector<TMessage> answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, 801u);
  EXPECT_EQ(answers[0].p1, 5u);
}

TEST_F(SelectionTest, TheRowsShownAreAlwaysOptionsThatAreThere) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> calls;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"in order", {{0, "a"}, {1, "b"}, {2, "c"}}, {"1-a", "2-b", "3-c"}},
      {"replaced", {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}, {0, "e"}, {0, "f"}}, {"1-f"}},
      {"past five",
       {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "x"}, {4, "f"}, {-1, "y"}},
       {"1-a", "2-b", "3-c", "4-d", "5-f"}},
      {"a gap", {{0, "a"}, {2, "c"}}, {"1-a"}},
      {"the gap filled", {{0, "a"}, {2, "c"}, {1, "b"}}, {"1-a", "2-b", "3-c"}},
      {"not from the first", {{1, "b"}}, {}},
      {"empty texts", {{0, ""}, {1, "b"}}, {}},
  };
  // The count is the length of the unbroken run of non-empty options from index 0. Setting 0 and 2
  // shows one row, and adding 1 then shows three, so the text behind a gap is kept. Indexes 5 and
  // -1 are ignored, and setting an index again replaces its text without adding a row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.Clear();
    for (const auto& [n, text] : c.calls) box.SetOption(n, text);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(box.m_sCount, static_cast<int>(c.rows.size()));
  }
  // Texts from before a Clear are not shown again.
  box.Clear();
  box.SetOption(1, "b");
  EXPECT_EQ(Rows(), std::vector<std::string>{});
}

TEST_F(SelectionTest, TheTalkFileGivesTheOptionsOfItsSection) {
  writers::IniText talk;
  // Keys count from 1 and options from 0, so key "1" becomes option 0.
  talk.Section("ask").Key("1", "Yes").Key("2", "No");
  talk.Section("gaps").Key("1", "one").Key("3", "three");
  // Forty characters go in and 29 are shown: longer texts are cut, not refused.
  talk.Section("long").Key("1", std::string(40, 'x'));
  Write("script/map/town/Talk.txt", talk.Text());
  LoadSmallMap("town.map");
  box.LoadTalk("ask");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1-Yes", "2-No"}));
  box.LoadTalk("gaps");
  EXPECT_EQ(Rows(), std::vector<std::string>{"1-one"});
  box.FreeOptions();
  // Key 3 of "gaps" belongs to option 2, which lies beyond the count of 1; freeing has to reach
  // past the rows shown.
  EXPECT_EQ(box.Option(2), nullptr);
  box.LoadTalk("long");
  EXPECT_EQ(Rows(), std::vector<std::string>{"1-" + std::string(29, 'x')});
  box.LoadTalk("");  // nothing
  EXPECT_EQ(Rows().size(), 1u);

  ClearDebugLog();
  // No talk file was written for this map. The failed load must still leave no rows from the
  // previous section, besides logging the error.
  LoadSmallMap("field.map");
  box.LoadTalk("ask");
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  EXPECT_NE(DebugLogText().find("Open file <Talk.txt> error"), std::string::npos);
}

TEST_F(SelectionTest, TheRowUnderTheCursorIsHighlightedUntilOneIsChosen) {
  box.Clear();
  for (int i = 0; i < 3; ++i) box.SetOption(i, "x");
  box.Run(0);
  struct Case {
    int x, y;
    int hovered;
  };
  // Rows start 130 down; each 26 high, a boundary belonging to the lower row.
  const Case cases[] = {
      {150, 131, 0},  {150, 155, 0},  {150, 156, 1},  {150, 181, 1}, {150, 182, 2},  {150, 208, 2},
      {150, 210, -1}, {150, 130, -1}, {100, 140, -1}, {399, 140, 0}, {400, 140, -1},
  };
  // Row = (y - 130) / 26: 155 gives 0 and 156 gives 1. The outer edges differ: y = 130 hits
  // nothing, while 208, which would divide to 3, still counts as the last row. Across, the box's
  // own edges at 100 and 400 are outside.
  for (const Case& c : cases) {
    Post(0, 27, c.x, c.y);
    box.PumpInput();
    EXPECT_EQ(box.m_sHovered, c.hovered) << c.x << "," << c.y;
  }
  Post(0, 27, 150, 160);
  box.PumpInput();
  art.Clear();
  box.Draw();
  // The cursor at y = 160 is on row 1, whose top is 130 + 26 = 156. The bar starts 5 right of the
  // text's x of 120 and is 250 wide; the pixel checks show that its right and bottom edges are
  // painted too.
  EXPECT_EQ(box.m_rcHighlight.left, 125);
  EXPECT_EQ(box.m_rcHighlight.top, 156);
  EXPECT_EQ(box.m_rcHighlight.right, 375);
  EXPECT_EQ(box.m_rcHighlight.bottom, 175);
  EXPECT_EQ(Px(125, 156), MakeColor16(0, 25, 25));
  EXPECT_EQ(Px(375, 175), MakeColor16(0, 25, 25));
  ASSERT_EQ(art.written.size(), 3u);
  EXPECT_EQ(art.written[1].x, 120);
  EXPECT_EQ(art.written[1].y, 158);
  EXPECT_EQ(art.written[1].lineWidth, 250);
  EXPECT_EQ(std::vector<int>(art.written[1].rgb, art.written[1].rgb + 3), (std::vector<int>{255, 255, 120}));
  // A row that is not lit takes the colour from the window file.
  EXPECT_EQ(std::vector<int>(art.written[0].rgb, art.written[0].rgb + 3), (std::vector<int>{10, 20, 30}));

  // Once a row is chosen it stays lit wherever the cursor goes; with Language 0 the GDI font.
  Post(0, 27, 150, 140);
  Post(0, 22, 150, 140);
  // y = 200 lies on row 2, yet row 0, pressed at 140, must keep the highlight blue of 120 while
  // row 2 has the plain 30.
  Post(0, 27, 150, 200);
  box.PumpInput();
  Language = 0;
  art.Clear();
  box.Draw();
  EXPECT_TRUE(art.written.empty());
  ASSERT_EQ(art.gdi.size(), 3u);
  EXPECT_EQ(art.gdi[0].rgb[2], 120);
  EXPECT_EQ(art.gdi[2].rgb[2], 30);
}

TEST_F(SelectionTest, FittingKeepsTheBoxOnTheScreen) {
  box.m_Window.m_nLeft = 700;
  box.m_Window.m_nTop = -20;
  // The box is 300 wide on an 800 wide screen, so left 700 is pulled back to 500 and top -20 is
  // raised to 0. The buttons move along: BtnNo ends at 500 + 200 = 700.
  box.FitToView();
  EXPECT_EQ(box.m_Window.m_rcScreen.left, 500);
  EXPECT_EQ(box.m_Window.m_rcScreen.top, 0);
  EXPECT_EQ(box.m_BtnNo.m_rcScreen.left, 700);
}
