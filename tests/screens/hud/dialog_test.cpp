// The talk dialog: the typewriter, the mark-up, Talk.txt's lines and portraits, the end of a
// talk, the wide-screen rows, and the text's edges.
#include "screens/hud/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/paths.h"
#include "engine/shell/gamemain.h"
#include "tests/screens/screens_root.h"
#include "tools/writers/screen_writer.h"

namespace {

// The screens' recorder with every character the fonts draw, in a 20-pixel cell.
class WordArt : public ScreenArt {
 public:
  // One drawn character as the dialog asked for it. A lead of 0 marks a single-byte character; gdi
  // tells which of the two draw calls recorded it.
  struct Word {
    int x, y;
    uint8_t lead, trail;
    uint8_t rgb[3];
    bool gdi;
  };
  std::vector<Word> words;
  void Word(int, const uint8_t c[3], int x, int y, uint8_t lead, uint8_t trail) override {
    words.push_back({x, y, lead, trail, {c[0], c[1], c[2]}, false});
  }
  void GdiWord(int, const uint8_t c[3], int x, int y, uint8_t lead, uint8_t trail) override {
    words.push_back({x, y, lead, trail, {c[0], c[1], c[2]}, true});
  }
  // With the 100-pixel text area this gives five characters to a row, which the expected rows
  // below count on.
  int CellWidth(int) override { return 20; }
  using ScreenArt::Text;
  // Joins the recorded bytes in drawing order. A zero lead is skipped, so single-byte text
  // compares equal to a plain literal and a pair keeps both its bytes.
  std::string Text() const {
    std::string s;
    for (const auto& w : words) {
      if (w.lead) s += static_cast<char>(w.lead);
      s += static_cast<char>(w.trail);
    }
    return s;
  }
};

// The dialog under test is the global one, so its state outlives each test: SetUp puts back what
// the tests change and TearDown ends the talk before the recorder is destroyed.
class DialogTest : public ScreensRootTest {
 protected:
  // The text area: left 30, top 15, 100 x 60 (five characters by three rows).
  void SetUp() override {
    ScreensRootTest::SetUp();
    SetGuiArt(&words);
    writers::IniText text, border;
    text.Section("Init").Key("Left", 30).Key("Top", 15).Key("Width", 100).Key("Height", 60);
    border.Section("Init").Key("Left", -4).Key("Top", -4).Key("Right", 100).Key("Bottom", 50).Key("Image", "c.rpc");
    ScreenFile("Dialog", "Text.ini", text.Text());
    ScreenFile("Dialog", "Boder.ini", border.Text());
    ScreenLayout("Dialog", "Window.ini", writers::ImageIni{.rect = {0, 0, 160, 90}});
    ScreenLayout("Dialog", "Head1.ini", writers::ImageIni{.rect = {0, 100, 50, 50}, .style = 1});
    ScreenLayout("Dialog", "Head2.ini", writers::ImageIni{.rect = {200, 100, 50, 50}, .style = 1});
    // The same name as the border's Image key, so a drawn record with this slot is a corner of the
    // frame.
    m_corner = words.AddRle("c.rpc", 16, 16, 4);
    ASSERT_EQ(dialog.Init(), 1);
    dialog.Move(TPoint{});
    dialog.m_dwTyped = 0;
    // Makes town the current map, whose folder is where Talk() below writes its file.
    LoadSmallMap("town.map");
    Language = 1;
  }
  void TearDown() override {
    dialog.Abort();
    // The recorder is a member of this fixture, so the global art pointer must not keep it after
    // the test.
    SetGuiArt(&art);
    ScreensRootTest::TearDown();
  }
  // One drawn frame's characters.
  std::string Frame() {
    // Drawing also advances the typewriter by one character while a line is being typed, so
    // calling this twice does not give the same text until a Key() has shown the rest.
    words.words.clear();
    words.drawn.clear();
    dialog.Draw();
    return words.Text();
  }
  // A key press. While a line is being typed it shows the rest; once the line is out it goes on to
  // the next line or finishes.
  void Key() {
    TMessage m{0, 12, 30, 0, 0};
    dialog.Dispatch(&m);
  }
  void Talk(const std::vector<writers::TalkSection>& sections) {
    Write("script/map/town/Talk.txt", writers::TalkFile(sections));
  }

