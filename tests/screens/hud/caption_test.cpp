// The caption: lines cut into columns, the drift to the right and the end, the ways to stop it,
// the layout and the drawing.
#include "screens/hud/caption.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/shell/debuglog.h"
#include "tests/screens/screens_root.h"

class CaptionTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    writers::IniText talk;
    talk.Section("long").Key("1", std::string(30, 'a') + std::string(30, 'b') + "c").Key("2", "second");
    talk.Section("empty").Key("2", "never read");
    Write("script/map/town/Talk.txt", talk.Text());
    LoadSmallMap("town.map");
    Write("ini/ui/Caption/window.ini", writers::CaptionFile({.top = 40}));
    caption.Init();
    caption.Move(plat::Rect{0, 0, 800, 600});
  }
  // One step of the drift per 11 ms.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      m_now += 11;
      plat::SetTestTick(m_now);
      caption.Advance();
    }
  }
  GuiCaption caption;
  uint32_t m_now = 1000;
};

TEST_F(CaptionTest, ALineIsCutIntoColumnsOfThirtyBytes) {
  caption.SetSection("long");
  ASSERT_EQ(caption.Start(), 1);
  EXPECT_EQ(std::string(caption.m_Columns[0].text), std::string(30, 'a'));
  EXPECT_EQ(std::string(caption.m_Columns[1].text), std::string(30, 'b'));
  EXPECT_EQ(std::string(caption.m_Columns[2].text), "c");
  EXPECT_EQ(std::string(caption.m_Columns[3].text), "second");
  EXPECT_EQ(std::string(caption.m_Columns[4].text), "");
  EXPECT_EQ(caption.m_sEndColumn, 4);
  EXPECT_EQ(caption.m_bReadDone, 1u);
  for (int k = 0; k < GuiCaption::kColumns; ++k) EXPECT_EQ(caption.m_Columns[k].x, -64 * (k + 1));
  EXPECT_FALSE(caption.IsFinished());
}

TEST_F(CaptionTest, ASectionWithoutLinesEndsWhenTheLastColumnHasPassedTheRightEdge) {
  caption.SetSection("empty");
  ASSERT_EQ(caption.Start(), 1);
  EXPECT_EQ(caption.m_sEndColumn, 0);
  // Column 11 starts at -768 and passes 800 after 1569 steps.
  Step(1568);
  EXPECT_FALSE(caption.IsFinished());
  Step();
  EXPECT_TRUE(caption.IsFinished());
  // Steps closer than 11 ms apart do nothing.
  caption.SetSection("long");
  caption.Start();
  plat::SetTestTick(m_now + 10);
  caption.Advance();
  EXPECT_EQ(caption.m_Columns[0].x, -64);
  Step();
  EXPECT_EQ(caption.m_Columns[0].x, -63);
}

TEST_F(CaptionTest, TheColumnsTakeTheRestOfTheTextAsTheyPass) {
  // Chunks A to H, I to M, then N: twelve columns hold A to L at the start.
  auto chunks = [](char from, char to) {
    std::string s;
    for (char c = from; c <= to; ++c) s += std::string(30, c);
    return s;
  };
  writers::IniText talk;
  talk.Section("many").Key("1", chunks('A', 'H')).Key("2", chunks('I', 'M')).Key("3", chunks('N', 'N'));
  talk.Section("cut").Key("1", chunks('A', 'K'));
  Write("script/map/town/Talk.txt", talk.Text());
  caption.SetSection("many");
  caption.Start();
  EXPECT_EQ(caption.m_Columns[11].text[0], 'L');
  Step(865);  // column 0 passes the edge and takes the next chunk
  EXPECT_EQ(caption.m_Columns[0].text[0], 'M');
  EXPECT_EQ(caption.m_Columns[0].x, -64);
  EXPECT_EQ(caption.m_sCurrent, 1);
  Step(64);
  EXPECT_EQ(caption.m_Columns[1].text[0], 'N');
  Step(64);  // no fourth line: the reading ends at column 2
  EXPECT_EQ(caption.m_sEndColumn, 2);
  EXPECT_STREQ(caption.m_Columns[2].text, "");
  // It ends once column 1, the one before, has passed again.
  Step(800);
  EXPECT_FALSE(caption.IsFinished());
  Step();
  EXPECT_TRUE(caption.IsFinished());

  // A line keeps at most 255 bytes: eight whole chunks and fifteen bytes.
  caption.SetSection("cut");
  caption.Start();
  EXPECT_EQ(std::strlen(caption.m_Columns[8].text), 15u);
  EXPECT_EQ(caption.m_sEndColumn, 9);
}

TEST_F(CaptionTest, EscOrALeftClickStopsIt) {
  struct Case {
    uint32_t code, key;
    bool stops;
  };
  const Case cases[] = {{12, 1, true}, {22, 0, true}, {12, 2, false}, {21, 0, false}, {27, 0, false}};
  for (const Case& c : cases) {
    caption.SetSection("long");
    caption.Start();
    TMessage m{0, c.code, c.key, 0, 0};
    caption.HandleMessage(&m);
    EXPECT_EQ(caption.IsFinished(), c.stops) << c.code << " " << c.key;
  }
  caption.Abort();
  EXPECT_TRUE(caption.IsFinished());
}

TEST_F(CaptionTest, TheColumnsAreDrawnInTheirRectangle) {
  caption.SetSection("long");
  caption.Start();
  Step(100);
  DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  art.Clear();
  caption.Draw();
  ASSERT_EQ(art.erect.size(), size_t{GuiCaption::kColumns});
  EXPECT_EQ(art.erect[0].size, 32);
  EXPECT_EQ(art.erect[0].x, 16 - 64 + 100);
  EXPECT_EQ(art.erect[0].y, 40);
  EXPECT_EQ(art.erect[0].lineStep, 480);
  EXPECT_EQ(art.erect[0].rgb[2], 255);
  EXPECT_EQ(art.erect[1].x, 16 - 128 + 100);
  EXPECT_EQ(DirectDraw::g_rcClip.left, 0);  // put back
  EXPECT_EQ(caption.m_rcRect.right, 784);
  caption.Abort();
  art.Clear();
  caption.Draw();
  EXPECT_TRUE(art.erect.empty());
}

TEST_F(CaptionTest, WithoutTheTalkFileNothingStarts) {
  LoadSmallMap("field.map");
  caption.SetSection("long");
  EXPECT_EQ(caption.Start(), 0);
  EXPECT_TRUE(caption.IsFinished());
  EXPECT_NE(DebugLogText().find("Don't open file Talk.txt"), std::string::npos);
}
