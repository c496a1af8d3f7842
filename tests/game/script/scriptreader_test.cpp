// The statements a script text gives, and the label search.
#include "game/script/scriptreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/script_root.h"
#include "tools/writers/script_writer.h"

namespace {

std::vector<std::string> Statements(const std::string& text) {
  TScriptReader r;
  EXPECT_EQ(r.Load(text), 1);
  std::vector<std::string> out;
  TScriptStatement s;
  while (r.NextStatement(s)) out.emplace_back(s.Text());
  return out;
}

struct LexCase {
  const char* what;
  std::string text;
  std::vector<std::string> statements;
};

TEST(ScriptReaderTest, StatementsOfTexts) {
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
      {"a text cut inside its last statement ends before it", "A; B", {"A;"}},
      {"a zero byte ends the text", std::string("A;\0B;", 5), {"A;"}},
      {"bytes of 128 and above are text", "\xB5\x4CSay;", {"\xB5\x4CSay;"}},
      {"an open comment runs to the end", "{ never closed A;", {}},
      {"nothing", "", {}},
      {"a long statement goes on as the next one", longRun + ";", {std::string(1023, 'X'), "XXXXXXX;"}},
  };
  for (const LexCase& c : cases) EXPECT_EQ(Statements(c.text), c.statements) << c.what;
}

// A text cut inside a statement: the file is marked, and nothing from the cut statement on is
// read, not even through a jump past its start.
TEST(ScriptReaderTest, ATextEndingInsideAStatementIsCut) {
  const std::string longRun(1030, 'X');
  const struct {
    const char* what;
    std::string text;
    int cut;
  } rows[] = {
      {"whole", "A;\r\nB;\r\n", 0},
      {"whole, a comment behind", "A; // done", 0},
      {"whole, a label behind", "A; @End:", 0},
      {"nothing", "", 0},
      {"cut inside the command", "A;\r\nRetu", 1},
      {"cut before the ';'", "A;\r\nReturn", 1},
      {"cut in an argument", "Say(\"a", 1},
      {"a zero byte inside a statement", std::string("A;B\0C;", 7), 1},
      {"a zero byte behind a statement", std::string("A;\0B", 5), 0},
      {"a long statement whole", longRun + ";", 0},
      {"a long statement cut", longRun, 1},
  };
  for (const auto& r : rows) {
    TScriptReader reader;
    ASSERT_EQ(reader.Load(r.text), 1) << r.what;
    EXPECT_EQ(reader.IsCut(), r.cut) << r.what;
  }
  // A long statement cut: none of its parts is read.
  EXPECT_EQ(Statements("A;" + longRun), std::vector<std::string>{"A;"});
  // A jump into the cut statement reads nothing from there.
  TScriptReader reader;
  ASSERT_EQ(reader.Load("A; Goto(@B); Say(\"@B: x"), 1);
  ASSERT_EQ(reader.Find("@B:"), 1);
  TScriptStatement s;
  EXPECT_EQ(reader.NextStatement(s), 0);
  EXPECT_STREQ(s.Text(), "");
}

TEST(ScriptReaderTest, FindMovesToTheFirstOccurrenceOrStays) {
  TScriptReader r;
  ASSERT_EQ(r.Load("A; {@B:} C; @B: D;"), 1);
  TScriptStatement s;
  ASSERT_EQ(r.NextStatement(s), 1);
  EXPECT_EQ(r.Find("@B:"), 1);
  EXPECT_EQ(r.Pos(), 4u);
  EXPECT_EQ(r.Find("@Z:"), 0);
  EXPECT_EQ(r.Find(""), 0);
  EXPECT_EQ(r.Pos(), 4u);
  // From inside the comment, the statement start passes the label's text over.
  ASSERT_EQ(r.NextStatement(s), 1);
  EXPECT_STREQ(s.Text(), "} C;");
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
  EXPECT_EQ(r.Open(("..\\..\\..\\" + outside.path().substr(outside.path().rfind('/') + 1) + "\\b.txt").c_str()), 0);
  EXPECT_EQ(r.Open((outside.path() + "/b.txt").c_str()), 0);
  EXPECT_EQ(r.Open("missing.txt"), 0);
  EXPECT_EQ(r.IsOpen(), 0);
}

}  // namespace
