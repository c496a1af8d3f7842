// The statements a script text gives, and the label search.
#include "game/script/scriptreader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/game/script_root.h"
#include "tools/writers/script_writer.h"

namespace {

// Runs TScriptReader over short texts and compares the statements it gives and the positions it
// moves to. This helper loads a text and drains it with NextStatement until that returns 0, which
// is how the table test sees a whole text at once. The label tests instead mix Find, Pos and
// NextStatement on one reader, since a jump changes where the next statement starts. The last test
// reads through Open, which resolves names against the data directory, so SetDataDir has to come
// first there.
std::vector<std::string> Statements(const std::string& text) {
  TScriptReader r;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
  // returning a vector cannot do.
  EXPECT_EQ(r.Load(text), 1);
  std::vector<std::string> out;
  TScriptStatement s;
  while (r.NextStatement(s)) out.emplace_back(s.Text());
  return out;
}

// The text is a std::string so that a case can give its length and keep a zero byte inside; a
// plain literal would be cut there.
struct LexCase {
  const char* what;
  std::string text;
  std::vector<std::string> statements;
};

TEST(ScriptReaderTest, StatementsOfTexts) {
  // With its ';' this makes 1,031 bytes: the first 1,023 come out as one statement, and the 7 X
  // left over with the ';' as the next.
  const std::string longRun(1030, 'X');
  const LexCase cases[] = {
      {"two on a line", "Assign($A,1);Add($A,2);", {"Assign($A,1);", "Add($A,2);"}},
      {"blanks and empty statements", " \t;;\r\n ; Return;", {"Return;"}},
      {"brace comment over lines", "{ one ;\r\n two }\r\nReturn;", {"Return;"}},
      {"brace inside a string is text", "Say(\"a{b}\");", {"Say(\"a{b}\");"}},
      {"slash comment to the line feed", "// a; b\r\nReturn;", {"Return;"}},
      {"a single slash is enough", "/ note\nReturn;", {"Return;"}},
      {"comment after a statement", "Goto(@A); // then\r\nReturn;{x}Sleep 1;", {"Goto(@A);", "Return;", "Sleep 1;"}},
      {"slash inside a statement is text", "Say \"a/b\" / 2;", {"Say \"a/b\" / 2;"}},
      {"labels are passed over", "@Loop: Add($A,1); @End:Return;", {"Add($A,1);", "Return;"}},
      {"a statement spans lines", "Add\r\n($A,\r\n 2);", {"Add\r\n($A,\r\n 2);"}},
      {"the last statement needs no ';'", "A; B", {"A;", "B"}},
      {"a last statement without ';' runs to the end", "A;\r\nSay(\"a", {"A;", "Say(\"a"}},
      {"a zero byte ends the text", std::string("A;\0B;", 5), {"A;"}},
      {"a zero byte ends a statement", std::string("A;B\0C;", 7), {"A;", "B"}},
      {"bytes of 128 and above are text", "\xB5\x4CSay;", {"\xB5\x4CSay;"}},
      {"an open comment runs to the end", "{ never closed A;", {}},
      {"nothing", "", {}},
      {"a long statement goes on as the next one", longRun + ";", {std::string(1023, 'X'), "XXXXXXX;"}},
      {"a long statement without ';' too", "A;" + longRun, {"A;", std::string(1023, 'X'), "XXXXXXX"}},
      {"1,023 bytes with their ';' at the end of the text",
       std::string(1022, 'X') + ";",
       {std::string(1022, 'X') + ";"}},
      {"1,023 bytes, then a statement", std::string(1022, 'X') + ";B;", {std::string(1022, 'X') + ";", "B;"}},
  };
  for (const LexCase& c : cases) EXPECT_EQ(Statements(c.text), c.statements) << c.what;
}

// A jump to a label in the last statement, which has no ';', reads it to the end of the text.
TEST(ScriptReaderTest, AJumpIntoTheLastStatementReadsItToTheEnd) {
  TScriptReader reader;
  ASSERT_EQ(reader.Load("A; Goto(@B); Say(\"@B: x"), 1);
  // The search passes over the "@B" in Goto, which has no colon behind it, and stops at offset 18,
  // inside the open string.
  ASSERT_EQ(reader.Find("@B:"), 1);
  TScriptStatement s;
  ASSERT_EQ(reader.NextStatement(s), 1);
  EXPECT_STREQ(s.Text(), "x");
  EXPECT_EQ(reader.NextStatement(s), 0);
}

TEST(ScriptReaderTest, FindMovesToTheFirstOccurrenceOrStays) {
  TScriptReader r;
  ASSERT_EQ(r.Load("A; {@B:} C; @B: D;"), 1);
  TScriptStatement s;
  ASSERT_EQ(r.NextStatement(s), 1);
  EXPECT_EQ(r.Find("@B:"), 1);
  // Offset 4 is the '@' inside the braces: a label in a comment counts, and the one after "C;" is
  // not reached.
  EXPECT_EQ(r.Pos(), 4u);
  EXPECT_EQ(r.Find("@Z:"), 0);
  EXPECT_EQ(r.Find(""), 0);
  // Neither the missing label nor the empty one moved the position.
  EXPECT_EQ(r.Pos(), 4u);
  // From inside the comment, the statement start passes the label's text over.
  ASSERT_EQ(r.NextStatement(s), 1);
  EXPECT_STREQ(s.Text(), "} C;");
}

// A label is found where a plain search of the text from its beginning finds it first, whatever
// stands around it: the labels a file holds are gathered once, at its first search.
TEST(ScriptReaderTest, ALabelIsFoundWhereTheTextFirstHoldsIt) {
  using namespace std::string_view_literals;
  // The views carry their length, so the case with a zero byte keeps the "@B:" behind it: Find
  // sees past that byte, though NextStatement ends the text there.
  const struct {
    std::string_view text;
    const char* label;
  } cases[] = {
      {"@@A: x;"sv, "@A:"},   {"x@A: @A:"sv, "@A:"},  {"@AB: @A:"sv, "@A:"},
      {"@A@B: @B:"sv, "@B:"}, {"{@A:} @A:"sv, "@A:"}, {"Say(\"@A:\"); @A:"sv, "@A:"},
      {"@A:\0@B:"sv, "@B:"},  {"@: x;"sv, "@:"},      {"@a: @A:"sv, "@A:"},
      {"@A"sv, "@A:"},        {"x; @A:"sv, "A:"},     {"@A1: @A12: @A12:"sv, "@A12:"},
  };
  for (const auto& c : cases) {
    const std::string text(c.text);
    SCOPED_TRACE(text);
    TScriptReader r;
    ASSERT_EQ(r.Load(text), 1);
    // The expected place comes from a plain search, so a new case needs only a text and a label.
    // For "@A1: @A12: @A12:" it is 5.
    const size_t first = text.find(c.label);
    EXPECT_EQ(r.Find(c.label), first != std::string::npos ? 1 : 0);
    EXPECT_EQ(r.Pos(), first != std::string::npos ? first : 0u);
    // Again, from elsewhere: the same place.
    EXPECT_EQ(r.Find(c.label), first != std::string::npos ? 1 : 0);
    // A repeated search does not go on to a later occurrence: "@A12:" gives 5 again, not 11. A
    // label not found leaves the fresh reader at 0.
    EXPECT_EQ(r.Pos(), first != std::string::npos ? first : 0u);
  }
}

class ScriptReaderFileTest : public ScriptRootTest {};

TEST_F(ScriptReaderFileTest, OpensThroughTheDataDirectoryAndRefusesNamesOutsideTheRoot) {
  Write("script/common/a.txt", writers::ScriptText().Line("Return;").Text());
  TScriptReader r;
  SetDataDir("\\script\\common");
  ASSERT_EQ(r.Open("a.txt"), 1);
  TScriptStatement s;
  ASSERT_EQ(r.NextStatement(s), 1);
  EXPECT_STREQ(s.Text(), "Return;");
  EXPECT_EQ(r.NextStatement(s), 0);

  // A file beside the root is not reached by climbing out of it.
  testing_support::TempDir outside;
  outside.WriteFile("b.txt", "Return;");
  // Two steps up lead from \script\common to the root, and the third leaves it. The substr keeps
  // just the last part of the other directory's path.
  EXPECT_EQ(r.Open(("..\\..\\..\\" + outside.path().substr(outside.path().rfind('/') + 1) + "\\b.txt").c_str()), 0);
  EXPECT_EQ(r.Open((outside.path() + "/b.txt").c_str()), 0);
  EXPECT_EQ(r.Open("missing.txt"), 0);
  // The same reader had a.txt open before, so this also checks that a failed Open leaves no
  // earlier file open.
  EXPECT_EQ(r.IsOpen(), 0);
}

}  // namespace
