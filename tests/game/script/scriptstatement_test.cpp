// The argument scanners over one statement, each scan in the order a handler makes them.
#include "game/script/scriptstatement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One scan: its kind, the buffer size for text scans, and what it must give (ok 0: failed, and
// text is then what out holds afterwards, out starting as "?").
struct Scan {
  char kind;  // 'i' int, 's' string, 'v' variable, 'c' comparison, 'l' label
  int n;
  int ok;
  int value;
  std::string text;
};

Scan Int(int v) { return {'i', 0, 1, v, ""}; }
Scan NoInt() { return {'i', 0, 0, 0, ""}; }
Scan Str(int n, int ok, std::string t) { return {'s', n, ok, 0, std::move(t)}; }
Scan Var(int ok, std::string t) { return {'v', 32, ok, 0, std::move(t)}; }
Scan Cmp(int ok, std::string t) { return {'c', 3, ok, 0, std::move(t)}; }
Scan Label(int n, int ok, std::string t) { return {'l', n, ok, 0, std::move(t)}; }

struct ScanCase {
  std::string statement;
  std::vector<Scan> scans;
};

TEST(ScriptStatementTest, ScansInOrder) {
  const std::string s30(30, 'a'), s31(31, 'a'), d30(30, '9'), d31(31, '9'), n61(61, 'L'), n62(62, 'L');
  const ScanCase cases[] = {
      {"Cmd(3,-4,10);", {Int(3), Int(-4), Int(10), NoInt()}},
      {"Cmd 3 -4 10;", {Int(3), Int(-4), Int(10), NoInt()}},
      {"Cmd(+3, 5-2, 10-20);", {Int(3), Int(5), Int(10), NoInt()}},
      {"Cmd(--5 +-1);", {Int(0), Int(0)}},
      {"Cmd(" + d30 + ");", {Int(INT_MAX)}},
      {"Cmd(-" + std::string(29, '9') + ");", {Int(INT_MIN)}},
      {"Cmd(" + d31 + ");", {NoInt()}},
      {"Cmd;", {NoInt()}},
      {"Say(\"one\", \"two\");", {Str(32, 1, "one"), Str(32, 1, "two"), Str(32, 0, "?")}},
      {"Say(\"open);", {Str(32, 1, "open);")}},
      {"Say(\"a{b}/c\");", {Str(32, 1, "a{b}/c")}},
      {"Say(\"" + s30 + "\");", {Str(32, 1, s30)}},
      {"Say(\"" + s31 + "\", \"next\");", {Str(32, 0, ""), Str(32, 1, "next")}},
      {"If($Gold>=100)@Rich;", {Var(1, "Gold"), Cmp(1, ">="), Int(100), Label(64, 1, "@Rich:")}},
      {"If $Gold > 5 @Poor;", {Var(1, "Gold"), Cmp(1, "> "), Int(5), Label(64, 1, "@Poor:")}},
      {"If($A<>-1)@B;", {Var(1, "A"), Cmp(1, "<>"), Int(-1), Label(64, 1, "@B:")}},
      {"If($A=", {Var(1, "A"), Cmp(1, "=")}},
      {"Assign($A1b, 5);", {Var(1, "A1b"), Int(5), Var(0, "?")}},
      {"Assign($" + s31 + ", 5);", {Var(0, ""), Int(5)}},
      {"Assign(5);", {Var(0, "?"), NoInt()}},  // the failed scan went to the end
      {"Goto(@" + n61 + ");", {Label(64, 1, "@" + n61 + ":")}},
      {"Goto(@" + n62 + ");", {Label(64, 0, "")}},
      {"Goto;", {Label(64, 0, "?")}},
  };
  for (const ScanCase& c : cases) {
    TScriptStatement st;
    st.Set(c.statement);
    for (size_t i = 0; i < c.scans.size(); ++i) {
      const Scan& s = c.scans[i];
      SCOPED_TRACE(c.statement + ", scan " + std::to_string(i));
      char out[80] = "?";
      int value = 12345;
      int ok = 0;
      switch (s.kind) {
        case 'i': ok = st.ReadInt(&value); break;
        case 's': ok = st.ReadString(out, s.n); break;
        case 'v': ok = st.ReadVarName(out, s.n); break;
        case 'c': ok = st.ReadCompare(out, s.n); break;
        case 'l': ok = st.ReadLabel(out, s.n); break;
      }
      EXPECT_EQ(ok, s.ok);
      if (s.kind == 'i') {
        EXPECT_EQ(value, s.ok ? s.value : 12345);
      } else {
        EXPECT_EQ(std::string(out), s.text);
      }
      EXPECT_LE(st.Cursor(), c.statement.size());
    }
  }
}

}  // namespace
