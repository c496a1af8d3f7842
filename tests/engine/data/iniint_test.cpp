#include "engine/data/iniint.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/inifile.h"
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

}  // namespace
