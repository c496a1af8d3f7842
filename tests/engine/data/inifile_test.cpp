/*
 * Checks how TIniFile parses, looks up, converts, saves and reloads settings, in plain text and in
 * the compressed LZPK form, and how WriteProfileString edits one key of a file on disk. Most tests
 * write bytes under the fixture's root, load them and compare Text, IsCut and the debug log. IsCut
 * tells a file that is there but not whole from one that is missing. The log and the list of read
 * faults outlive a single load, so tests clear them before the step they measure. Save tests also
 * simulate a full disk and trace the order of file operations.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/readfault.h"
#include "engine/shell/debuglog.h"
#include "platform/files.h"
#include "tests/engine/data_root.h"
#include "tools/writers/ini_writer.h"

using writers::IniText;

namespace {

// The marker keeps an absent key apart from one that is present with an empty value, which Lookup
// reports as found.
std::string Get(const TIniFile& ini, const char* section, const char* key) {
  char buf[1024];
  if (!ini.Lookup(section, key, buf, sizeof(buf))) return "<missing>";
  return buf;
}

// Stores the low byte first: 0x01020304 becomes 04 03 02 01. The string must already hold four
// bytes from that position on.
void PutLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

class IniFileTest : public DataRootTest {};

TEST_F(IniFileTest, PlainAndLzpkFormsLoadTheSame) {
  IniText t;
  t.Section("Init").Key("Language", 1).Key("Name", "\xB5\x4C\xA6\x57\xA4\xF3");  // 無名氏
  t.Section("Package").Key("Num", 2).Key("MainDate00", "Main.dat");
  Write("ini/plain.ini", t.Text());
  Write("ini/packed.ini", writers::Lzpk(t.Text()));
  SetDataDir("\\ini");
  // LoadPacked takes both forms, so a caller need not know how a file was stored; Load is tried on
  // the plain one only.
  TIniFile plain, packed, plainByLoad;
  ASSERT_EQ(plain.LoadPacked("plain.ini"), 1);
  ASSERT_EQ(packed.LoadPacked("packed.ini"), 1);
  ASSERT_EQ(plainByLoad.Load("plain.ini"), 1);
  EXPECT_EQ(packed.Text(), t.Text());
  EXPECT_EQ(plain.Text(), t.Text());
  EXPECT_EQ(plainByLoad.Text(), t.Text());
  int32_t num = 0;
  packed.GetInt("Package", "Num", 0, &num);
  EXPECT_EQ(num, 2);
  EXPECT_EQ(packed.GetPath(), Root() + "\\ini\\packed.ini");
}

TEST_F(IniFileTest, ParserQuirks) {
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* value;  // "<missing>" when absent
  } cases[] = {
      {"[Init]\r\n Key=1\r\n", "Init", " Key", "<missing>"},          // led by a blank
      {"[Init]\r\n\tKey=1\r\n", "Init", "\tKey", "<missing>"},        // led by a tab
      {"[Init]\r\n\xA4\xA4=1\r\n", "Init", "\xA4\xA4", "<missing>"},  // led by a Big5 byte
      {"[Init]\r\n;Key=1\r\n", "Init", ";Key", "<missing>"},
      {"[Init] ; note\r\nA=1\r\n", "Init", "A", "<missing>"},          // trailing text: another section
      {"[Init] ; note\r\nA=1\r\n", "[Init] ; note", "A", "1"},
      {"[Init]\r\nA=1", "Init", "A", "1"},                              // no final CR LF
      {"[Init]\r\nA=1\nB=2\r\n", "Init", "A", "1\nB=2"},               // LF alone joins lines
      {"[Init]\r\nA=1\nB=2\r\n", "Init", "B", "<missing>"},
      {"[Init]\nA=1\r\n", "Init", "A", "<missing>"},                   // header swallowed the key
      {"[Init]\r\nKey = 5\r\n", "Init", "Key ", " 5"},                 // nothing is trimmed
      {"[Init]\r\nKey = 5\r\n", "Init", "Key", "<missing>"},
      {"[Init]\r\nNoEq\r\n", "Init", "NoEq", ""},
      {"[Init]\r\nA=1\r\nA=2\r\n", "Init", "A", "2"},                  // a repeated key replaces
      {"[Init]\r\nA=1\r\n[Other]\r\n[Init]\r\nB=2\r\n", "Init", "A", "1"},  // a header repeated
      {"[Init]\r\nA=1\r\n[Other]\r\n[Init]\r\nB=2\r\n", "Init", "B", "2"},
      {"Top=7\r\n[Init]\r\n", "Default", "Top", "7"},
      {"[Init]\r\nA=x=y\r\n", "Init", "A", "x=y"},
      {"[Init]\r\r\nA=1\r\n", "Init", "A", "<missing>"},  // the byte after CR is skipped whatever it is
  };
  // A CR ends a line and the next byte is skipped unseen. In "[Init]\r\r\nA=1" the second CR is
  // that byte, so the LF leads the next line and no key A arises. In "A=1\nB=2\r\n" no CR comes
  // before the end, so A takes the rest, LF included.
  for (const auto& c : cases) {
    TIniFile ini;
    ini.Parse(c.text, static_cast<uint32_t>(std::strlen(c.text)));
    EXPECT_EQ(Get(ini, c.section, c.key), c.value) << "text: " << c.text;
  }
}

TEST_F(IniFileTest, NamesOfAnyLength) {
  const std::string section(80, 'S'), key(150, 'k');
  std::string text = "[" + section + "]\r\n" + key + "=v\r\n";
  TIniFile ini;
  ini.Parse(text.data(), static_cast<uint32_t>(text.size()));
  EXPECT_EQ(Get(ini, section.c_str(), key.c_str()), "v");
  // The first 29 characters of the section name must not find it, which they would if names were
  // cut to that length when stored or compared.
  EXPECT_EQ(Get(ini, section.substr(0, 29).c_str(), key.c_str()), "<missing>");
  const std::string upper(100, 'K');
  // The last argument stores the key in lower case, so the hundred K are found as k.
  ASSERT_EQ(ini.SetValue(section.c_str(), upper.c_str(), "w", 1), 1);
  EXPECT_EQ(Get(ini, section.c_str(), std::string(100, 'k').c_str()), "w");
}

TEST_F(IniFileTest, KeysWithOneHashAreOneKey) {
  // Keys are matched by NameHash, not by spelling. The two names collide, so the second line
  // replaces the value of the first instead of adding a key.
  ASSERT_EQ(NameHash("aP"), NameHash("ca"));
  const char text[] = "[Init]\r\naP=1\r\nca=2\r\n";
  TIniFile ini;
  ini.Parse(text, sizeof(text) - 1);
  EXPECT_EQ(Get(ini, "Init", "aP"), "2");
  EXPECT_EQ(ini.Text(), "[Init]\r\naP=2\r\n\r\n");  // the first spelling stays
  // A section name may be given with its brackets and still means the same section.
  ini.SetString("[Init]", "ca", "3");
  EXPECT_EQ(Get(ini, "Init", "aP"), "3");
}

TEST_F(IniFileTest, ValueConversions) {
  TIniFile ini;
  ini.SetString("Init", "Digits", "12abc");
  ini.SetString("Init", "Empty", "");
  ini.SetString("Init", "Blanks", "  -42");
  ini.SetString("Init", "Huge", "99999999999");
  ini.SetString("Init", "Hex6", "0A1B2C");
  ini.SetString("Init", "Hex5", "0A1B2");
  // Conversion reads leading blanks, a sign and digits, then stops: "12abc" gives 12. A value too
  // large ends at INT32_MAX. The default serves only for a missing key or section; an empty value
  // gives 0.
  int32_t v = -1;
  ini.GetInt("Init", "Digits", 7, &v);
  EXPECT_EQ(v, 12);
  ini.GetInt("Init", "Empty", 7, &v);
  EXPECT_EQ(v, 0);
  ini.GetInt("Init", "Blanks", 7, &v);
  EXPECT_EQ(v, -42);
  ini.GetInt("Init", "Huge", 7, &v);
  EXPECT_EQ(v, INT32_MAX);
  ini.GetInt("Init", "Missing", 7, &v);
  EXPECT_EQ(v, 7);
  ini.GetInt("Nowhere", "Digits", 8, &v);
  EXPECT_EQ(v, 8);

  uint8_t b[3] = {9, 9, 9};
  // Three bytes need six digits. With five, the array stays untouched rather than being filled in
  // part.
  ini.GetHexBytes("Init", "Hex5", b, 3);
  EXPECT_EQ(b[0], 9);
  ini.GetHexBytes("Init", "Hex6", b, 3);
  EXPECT_EQ(b[0], 0x0A);
  EXPECT_EQ(b[1], 0x1B);
  EXPECT_EQ(b[2], 0x2C);
  const uint8_t bytes[] = {0xAB, 0x01, 0xF0};
  ini.SetHexBytes("Init", "Out", bytes, 3);
  EXPECT_EQ(Get(ini, "Init", "Out"), "AB01F0");
  // A block of 256 bytes is refused as a whole, and no key is left behind.
  std::string big(256, 'x');
  EXPECT_EQ(ini.SetHexBytes("Init", "Big", reinterpret_cast<const uint8_t*>(big.data()), 256), 0);
  EXPECT_EQ(Get(ini, "Init", "Big"), "<missing>");

  // A failed Lookup leaves the caller's buffer alone, whereas GetString fills it with the default.
  // Both a value and a default are cut to three characters here, leaving room for the terminating
  // zero.
  char out[4] = "zz";
  EXPECT_EQ(ini.Lookup("Init", "Missing", out, 4), 0);
  EXPECT_STREQ(out, "zz");
  ini.GetString("Init", "Hex6", "d", out, 4);
  EXPECT_STREQ(out, "0A1");
  ini.GetString("Init", "Missing", "default", out, 4);
  EXPECT_STREQ(out, "def");
}

TEST_F(IniFileTest, SaveWritesListsInOrderAndReloads) {
  TIniFile ini;
  ASSERT_EQ(ini.SetPath("\\Save\\Game\\state.ini"), 1);
  ini.SetInt("State", "Map", 3);
  ini.SetString("[Var]", "A", "x");
  ini.SetInt("State", "Time", -1);
  ini.SetString("Gone", "K", "v");
  // Clearing takes the keys but keeps the section in the list, so its bare header is still
  // written.
  ini.ClearSection("Gone");
  const std::string expected = "[State]\r\nMap=3\r\nTime=-1\r\n\r\n[Var]\r\nA=x\r\n\r\n[Gone]\r\n\r\n";
  std::filesystem::create_directories(Root() + "/Save/Game");
  ASSERT_EQ(ini.Save(), 1);
  EXPECT_EQ(ReadBack("Save/Game/state.ini"), expected);
  ASSERT_EQ(ini.SavePacked(), 1);
  EXPECT_EQ(ReadBack("Save/Game/state.ini").substr(0, 4), "LZPK");
  TIniFile back;
  ASSERT_EQ(back.LoadPacked("\\Save\\Game\\state.ini"), 1);
  // A header alone makes no section: only a key does.
  EXPECT_EQ(back.Text(), expected.substr(0, expected.size() - 10));
}

TEST_F(IniFileTest, ASaveOverALongerFileLeavesNothingOfIt) {
  // The new text takes the old file's place: nothing of what stood behind it is left.
  Write("Save/Game/state.ini", std::string(5000, 'x'));
  TIniFile ini;
  ASSERT_EQ(ini.SetPath("\\Save\\Game\\state.ini"), 1);
  ini.SetInt("State", "Map", 3);
  ASSERT_EQ(ini.Save(), 1);
  EXPECT_EQ(ReadBack("Save/Game/state.ini"), "[State]\r\nMap=3\r\n\r\n");
  Write("Save/Game/state.ini", std::string(5000, 'x'));
  ASSERT_EQ(ini.SavePacked(), 1);
  TIniFile back;
  ASSERT_EQ(back.LoadPacked("\\Save\\Game\\state.ini"), 1);
  EXPECT_EQ(back.Text(), ini.Text());
  // The packed text must be short as well: any rest of the 5000 old bytes would show in the size,
  // even if the loader ignored it.
  EXPECT_LT(ReadBack("Save/Game/state.ini").size(), 100u);
}

TEST_F(IniFileTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile) {
  // The disk fills half way through the new text, plain or packed: the old file stays byte for
  // byte, the save reports 0 and the file is named.
  for (const int packed : {0, 1}) {
    SCOPED_TRACE(packed);
    Write("Save/Game/state.ini", "[State]\r\nMap=1\r\n\r\n");
    TIniFile ini;
    ASSERT_EQ(ini.SetPath("\\Save\\Game\\state.ini"), 1);
    // The long value pushes the new text well past the 16 bytes the simulated disk accepts.
    ini.SetString("State", "Map", std::string(200, 'y').c_str());
    ClearDebugLog();
    plat::SetTestDiskFull("STATE.INI", 16);
    const int saved = packed ? ini.SavePacked() : ini.Save();
    // The limit is lifted before the checks, so that it cannot reach the file written in the next
    // round.
    plat::ClearTestDiskFull();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadBack("Save/Game/state.ini"), "[State]\r\nMap=1\r\n\r\n");
    EXPECT_NE(DebugLogText().find("Error Save file \\Save\\Game\\state.ini"), std::string::npos) << DebugLogText();
    // The new text goes to a temporary file first, which is why the old one survives; a failed
    // save must also remove that temporary file.
    EXPECT_FALSE(Exists("Save/Game/state.ini.tmp"));
  }
}

TEST_F(IniFileTest, SavePackedTakesTextsBeyondTheOldBuffer) {
  // 300 KB of incompressible values: LZO's output is larger than its input.
  std::mt19937 rng(7);
  TIniFile ini;
  ini.SetPath("\\big.ini");
  for (int i = 0; i < 3000; ++i) {
    std::string v;
    // The characters run from '!' (33) to 'z' (122), so no value holds a CR or LF that would break
    // its line. An '=' does no harm, as only the first one on a line separates key and value.
    for (int j = 0; j < 100; ++j) v.push_back(static_cast<char>('!' + rng() % 90));
    ini.SetString("Data", std::to_string(i).c_str(), v.c_str());
  }
  // Guards the test itself: the text must exceed 204800 bytes for the case to mean anything.
  ASSERT_GT(ini.Text().size(), 204800u);
  ASSERT_EQ(ini.SavePacked(), 1);
  TIniFile back;
  ASSERT_EQ(back.LoadPacked("\\big.ini"), 1);
  EXPECT_EQ(back.Text(), ini.Text());
}

TEST_F(IniFileTest, DamagedLzpkFilesFail) {
  const std::string text = IniText().Section("Init").Key("A", "1").Key("B", std::string(500, 'b')).Text();
  const std::string good = writers::Lzpk(text);
  // Damages one field of the header: the packed size stands at byte 4, the text size at byte 8,
  // and the stream follows at 12. A packed size of 0xFFFFFFF8 plus those 12 bytes wraps to 4 in 32
  // bits, so a plain check of the sum against the file size would let it pass.
  auto with = [&](size_t at, uint32_t v) {
    std::string s = good;
    PutLe32(s, at, v);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"packed size past the file", with(4, static_cast<uint32_t>(good.size()))},
      {"packed size wraps", with(4, 0xFFFFFFF8u)},
      {"text size too small", with(8, static_cast<uint32_t>(text.size() - 1))},
      {"text size too large", with(8, static_cast<uint32_t>(text.size() + 1))},
      {"text size huge", with(8, 0xFFFFFFFFu)},
      {"stream cut", good.substr(0, good.size() - 3)},
      {"header only", good.substr(0, 10)},
      {"stream corrupted", [&] {
         // Flips bits in every second byte from 13 on, leaving the header intact, so only
         // unpacking can notice the damage.
         std::string s = good;
         for (size_t i = 13; i < s.size(); i += 2) s[i] = static_cast<char>(s[i] ^ 0x33);
         return s;
       }()},
  };
  for (const auto& c : cases) {
    Write("bad.ini", c.bytes);
    TIniFile ini;
    ClearDebugLog();
    // A damaged packed file yields no text at all, unlike a cut plain one, which still gives its
    // lines. The path stays set and the log gets a single line.
    EXPECT_EQ(ini.LoadPacked("\\bad.ini"), 0) << c.what;
    EXPECT_EQ(ini.IsCut(), 1) << c.what;  // there, but not whole
    EXPECT_EQ(DebugLogText(), "Error Load INI file \\bad.ini\r\n") << c.what;
    EXPECT_EQ(ini.Text(), "") << c.what;
    EXPECT_EQ(ini.GetPath(), Root() + "\\bad.ini") << c.what;
  }
}

TEST_F(IniFileTest, APlainTextEndingInsideALineIsCutButYieldsItsLastLine) {
  // A whole text ends with CR LF. A final CR alone still counts as cut, while an empty file does
  // not.
  const struct {
    const char* text;
    int cut;
  } rows[] = {
      {"[Init]\r\nA=1\r\nB=23", 1},
      {"[Init]\r\nA=1\r\nB=23\r", 1},
      {"[Init]\r\nA=1\r\nB=23\r\n", 0},
      {"", 0},
  };
  for (const auto& r : rows) {
    Write("ini/cut.ini", r.text);
    for (int packed = 0; packed < 2; ++packed) {
      TIniFile ini;
      ClearDebugLog();
      SetDataDir("\\ini");
      // A cut text still loads with result 1, so callers who care must ask IsCut as well.
      ASSERT_EQ(packed ? ini.LoadPacked("cut.ini") : ini.Load("cut.ini"), 1) << r.text;
      EXPECT_EQ(ini.IsCut(), r.cut) << r.text;
      // The file is named as the data directory finds it.
      EXPECT_EQ(DebugLogText(), r.cut ? "Error Load INI file \\ini\\cut.ini\r\n" : "") << r.text;
      if (*r.text) {
        EXPECT_EQ(Get(ini, "Init", "B"), "23") << r.text;
      }
    }
  }
  // Each load says it anew; a missing file is not a cut one.
  TIniFile ini;
  // A leading backslash names the file from the root, past the data directory set above.
  Write("cut.ini", "[Init]\r\nA=1");
  ASSERT_EQ(ini.Load("\\cut.ini"), 1);
  ASSERT_EQ(ini.IsCut(), 1);
  ClearDebugLog();
  // Loading again on the same object must reset the mark left by the cut file.
  EXPECT_EQ(ini.Load("\\nothing.ini"), 0);
  EXPECT_EQ(ini.IsCut(), 0);
  EXPECT_EQ(DebugLogText(), "");
}

// The loads for files the game always writes with something in them: an empty one fails as a
// cut one does and is named; what holds text loads as with the plain loads; a missing file is
// not cut.
TEST_F(IniFileTest, AnEmptyFileThatMustHoldSomethingIsCut) {
  const struct {
    const char* what;
    std::string bytes;  // none: no file
    bool exists;
    int loaded, cut;
  } rows[] = {
      {"empty", "", true, 0, 1},
      {"plain text", "[Init]\r\nA=1\r\n", true, 1, 0},
      {"one line end", "\r\n", true, 1, 0},
      {"LZPK", writers::Lzpk("[Init]\r\nA=1\r\n"), true, 1, 0},
      {"missing", "", false, 0, 0},
  };
  for (const auto& r : rows) {
    // The file of the previous row must go, or the "missing" row would find it.
    std::filesystem::remove(Root() + "/ini/full.ini");
    if (r.exists) Write("ini/full.ini", r.bytes);
    for (int packed = 0; packed < 2; ++packed) {
      // The plain loader takes no LZPK.
      if (!packed && r.bytes.rfind("LZPK", 0) == 0) continue;
      SCOPED_TRACE(std::string(r.what) + (packed ? ", packed" : ", plain"));
      TIniFile ini;
      SetDataDir("\\ini");
      ClearDebugLog();
      EXPECT_EQ(packed ? ini.LoadPackedFilled("full.ini") : ini.LoadFilled("full.ini"), r.loaded);
      EXPECT_EQ(ini.IsCut(), r.cut);
      EXPECT_EQ(DebugLogText(), r.cut ? "Error Load INI file \\ini\\full.ini\r\n" : "");
      if (r.loaded) {
        // A lone line end counts as content: the file loads and is not cut, yet holds no key.
        EXPECT_EQ(Get(ini, "Init", "A"), r.bytes == "\r\n" ? "<missing>" : "1");
      }
      // The other loads take an empty file as one without keys.
      if (r.exists && r.bytes.empty()) {
        TIniFile other;
        EXPECT_EQ(packed ? other.LoadPacked("full.ini") : other.Load("full.ini"), 1);
        EXPECT_EQ(other.IsCut(), 0);
      }
    }
  }
}

// What is there where an INI file should be and does not read (a dangling link, a directory, a
// cut text) is a read fault: logged and held under the file's directory, once however often it
// is read, in any spelling of the directory; a missing file is none.
TEST_F(IniFileTest, WhatIsThereAndDoesNotReadIsHeldAsAFault) {
  std::filesystem::create_directories(Root() + "/Save/Game/town.obj");
  std::filesystem::create_symlink(Root() + "/nowhere", Root() + "/Save/Game/player.ini");
  Write("Save/Game/town.npc", "[Head]\r\nCount=0");
  Write("Save/Other/magic.ini", "[Init]\r\nA=1");
  // The list of faults is shared by the whole program, so leftovers of earlier loads would spoil
  // the counts below.
  ClearReadFaults();
  SetDataDir("\\Save\\Game");
  // Each name is loaded twice to show that a repeated fault is held once. Of the five, missing.ini
  // is no fault and magic.ini belongs to another directory, which leaves three for \Save\Game.
  for (int again = 0; again < 2; ++again)
    for (const char* name : {"town.obj", "player.ini", "town.npc", "missing.ini", "\\Save\\Other\\magic.ini"}) {
      TIniFile ini;
      ini.LoadPacked(name);
      EXPECT_EQ(ini.IsCut(), std::string(name) != "missing.ini") << name;
    }
  EXPECT_NE(DebugLogText().find("Error Load INI file \\Save\\Game\\player.ini"), std::string::npos) << DebugLogText();
  // The directory is asked for with a mixed slash and other letter case. The faults come back in
  // the order in which the files were first read.
  const std::vector<std::string> held = ReadFaultsIn("\\save/GAME");
  ASSERT_EQ(held.size(), 3u) << testing::PrintToString(held);
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_NE(held[i].find(std::vector<std::string>{"town.obj", "player.ini", "town.npc"}[i]), std::string::npos);
  // The second argument skips the faults held before that position; starting at the present count
  // leaves none.
  EXPECT_EQ(ReadFaultsIn("\\Save\\Game", ReadFaultCount()).size(), 0u);
  ClearReadFaults();
  EXPECT_EQ(ReadFaultCount(), 0u);
}

TEST_F(IniFileTest, LowercaseFlagAndMissingFile) {
  Write("DiskList.ini", "[Init]\r\nMapA.map=2\r\n");
  TIniFile ini;
  // The flag lowers the keys for lookup only. The name asked for is not lowered, so the caller
  // must pass it in lower case, while Text keeps the file's spelling.
  ASSERT_EQ(ini.Load("DiskList.ini", 1), 1);
  EXPECT_EQ(Get(ini, "Init", "mapa.map"), "2");
  EXPECT_EQ(Get(ini, "Init", "MapA.map"), "<missing>");
  EXPECT_EQ(ini.Text(), "[Init]\r\nMapA.map=2\r\n\r\n");  // written as it was

  TIniFile missing;
  EXPECT_EQ(missing.Load("nothing.ini"), 0);
  EXPECT_EQ(missing.Load(""), 0);
  // Loaded once more after the empty name, so that the path tested below is surely that of
  // nothing.ini.
  ASSERT_EQ(missing.Load("nothing.ini"), 0);
  missing.SetInt("Init", "A", 1);
  ASSERT_EQ(missing.Save(), 1);  // the failed load left the path set
  EXPECT_EQ(ReadBack("nothing.ini"), "[Init]\r\nA=1\r\n\r\n");
}

TEST_F(IniFileTest, ProfileWriterChangesOneKeyInPlace) {
  const std::string file = Root() + "\\Game.ini";
  Write("Game.ini", "; settings\r\n[Init]\r\nLanguage=1\r\n  ; keep me\r\n\r\n[disk]\r\ncurrent=1\r\nOther=x\r\n");
  // Section and key are matched without regard to case. The key's line is rewritten in the
  // caller's spelling, so "current=1" becomes "Current=3", while the header and the lines around
  // it stay as they were.
  ASSERT_EQ(WriteProfileString("Disk", "Current", "3", file.c_str()), 1);
  EXPECT_EQ(ReadBack("Game.ini"), "; settings\r\n[Init]\r\nLanguage=1\r\n  ; keep me\r\n\r\n[disk]\r\nCurrent=3\r\nOther=x\r\n");
  // A new key goes after the last filled line of its section, here the indented comment, and
  // before the blank line that parts it from the next section.
  ASSERT_EQ(WriteProfileString("Init", "MP3", "0", file.c_str()), 1);
  EXPECT_EQ(ReadBack("Game.ini"),
            "; settings\r\n[Init]\r\nLanguage=1\r\n  ; keep me\r\nMP3=0\r\n\r\n[disk]\r\nCurrent=3\r\nOther=x\r\n");
  // The last line has no line end, so one is added before the new section; otherwise the header
  // would run on behind "k=1". The lone LF above it is kept.
  Write("New.ini", "[A]\nk=1");
  ASSERT_EQ(WriteProfileString("B", "x", "2", (Root() + "\\New.ini").c_str()), 1);
  EXPECT_EQ(ReadBack("New.ini"), "[A]\nk=1\r\n[B]\r\nx=2\r\n");
  // With no file there, the writer creates one holding just the section and key.
  ASSERT_EQ(WriteProfileString("Disk", "Current", "4", (Root() + "\\Fresh.ini").c_str()), 1);
  EXPECT_EQ(ReadBack("Fresh.ini"), "[Disk]\r\nCurrent=4\r\n");
}

// The root's settings outlive the session: the new Game.ini is on the disk before it takes the
// old one's place, and the root's entry for it after.
TEST_F(IniFileTest, TheProfileWriterFlushesTheFileBeforeItGoesInPlace) {
  Write("Game.ini", "[Disk]\r\nCurrent=1\r\n");
  plat::SetTestFileTrace(true);
  ASSERT_EQ(WriteProfileString("Disk", "Current", "2", (Root() + "\\Game.ini").c_str()), 1);
  const std::vector<std::string> trace = plat::TakeTestFileTrace();
  plat::SetTestFileTrace(false);
  // If the rename came before the flush, a power failure could leave the final name on a file
  // whose contents never reached the disk. The directory flush then makes the rename itself last.
  EXPECT_EQ(trace, (std::vector<std::string>{"flush Game.ini.tmp", "place Game.ini", "flush dir ."}));
  EXPECT_EQ(ReadBack("Game.ini"), "[Disk]\r\nCurrent=2\r\n");
}