  WordArt words;
  int m_corner = 0;
  GuiDialog& dialog = gc_GuiDialog;
};

TEST_F(DialogTest, AnEnterTagStartsANewRow) {
  // Ten cells to a row, so the five letters of Hello leave room and only the tag moves the text
  // down, from y 15 to 35.
  dialog.m_sTextWidth = 200;
  dialog.Say("Hello<Enter>World");
  Key();
  EXPECT_EQ(Frame(), "HelloWorld");
  ASSERT_EQ(words.words.size(), 10u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(words.words[i].x, 30 + 20 * i);
    EXPECT_EQ(words.words[i].y, 15);
    EXPECT_EQ(words.words[5 + i].x, 30 + 20 * i);
    EXPECT_EQ(words.words[5 + i].y, 35);
  }
  // A row that fills the area wraps by itself: an Enter then starts the row after the next.
  dialog.m_sTextWidth = 100;
  // The same text is laid out again at the new width: Hello fills its five cells and wraps to y
  // 35, then the tag moves on to 55.
  Frame();
  EXPECT_EQ(words.words[5].y, 55);
}

TEST_F(DialogTest, ColourTagsChangeTheColourOnlyForNamesOfTheTable) {
  struct Case {
    const char* text;
    uint8_t a[3], b[3];
  };
  // Purple is not in the table, so B stays red; names are case-sensitive, so red leaves A white;
  // an unknown tag such as Frame is swallowed without being drawn.
  const Case cases[] = {
      {"<Color=Red>A<Color=Purple>B", {255, 0, 0}, {255, 0, 0}},
      {"<Color=red>A<Color=Cyan>B", {255, 255, 255}, {0, 255, 255}},
      {"A<Frame>B", {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialog.Say(c.text);
    Key();
    EXPECT_EQ(Frame(), "AB");
    ASSERT_EQ(words.words.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(words.words[0].rgb, words.words[0].rgb + 3), std::vector<uint8_t>(c.a, c.a + 3));
    EXPECT_EQ(std::vector<uint8_t>(words.words[1].rgb, words.words[1].rgb + 3), std::vector<uint8_t>(c.b, c.b + 3));
    // The next frame starts white again.
    const uint8_t first = words.words[0].rgb[1];
    Frame();
    EXPECT_EQ(words.words[0].rgb[1], first);
    dialog.Abort();
  }
}

TEST_F(DialogTest, ATalkTypesOnePerFrameShowsTheRestThenGoesOnAndFinishes) {
  Talk({{.name = "T", .lines = {"ABCDEFGH", "XY"}, .heads = {"one.rpc", "two.rpc"}}});
  const int one = words.AddRle("one.rpc", 50, 50), two = words.AddRle("two.rpc", 50, 50);
  dialog.Talk("T");
  ASSERT_FALSE(dialog.IsFinished());
  EXPECT_EQ(dialog.m_Head1.m_nImage, one);
  EXPECT_EQ(Frame(), "A");
  EXPECT_EQ(Frame(), "AB");
  EXPECT_EQ(Frame(), "ABC");
  Key();  // the rest at once
  EXPECT_EQ(Frame(), "ABCDEFGH");
  EXPECT_EQ(dialog.m_bTypedOut, 1u);
  Key();  // line 2, on the other side
  EXPECT_EQ(Frame(), "X");
  EXPECT_EQ(dialog.m_Head2.m_nImage, two);
  Key();
  EXPECT_EQ(Frame(), "XY");
  // Puts something in the queue, so that finding it empty after the last key proves the finish
  // flushed it.
  Post(0, 27, 1, 1);
  Key();  // past the last line: finished, and the queue emptied
  EXPECT_TRUE(dialog.IsFinished());
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(dialog.m_Head1.m_nImage, 0);
  EXPECT_EQ(dialog.m_Head2.m_nImage, 0);
}

TEST_F(DialogTest, ALongLineStopsAtTheLastRowThatFits) {
  // Twenty characters need four rows, but 60 pixels hold three, at y 15, 35 and 55. The D row is
  // never shown: the next key ends the talk instead of turning a page.
  dialog.Say("AAAAABBBBBCCCCCDDDDD");
  Key();
  EXPECT_EQ(Frame(), "AAAAABBBBBCCCCC");
  EXPECT_EQ(dialog.m_bPageDone, 1u);
  Key();
  EXPECT_TRUE(dialog.IsFinished());
}

TEST_F(DialogTest, InWideScreenTheRowsStartAt520WithoutTheBox) {
  gc_Game.m_bWideScreen = 1;
  dialog.Say("AAAAABBBBBCCCCCDDDDD");
  Key();
  EXPECT_EQ(Frame(), "AAAAABBBBBCCCCC");
  // Three rows of 20 pixels from 520 put the last one at 560; the layout's Top of 15 is not used
  // here.
  EXPECT_EQ(words.words.front().y, 520);
  EXPECT_EQ(words.words.back().y, 560);
  for (const auto& d : words.drawn) EXPECT_NE(d.slot, m_corner) << "a frame corner";
  // Without wide screen the box's corners are drawn.
  gc_Game.m_bWideScreen = 0;
  Frame();
  EXPECT_EQ(std::count_if(words.drawn.begin(), words.drawn.end(), [&](const auto& d) { return d.slot == m_corner; }), 4);
}

TEST_F(DialogTest, ALeadByteAtTheEndIsNotPairedWithTheTerminator) {
  // The byte A4 opens a two-byte character, but the string's terminator follows it. Taking that as
  // the trail byte would step past the end of the text.
  dialog.Say("A\xA4");
  Key();
  EXPECT_EQ(Frame(), "A");
  dialog.Abort();
  // A whole pair goes to the GDI font when the language asks for it.
  Language = 0;
  dialog.Say("\xA4\x40");
  Key();
  EXPECT_EQ(Frame(), "\xA4\x40");
  // The text alone would match through either draw call, so the flag checks which font was used.
  EXPECT_TRUE(words.words[0].gdi);
}

TEST_F(DialogTest, AMissingTalkFinishesAndAPortraitNameCannotLeaveItsFolder) {
  dialog.Talk("None");
  EXPECT_TRUE(dialog.IsFinished());

  // The picture exists under the escaping name, so a portrait of 0 shows that the name was
  // refused, not that the image was missing. The talk itself still runs without it.
  words.AddRle("..\\secret.rpc", 50, 50);
  Talk({{.name = "T", .lines = {"A", "B"}, .heads = {"..\\secret.rpc", ""}}});
  dialog.Talk("T");
  EXPECT_FALSE(dialog.IsFinished());
  EXPECT_EQ(dialog.m_Head1.m_nImage, 0);
}

}  // namespace
