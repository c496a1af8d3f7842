#include "engine/data/iniint.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/inifile.h"
#include "engine/data/inirecord.h"
#include "tools/writers/ini_writer.h"

namespace {

// Numbers of a text at the ends of 32 bits and past them, held to their ranges.
TEST(IniIntTest, NumbersAreHeldToTheirRangesNotWrapped) {
  writers::IniText t;
  t.Section("Init")
      .Key("Max", "2147483647")
      .Key("Min", "-2147483648")
      .Key("Past", "7440000307")  // what atoi saturates
      .Key("Small", "-7")
      .Key("Mid", "70000");
  const std::string text = t.Text();
  TIniFile ini;
  ini.Parse(text.data(), static_cast<uint32_t>(text.size()));

  struct Row {
    const char* key;
    int32_t def, lo, hi, held;
  } rows[] = {
      {"Max", 0, 0, 100, 100},    {"Min", 0, 0, 100, 0},   {"Past", 0, -5, 5, 5},
      {"Small", 0, 0, 9, 0},      {"Small", 0, -9, 9, -7}, {"Missing", 50, 0, 9, 9},  // the default held too
      {"Missing", -3, -9, 9, -3}, {"Mid", 0, 0, 0, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(IniIntIn(ini, "Init", r.key, r.def, r.lo, r.hi), r.held) << r.key;

  // Into a field: its type's range unless a narrower one is given; 70000 is no longer 4464.
  int16_t s = 0;
  ReadIniIntIn(ini, "Init", "Mid", 0, s);
  EXPECT_EQ(s, INT16_MAX);
  ReadIniIntIn(ini, "Init", "Min", 0, s);
  EXPECT_EQ(s, INT16_MIN);
  uint8_t b = 9;
  ReadIniIntIn(ini, "Init", "Small", 0, b);
  EXPECT_EQ(b, 0);
  ReadIniIntIn(ini, "Init", "Max", 0, b, 0, 31);
  EXPECT_EQ(b, 31);
  uint16_t w = 0;
  ReadIniIntIn(ini, "Init", "Past", 0, w, -100, 100000);  // the range never passes the field's
  EXPECT_EQ(w, UINT16_MAX);
  int32_t i = 0;
  ReadIniIntIn(ini, "Init", "Min", 0, i);
  EXPECT_EQ(i, INT32_MIN);
}

TEST(IniIntTest, HeldSumsStopAtTheFieldsEnds) {
  EXPECT_EQ(HeldSum<int32_t>(INT32_MAX - 1, 5), INT32_MAX);
  EXPECT_EQ(HeldSum<int32_t>(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(HeldSum<int32_t>(220, 20), 240);
  EXPECT_EQ(HeldSum<int16_t>(32000, 999999999), INT16_MAX);
  EXPECT_EQ(HeldSum<int16_t>(-5, -999999999), INT16_MIN);
  EXPECT_EQ(HeldSum<int16_t>(15, 10), 25);
}

// The other ways a row reads a number: a flag, whatever number it is, and a number narrowed to its
// field's width as a file of whole fields stores it, which such a row writes back as it read it.
TEST(IniIntTest, ARowReadsAFlagOrANarrowedNumberAndANarrowedRowWritesItsBits) {
  struct Rec {
    uint32_t flag = 7, big = 0;
    uint16_t word = 0;
    int16_t held = 0;
  };
  constexpr TIniKey<Rec> kRows[] = {
      {.key = "Flag", .field = [](Rec& r) { return TIniField(r.flag); }, .read = TIniRead::kFlag},
      {.key = "Big", .field = [](Rec& r) { return TIniField(r.big); }, .read = TIniRead::kNarrowed},
      {.key = "Word", .field = [](Rec& r) { return TIniField(r.word); }, .def = 3, .read = TIniRead::kNarrowed},
      {.key = "Held", .field = [](Rec& r) { return TIniField(r.held); }},
  };
  struct Case {
    const char *flag, *big, *word;
    uint32_t flagRead, bigRead;
    uint16_t wordRead;
    const char *bigWritten, *wordWritten;
  };
  const Case cases[] = {
      {"-1", "-16", "70000", 1, 0xFFFFFFF0u, 4464, "-16", "4464"},
      {"0", "2147483647", "-1", 0, INT32_MAX, UINT16_MAX, "2147483647", "65535"},
      {"5", "0", nullptr, 1, 0, 3, "0", "3"},  // a missing narrowed number is its default
      {nullptr, "-2147483648", "65536", 0, 0x80000000u, 0, "-2147483648", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.big);
    TIniFile ini;
    if (c.flag) ini.SetString("R", "Flag", c.flag);
    ini.SetString("R", "Big", c.big);
    if (c.word) ini.SetString("R", "Word", c.word);
    ini.SetString("R", "Held", "70000");
    Rec rec;
    ReadIniKeys<Rec>(ini, "R", kRows, rec);
    EXPECT_EQ(rec.flag, c.flagRead);
    EXPECT_EQ(rec.big, c.bigRead);
    EXPECT_EQ(rec.word, c.wordRead);
    EXPECT_EQ(rec.held, INT16_MAX);  // the rule stays: held
    TIniFile out;
    WriteIniKeys<Rec>(out, "R", kRows, rec);
    EXPECT_EQ(out.GetString("R", "Flag"), std::to_string(c.flagRead));
    EXPECT_EQ(out.GetString("R", "Big"), c.bigWritten);
    EXPECT_EQ(out.GetString("R", "Word"), c.wordWritten);
  }
}

}  // namespace
