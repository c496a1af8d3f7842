/*
 * Checks the in-place Big5 and GBK conversions, the two tables behind them and the character tests
 * of the code-page library. The tables are state shared between tests, since no call takes a
 * handle: fnInitLanguage must come before a conversion and fnExitLanguage after it. The fixture
 * does both around each conversion test, while the plain load tests call them themselves, so that
 * they can watch a load fail. fnTestLoadedTable exposes a table's bytes and size, and
 * fnTestHideResource makes one resource look missing. The character tests run without loading
 * anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system.h"
#include "platform/text.h"
#include "tessaly/tessaly.h"
#include "tests/support/test_support.h"

using testing_support::MessageBoxCapture;

namespace {

// Takes its text by value because the conversion overwrites the buffer, so the caller's table of
// cases stays as written. The check is an EXPECT since ASSERT cannot be used in a function that
// returns a value.
std::string Big5ToGb(std::string text) {
  EXPECT_EQ(fnBig5ToGb(text.data()), 1);
  return text;
}

std::string GbToBig5(std::string text) {
  EXPECT_EQ(fnGbToBig5(text.data()), 1);
  return text;
}

// The capture is a member, so it is in place before SetUp loads the tables and still there when
// TearDown checks that no box was shown. A failed ASSERT in SetUp skips the test's body, but
// TearDown runs all the same.
class LoadedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fnInitLanguage(), 1); }
  void TearDown() override {
    EXPECT_EQ(fnExitLanguage(), 1);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  MessageBoxCapture boxes;
};

}  // namespace

TEST_F(LoadedTablesTest, Big5ToGbConvertsPairsInPlace) {
  // Literals are split where a hex digit follows an escape: "\xA4A" would be read as one escape,
  // not as the byte A4 and the letter A.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"pair then letter", "\xA4\xA4" "A", "\xD6\xD0" "A"},                  // 中A
      {"full-width comma", "\xA1\x41", "\xA3\xAC"},                         // ，
      {"traditional to simplified", "\xB0\xEA", "\xB9\xFA"},                // 國 -> 国
      {"no GB2312 form: its GBK code", "\xA7\xEE", "\x92\x5E"},             // 抆
      {"no GBK form either: the blank", "\xA1\xC5", "\xD7\xFA"},
      {"lone final lead kept", "a\xA4\xA4\xA4", "a\xD6\xD0\xA4"},
      {"lead before a byte below 0x40 kept", "\xA4" "0" "\xA4 ", "\xA4" "0" "\xA4 "},
      {"bytes below 0xA1 untouched", "Az09 \x7F\x80\x9F\xA0", "Az09 \x7F\x80\x9F\xA0"},
      // A pair outside the table is kept but still steps two bytes: the next pair converts.
      {"trail 0xFF kept", "\xA4\xFF\xA4\xA4", "\xA4\xFF\xD6\xD0"},
      {"trail 0x7F kept", "\xA4\x7F\xA4\xA4", "\xA4\x7F\xD6\xD0"},
      {"lead 0xFB kept", "\xFB\xA1\xA4\xA4", "\xFB\xA1\xD6\xD0"},
      {"lead 0xFA is in the table", "\xFA\x40", "\xD7\xFA"},
  };
  for (const Case& c : cases) EXPECT_EQ(Big5ToGb(c.in), c.out) << c.name;
  EXPECT_EQ(fnBig5ToGb(nullptr), 1);
  // The blank is no character of GBK, so the text layer finds nothing to draw for it.
  EXPECT_EQ(plat::DecodeText("\xD7\xFA", plat::CodePage::Gbk)[0], U'\uFFFD');
}

// The way back is not exact. Big5 A6 7D becomes B2 A2, which returns as A8 C3, and D7 FA, the
// blank, stays D7 FA. That kept pair is still stepped over whole: a step of one byte would pair FA
// with D6 and miss the D6 D0 behind it.
TEST_F(LoadedTablesTest, GbToBig5FollowsTheReverseMapping) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"pair then letter", "\xD6\xD0" "A", "\xA4\xA4" "A"},             // 中A
      {"simplified to traditional", "\xB9\xFA", "\xB0\xEA"},            // 国 -> 國
      // 并 is held by two Big5 positions (并 A6 7D and 並 A8 C3); the reverse picks 並.
      {"shared code", "\xB2\xA2", "\xA8\xC3"},
      {"no Big5 counterpart kept", "\xD7\xFA\xD6\xD0", "\xD7\xFA\xA4\xA4"},
      {"lead before a byte below 0xA1 kept", "\xD6" "A" "\xD6", "\xD6" "A" "\xD6"},
      {"0xFF pair kept", "\xFF\xFF", "\xFF\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(GbToBig5(c.in), c.out) << c.name;
  EXPECT_EQ(fnGbToBig5(nullptr), 1);
}

TEST_F(LoadedTablesTest, TablesHoldADoubleByteCodeAtEveryPosition) {
  unsigned gbSize = 0, codeSize = 0;
  const unsigned char* gb = fnTestLoadedTable(104, &gbSize);
  const unsigned char* code = fnTestLoadedTable(103, &codeSize);
  // These must be ASSERTs: the loop below reads 28260 bytes through both raw pointers.
  ASSERT_NE(gb, nullptr);
  ASSERT_NE(code, nullptr);
  ASSERT_EQ(gbSize, 28260u);
  ASSERT_EQ(codeSize, 28260u);
  int bad = 0;
  for (unsigned p = 0; p < 28260 / 2; ++p) {
    // Each lead byte has 157 cells: 63 trails from 40 to 7E, then 94 from A1 to FE. So 28260 / 2 =
    // 14130 positions make 90 leads, A1 to FA. Position 537 is 3 * 157 + 66, giving lead A4 and
    // trail 62 + 42 = A4 in hex, the code of 中. Table 103 must hold just that code at that
    // position.
    unsigned cell = p % 157;
    unsigned lead = 0xA1 + p / 157, trail = cell < 63 ? 0x40 + cell : 0x62 + cell;
    EXPECT_EQ(code[p * 2], lead);
    EXPECT_EQ(code[p * 2 + 1], trail);
    // GBK double-byte form: lead 0x81 to 0xFE, trail 0x40 to 0xFE but 0x7F; never a 0 byte.
    unsigned a = gb[p * 2], b = gb[p * 2 + 1];
    if (a < 0x81 || a > 0xFE || b < 0x40 || b > 0xFE || b == 0x7F) {
      // Reports the first five bad positions only, so a wrong table does not flood the log; the
      // count is checked after the loop.
      if (++bad <= 5) ADD_FAILURE() << std::hex << "position " << lead << " " << trail << " holds " << a << " " << b;
    }
  }
  EXPECT_EQ(bad, 0);
}

// Either resource missing must fail the whole load: with 104 hidden, table 103 must not stay
// behind either. The capture is made anew for each case, so one box means one box for this load.
TEST(InitLanguageTest, MissingResourceShowsItsBoxAndLeavesNothingLoaded) {
  struct Case {
    int hide;
    const char* text;
  } cases[] = {{103, "fail to load BIG5 Resource"}, {104, "fail to load GB Resource"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hide);
    MessageBoxCapture boxes;
    fnTestHideResource(c.hide, 1);
    EXPECT_EQ(fnInitLanguage(), 0);
    // Put back before the first ASSERT, which could leave the test early and keep the resource
    // hidden for the tests after it.
    fnTestHideResource(c.hide, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.boxes()[0].flags, static_cast<unsigned>(plat::kMbOk));
    // Starts at 1 so that the 0 expected below can only come from the call; the next call shows
    // that the size pointer may be null.
    unsigned size = 1;
    EXPECT_EQ(fnTestLoadedTable(103, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fnTestLoadedTable(104, nullptr), nullptr);
    // With no table the conversions keep the text.
    EXPECT_EQ(Big5ToGb("\xA4\xA4"), "\xA4\xA4");
    EXPECT_EQ(GbToBig5("\xD6\xD0"), "\xD6\xD0");
  }
}

TEST(InitLanguageTest, EnvironmentHidesAResourceAndExitReleasesTheTables) {
  MessageBoxCapture boxes;
  // The hidden number stands second, so the whole comma-separated list has to be searched. The
  // later load succeeds once the variable is gone, so it must be read again at each load.
  setenv("GAME_TESSALY_HIDE", "7,103", 1);
  EXPECT_EQ(fnInitLanguage(), 0);
  unsetenv("GAME_TESSALY_HIDE");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "fail to load BIG5 Resource");

  ASSERT_EQ(fnInitLanguage(), 1);
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(Big5ToGb("\xA4\xA4"), "\xD6\xD0");
  EXPECT_EQ(fnExitLanguage(), 1);
  EXPECT_EQ(fnTestLoadedTable(103, nullptr), nullptr);
  EXPECT_EQ(fnTestLoadedTable(104, nullptr), nullptr);
  EXPECT_EQ(Big5ToGb("\xA4\xA4"), "\xA4\xA4");
  // A second exit with nothing loaded still reports success.
  EXPECT_EQ(fnExitLanguage(), 1);
}

// Each range is tried at its ends and just outside them: @ and [ enclose A to Z, ` and { enclose a
// to z. These ranges are not those of the conversions: IsBig5Code refuses lead FA, which Big5ToGb
// converts, and IsGBCode accepts FF FF, which GbToBig5 keeps. Null gives 0 here, where the
// conversions return 1 for it.
TEST(CharacterTestsTest, Boundaries) {
  using Fn = int (*)(const char*);
  struct Case {
    const char* name;
    Fn fn;
    const char* bytes;  // null: a null pointer
    int want;
  } cases[] = {
      {"IsASCII 0x20", fnIsASCII, " ", 1},
      {"IsASCII 0x80", fnIsASCII, "\x80", 1},
      {"IsASCII 0x1F", fnIsASCII, "\x1F", 0},
      {"IsASCII 0x81", fnIsASCII, "\x81", 0},
      {"IsBig5Code A1 40", fnIsBig5Code, "\xA1\x40", 1},
      {"IsBig5Code F9 FE", fnIsBig5Code, "\xF9\xFE", 1},
      {"IsBig5Code A4 7E", fnIsBig5Code, "\xA4\x7E", 1},
      {"IsBig5Code lead A0", fnIsBig5Code, "\xA0\x40", 0},
      {"IsBig5Code lead FA", fnIsBig5Code, "\xFA\x40", 0},
      {"IsBig5Code trail 3F", fnIsBig5Code, "\xA4\x3F", 0},
      {"IsBig5Code trail 7F", fnIsBig5Code, "\xA4\x7F", 0},
      {"IsBig5Code trail A0", fnIsBig5Code, "\xA4\xA0", 0},
      {"IsBig5Code trail FF", fnIsBig5Code, "\xA4\xFF", 0},
      {"IsGBCode A1 A1", fnIsGBCode, "\xA1\xA1", 1},
      {"IsGBCode FF FF", fnIsGBCode, "\xFF\xFF", 1},
      {"IsGBCode lead A0", fnIsGBCode, "\xA0\xA1", 0},
      {"IsGBCode trail A0", fnIsGBCode, "\xA1\xA0", 0},
      {"IsNumber 0", fnIsNumber, "0", 1},
      {"IsNumber 9", fnIsNumber, "9", 1},
      {"IsNumber /", fnIsNumber, "/", 0},
      {"IsNumber :", fnIsNumber, ":", 0},
      {"IsLetter a", fnIsLetter, "a", 1},
      {"IsLetter Z", fnIsLetter, "Z", 1},
      {"IsLetter @", fnIsLetter, "@", 0},
      {"IsLetter [", fnIsLetter, "[", 0},
      {"IsLetter `", fnIsLetter, "`", 0},
      {"IsLetter {", fnIsLetter, "{", 0},
      {"IsGBCode null", fnIsGBCode, nullptr, 0},
      {"IsBig5Code null", fnIsBig5Code, nullptr, 0},
      {"IsNumber null", fnIsNumber, nullptr, 0},
      {"IsLetter null", fnIsLetter, nullptr, 0},
      {"IsASCII null", fnIsASCII, nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.bytes), c.want) << c.name;
}
