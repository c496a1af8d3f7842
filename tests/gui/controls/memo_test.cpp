// TvMemo's lines and TMemoList's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/memo.h"
#include "tests/gui/gui_root.h"

namespace {

std::vector<std::string> Lines(const TMemoList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

}  // namespace

class MemoTest : public GuiRootTest {};

TEST_F(MemoTest, AddTextCutsLinesAndPutsTheNewestOnTop) {
  TvMemo memo;
  memo.m_nWidth = 160, memo.m_nLineStep = 16;  // 20 bytes a line: lines end at 22
  std::string text;
  for (int i = 0; i < 50; ++i) text += static_cast<char>('a' + i % 26);
  memo.AddText(text.c_str());
  EXPECT_EQ(Lines(memo.m_Lines), (std::vector<std::string>{text.substr(0, 22), text.substr(22, 22), text.substr(44)}));
  memo.AddText("\xA4\xA4\xA4\xE5x");  // 中文x: the double-byte characters stay whole, the last byte too
  EXPECT_EQ(Lines(memo.m_Lines).front(), "\xA4\xA4\xA4\xE5x");
  EXPECT_EQ(memo.m_Lines.Count(), 4);
  EXPECT_EQ(Lines(memo.m_Lines)[1], text.substr(0, 22));
}

TEST_F(MemoTest, LineLengthsAtTheEdges) {
  struct Case {
    int width, step;
    std::vector<size_t> want;  // line lengths of a 70-byte text
  };
  const Case cases[] = {
      {240, 16, {32, 32, 6}},  // 30 bytes a line: each line reaches 32
      {248, 16, {32, 32, 6}},  // 31
      {256, 16, {}},           // 32: nothing
      {160, 0, {}},            // a step of 0 gives no length
      {0, 16, {2, 2, 2}},      // 0 bytes a line: every pair its own line (the first three)
  };
  for (const Case& c : cases) {
    TvMemo memo;
    memo.m_nWidth = c.width, memo.m_nLineStep = c.step;
    memo.AddText(std::string(70, 'q').c_str());
    std::vector<size_t> got;
    for (int i = 0; i < memo.m_Lines.Count() && got.size() < c.want.size(); ++i)
      got.push_back(std::string(memo.m_Lines.Get(i)).size());
    EXPECT_EQ(got, c.want) << c.width << "/" << c.step;
  }
}

TEST_F(MemoTest, DrawShowsWhatFitsFromTheFirstLine) {
  TvMemo memo;
  ASSERT_EQ(
      memo.Init(
          Layout("ui/memo.ini", writers::MemoIni{.rect = {10, 20, 160, 40}, .font = 10, .color = "0,9,0"}).c_str()),
      1);
  EXPECT_EQ(memo.m_nLineStep, 10);
  memo.Move(TPoint{});
  for (const char* l : {"a", "b", "c", "d", "e"}) memo.m_Lines.Add(l);
  memo.SetTopLine(2);
  memo.SetTopLine(5);  // past the lines: kept at 2
  memo.Draw();
  ASSERT_EQ(art.written.size(), 3u);  // 40 / (10 + 2)
  EXPECT_EQ(art.written[0].text, "c");
  EXPECT_EQ(std::vector<int>({art.written[0].x, art.written[0].y, art.written[1].y, art.written[2].y}),
            std::vector<int>({10, 20, 32, 44}));
  EXPECT_EQ(art.written[2].text, "e");
  EXPECT_EQ(art.written[0].lineWidth, 160);
  EXPECT_EQ(art.written[0].rgb[1], 9);
  // A line step of -2 draws nothing.
  art.Clear();
  memo.m_nLineStep = -2;
  memo.Draw();
  EXPECT_TRUE(art.written.empty());
  memo.Clear();
  EXPECT_EQ(memo.m_Lines.Count(), 0);
  EXPECT_EQ(memo.m_nFirstLine, 0);
}

TEST_F(MemoTest, TheListHoldsAtMost256AndChecksItsIndex) {
  TMemoList list;
  EXPECT_EQ(list.Insert("x", 1), 0);
  EXPECT_EQ(list.Insert("x", -1), 0);
  EXPECT_EQ(list.Insert("b", 0), 1);
  EXPECT_EQ(list.Insert("a", 0), 1);
  EXPECT_EQ(list.Insert("c", 2), 1);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"}));
  for (int i = 3; i < 256; ++i) ASSERT_EQ(list.Add("z"), 1);
  EXPECT_EQ(list.Add("over"), 0);
  EXPECT_EQ(list.Insert("over", 0), 0);
  EXPECT_EQ(list.Count(), 256);
  EXPECT_EQ(list.Get(256), nullptr);
}

TEST_F(MemoTest, TheListRoundTripsAndStopsAt256Entries) {
  TMemoList list;
  list.Add("\xB5\x4C\xA6\x57\xA6\xE7");  // 無名氏
  list.Add("");
  list.Add(std::string(255, 'w').c_str());
  Write("save/keep", "");
  ASSERT_EQ(list.Save("\\save\\Memo.ini"), 1);
  TMemoList back;
  back.Add("old");
  ASSERT_EQ(back.Load("\\save\\Memo.ini"), 1);
  EXPECT_EQ(Lines(back), Lines(list));
  // The file as the writer makes it reads the same.
  Write("save/Memo2.ini", writers::MemoListFile(Lines(list)));
  ASSERT_EQ(back.Load("\\save\\Memo2.ini"), 1);
  EXPECT_EQ(Lines(back), Lines(list));

  // A count far past the keys: 256 entries, the missing ones empty.
  writers::IniText ini;
  ini.Section("Memo").Key("Count", 100000).Key("0", "first").Key("300", "late");
  Write("save/big.ini", ini.Text());
  ASSERT_EQ(back.Load("\\save\\big.ini"), 1);
  EXPECT_EQ(back.Count(), 256);
  EXPECT_STREQ(back.Get(0), "first");
  EXPECT_STREQ(back.Get(255), "");
  EXPECT_EQ(back.Load("\\save\\none.ini"), 0);
  EXPECT_EQ(back.Count(), 0);
}
