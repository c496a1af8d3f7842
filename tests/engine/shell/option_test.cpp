// The options: the fade setter's level and dimmed flag, the main light setter, and [Option] of
// game.ini read and written with what each key changes above the engine recorded.
#include "engine/shell/option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/shell/layers.h"
#include "tests/engine/data_root.h"
#include "tests/engine/game_layers.h"
#include "tools/writers/ini_writer.h"

namespace {

// The level is clamped to 0..31. The flag goes on at 0, goes off at 31 and keeps its value in
// between, so 15 is found both undimmed and dimmed, depending on what came before.
TEST(OptionTest, SetFadeLumHoldsTheLevelAndTheDimmedFlag) {
  struct Step {
    int value, fadeLum, dimmed;
  };
  // The order of the steps matters, as each starts from the flag the last one left: after 0 the
  // flag stays on through 15, -4 and 30, until 31 clears it. 40 counts as 31, so the final 1 is
  // not dimmed.
  const Step steps[] = {{15, 15, 0}, {0, 0, 1},   {15, 15, 1}, {-4, 0, 1},
                        {30, 30, 1}, {31, 31, 0}, {40, 31, 0}, {1, 1, 0}};
  // Gives the first step a known start, full level with the flag off.
  TOption::SetFadeLum(31);
  for (const Step& s : steps) {
    TOption::SetFadeLum(s.value);
    EXPECT_EQ(TOption::FadeLum, s.fadeLum) << s.value;
    EXPECT_EQ(TOption::Dimmed, s.dimmed) << s.value;
  }
  // The options are static, so the full level is put back for the tests that follow.
  TOption::SetFadeLum(31);
}

// What the options hand to the map and the play screen.
struct Calls {
  // Each call adds an entry, so the tests can check how often a hook ran as well as with what.
  std::vector<int> brightness, saturation, mapTimes;
  std::vector<std::vector<int>> colours;
  // Read and written through the hooks, so a load changes it just as it would change the real
  // target.
  int skipTarget = 0;
  // What the mapTime hook reports, with -1 for no map time. setMapTime does not change it, so what
  // is reported and what is applied stay apart.
  int mapTime = -1;
};
// Global, so that the hooks can reach it without a capture.
Calls g_calls;

// Puts recording hooks in place of the map and the play screen, so that what Load, Save and the
// setters pass on can be checked without either of them.
class OptionFileTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    g_calls = Calls{};
    TOptionHooks& o = g_GameLayers.options;
    o.setBrightness = [](int v) { g_calls.brightness.push_back(v); };
    o.setSaturation = [](int v) { g_calls.saturation.push_back(v); };
    o.mapTime = [] { return g_calls.mapTime; };
    o.setMapTime = [](int t) { g_calls.mapTimes.push_back(t); };
    o.setTimeColor = [](int r, int g, int b) { g_calls.colours.push_back({r, g, b}); };
    o.skipTarget = [] { return g_calls.skipTarget; };
    o.setSkipTarget = [](int n) { g_calls.skipTarget = n; };
    m_root.Make("Save/Game/x");
  }
  void TearDown() override {
    // Just this part of the table was changed, so just this part is put back.
    g_GameLayers.options = NeutralGameLayers().options;
    TOption::ShowEffect = 0;
    TOption::ShowLight = 0;
    TOption::ShowDamage = 1;
    TOption::ShowFog = 2;
    // Assigned directly: SetMainLum would also call the brightness hook.
    TOption::MainLum = 31;
    TOption::SetFadeLum(31);
    TOption::MapSutar = 0;
    TOption::SoundVolume = 0;
    TOption::MapTimeColorR = TOption::MapTimeColorG = TOption::MapTimeColorB = 0;
    TOption::ShowPeopleBoard = 1;
    DataRootTest::TearDown();
  }
  void WriteOptions(const writers::IniText& ini) { Write("Save/Game/game.ini", ini.Text()); }
  // Lower case with backslashes, while the tests write Save/Game/game.ini: the lookup has to bring
  // the two together.
  static constexpr const char* kFile = "\\save\\game\\game.ini";
};

// 40 and -1 are refused and the level stays at 20, but each call still hands the current level to
// the map, which gives three calls with 20.
TEST_F(OptionFileTest, SetMainLumKeepsAnOutOfRangeLevelAndStillAppliesIt) {
  TOption::SetMainLum(20);
  TOption::SetMainLum(40);
  TOption::SetMainLum(-1);
  EXPECT_EQ(TOption::MainLum, 20);
  EXPECT_EQ(g_calls.brightness, (std::vector<int>{20, 20, 20}));
}

TEST_F(OptionFileTest, AnEmptySectionGivesTheReadDefaults) {
  writers::IniText ini;
  ini.Section("Option");
  WriteOptions(ini);
  // Values that differ from the read defaults, so each default found below must have been put
  // there by the load.
  TOption::ShowEffect = 0;
  TOption::ShowFog = 0;
  TOption::SoundVolume = -300;
  // Also turns the dimmed flag on, so the load has to clear the flag as well as raise the level to
  // 31.
  TOption::SetFadeLum(0);
  g_calls.skipTarget = 2;
  ASSERT_EQ(TOption::Load(kFile), 1);
  EXPECT_EQ(TOption::ShowEffect, 1);  // the record itself starts with 0
  EXPECT_EQ(TOption::ShowFog, 2);
  EXPECT_EQ(TOption::SoundVolume, 0);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(TOption::Dimmed, 0);
  EXPECT_EQ(g_calls.skipTarget, 0);
  EXPECT_EQ(g_calls.mapTimes, (std::vector<int>{0}));  // MapTime 0 by default
  // The three colour parts default to 0, and a colour of zeros is not passed on.
  EXPECT_TRUE(g_calls.colours.empty());
  // The default level 31 reaches the map, so the load applies the level as well as storing it.
  EXPECT_EQ(g_calls.brightness, (std::vector<int>{31}));
}

TEST_F(OptionFileTest, MapTimeAndTimeColourAndSkipFrameNum) {
  struct Case {
    int mapTime, r, g, b, skip;
    std::vector<int> mapTimes;
    bool colour;
    int skipAfter;
  };
  const Case cases[] = {
      {-1, 0, 0, 0, 4, {}, false, 1},  // -1 leaves the map's time; 4 leaves the skip target
      {3, 0, 0, 1, 3, {3}, true, 3},   // any non-zero part applies the colour
      {2, 0, 0, 0, 0, {2}, false, 0},
  };
  for (const Case& c : cases) {
    g_calls = Calls{};
    // Starts at 1, a value the other rows do not expect: 3 and 0 must replace it, while 4 must
    // leave it.
    g_calls.skipTarget = 1;
    writers::IniText ini;
    ini.Section("Option")
        .Key("MapTime", c.mapTime)
        .Key("MapTimeColorR", c.r)
        .Key("MapTimeColorG", c.g)
        .Key("MapTimeColorB", c.b)
        .Key("SkipFrameNum", c.skip);
    WriteOptions(ini);
    ASSERT_EQ(TOption::Load(kFile), 1);
    EXPECT_EQ(g_calls.mapTimes, c.mapTimes) << c.mapTime;
    // The count shows that the colour is passed on once at most, as one call with three parts and
    // not a call for each part.
    EXPECT_EQ(g_calls.colours.size(), c.colour ? 1u : 0u) << c.mapTime;
    if (c.colour) {
      EXPECT_EQ(g_calls.colours[0], (std::vector<int>{c.r, c.g, c.b}));
    }
    EXPECT_EQ(g_calls.skipTarget, c.skipAfter) << c.skip;
  }
}

TEST_F(OptionFileTest, SaveThenLoadCarriesEveryOption) {
  // Save needs an existing file, and the foreign section shows that it merges into that file and
  // does not start a new one.
  Write("Save/Game/game.ini", "[Other]\r\nKeep=5\r\n");
  TOption::ShadowTrans = 0;
  TOption::SoundVolume = -1200;
  TOption::ShowEffect = 1;
  // Must follow ShowEffect: with effects off, the setter would turn the light back to 0 and there
  // would be nothing to carry over.
  TOption::SetShowLight(1);
  TOption::ShowDamage = 0;
  TOption::ShowFog = 1;
  TOption::MainLum = 0;    // saved as 31
  TOption::SetFadeLum(5);  // saved as 31
  TOption::MapSutar = -7;
  TOption::MapTimeColorB = 9;
  g_calls.skipTarget = 2;
  g_calls.mapTime = -1;  // none: stored as -1
  ASSERT_EQ(TOption::Save(kFile), 1);

  // Reads the file on its own, before any load, so that an error in Save is not hidden by a
  // matching one in Load.
  TIniFile back;
  ASSERT_TRUE(back.LoadPacked(kFile));
  const char* const order[] = {"ShadowTrans",   "PlayerTrans",   "SoundEffect",   "MusicEffect",     "DynamicLoad",
                               "FillBackBuf",   "AutoSkipFrm",   "MuiscVolume",   "SoundVolume",     "SkipFrameNum",
                               "MapTimeColorR", "MapTimeColorG", "MapTimeColorB", "ShowPeopleBoard", "ShowDamage",
                               "ShowFog",       "ShowLight",     "ShowEffect",    "MainLum",         "FadeLum",
                               "MapTime",       "MapSutar"};
  const std::string text = back.Text();
  size_t at = 0;
  // Each search starts where the last key was found, so a key out of order is not found at all.
  // The added "=" keeps MapTime from matching MapTimeColorR.
  for (const char* key : order) {
    const size_t found = text.find(std::string(key) + "=", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_EQ(back.GetString("Other", "Keep"), "5");
  EXPECT_EQ(back.GetString("Option", "MainLum"), "31");
  EXPECT_EQ(back.GetString("Option", "FadeLum"), "31");
  EXPECT_EQ(back.GetString("Option", "MapTime"), "-1");

  // Each option is moved away from its saved value first; otherwise the checks after the load
  // would pass even if it read nothing.
  TOption::ShadowTrans = 1;
  TOption::SoundVolume = 0;
  TOption::ShowLight = TOption::ShowEffect = 0;
  TOption::ShowDamage = 1;
  TOption::ShowFog = 2;
  TOption::MapSutar = 0;
  TOption::MapTimeColorB = 0;
  // Clears the recorded calls and sets the skip target to 0, so the 2 checked below can come just
  // from the file.
  g_calls = Calls{};
  ASSERT_EQ(TOption::Load(kFile), 1);
  EXPECT_EQ(TOption::ShadowTrans, 0);
  EXPECT_EQ(TOption::SoundVolume, -1200);
  EXPECT_EQ(TOption::ShowLight, 1);
  EXPECT_EQ(TOption::ShowEffect, 1);
  EXPECT_EQ(TOption::ShowDamage, 0);
  EXPECT_EQ(TOption::ShowFog, 1);
  EXPECT_EQ(TOption::MainLum, 31);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(TOption::MapSutar, -7);
  // MapSutar is handed to the map's saturation hook as well as being stored.
  EXPECT_EQ(g_calls.saturation, (std::vector<int>{-7}));
  EXPECT_EQ(g_calls.skipTarget, 2);
  // The stored -1 means no map time, so the hook is not called.
  EXPECT_TRUE(g_calls.mapTimes.empty());
  EXPECT_EQ(g_calls.colours, (std::vector<std::vector<int>>{{0, 0, 9}}));
}

// Every option with a value of its own, written into a file that has another section: the text
// is byte for byte what the options always wrote, so stored saves keep reading the same.
TEST_F(OptionFileTest, SaveWritesTheTextItAlwaysWrote) {
  // FadeLum stands last and MuiscVolume and SoundVolume at places 7 and 8; the numbers given out
  // below follow from these places.
  int* const ints[] = {&TOption::ShadowTrans, &TOption::PlayerTrans, &TOption::SoundEffect, &TOption::MusicEffect,
                       &TOption::DynamicLoad, &TOption::FillBackBuf, &TOption::AutoSkipFrm, &TOption::MuiscVolume,
                       &TOption::SoundVolume, &TOption::ShowPeopleBoard, &TOption::ShowDamage, &TOption::ShowFog,
                       &TOption::ShowLight, &TOption::ShowEffect, &TOption::MainLum, &TOption::FadeLum};
  int16_t* const shorts[] = {&TOption::MapTimeColorR, &TOption::MapTimeColorG, &TOption::MapTimeColorB,
                             &TOption::MapSutar};
  // The test also changes options that TearDown does not reset, so it keeps the old values itself,
  // the ints first and then the shorts.
  std::vector<int> kept;
  for (int* v : ints) kept.push_back(*v);
  for (int16_t* v : shorts) kept.push_back(*v);
  // Place plus 2, so that swapped keys would show: ShadowTrans gets 2 and MainLum, at place 14,
  // gets 16. FadeLum gets 17 but is written as 31.
  for (size_t i = 0; i < std::size(ints); ++i) *ints[i] = static_cast<int>(i) + 2;
  // Negative, from -3 down to -6, so the text also shows that the sign of the 16-bit options is
  // kept.
  for (size_t i = 0; i < std::size(shorts); ++i) *shorts[i] = static_cast<int16_t>(-3 - static_cast<int>(i));
  // Replaces the 9 and 10 the loop gave the two volumes with negative levels.
  TOption::MuiscVolume = -900;
  TOption::SoundVolume = -800;
  g_calls.skipTarget = 3;
  g_calls.mapTime = 12;
  // MapTime is there beforehand with another value: it must become 12 where it stands, ahead of
  // the keys that Save adds.
  Write("Save/Game/game.ini", "[Other]\r\nKeep=5\r\n[Option]\r\nMapTime=1\r\n");
  ASSERT_EQ(TOption::Save(kFile), 1);
  TIniFile back;
  ASSERT_TRUE(back.LoadPacked(kFile));
  // The key the file held keeps its place; MainLum and FadeLum as Save writes them.
  // clang-format off
  EXPECT_EQ(back.Text(),
            "[Other]\r\n"
            "Keep=5\r\n"
            "\r\n"
            "[Option]\r\n"
            "MapTime=12\r\n"
            "ShadowTrans=2\r\n"
            "PlayerTrans=3\r\n"
            "SoundEffect=4\r\n"
            "MusicEffect=5\r\n"
            "DynamicLoad=6\r\n"
            "FillBackBuf=7\r\n"
            "AutoSkipFrm=8\r\n"
            "MuiscVolume=-900\r\n"
            "SoundVolume=-800\r\n"
            "SkipFrameNum=3\r\n"
            "MapTimeColorR=-3\r\n"
            "MapTimeColorG=-4\r\n"
            "MapTimeColorB=-5\r\n"
            "ShowPeopleBoard=11\r\n"
            "ShowDamage=12\r\n"
            "ShowFog=13\r\n"
            "ShowLight=14\r\n"
            "ShowEffect=15\r\n"
            "MainLum=16\r\n"
            "FadeLum=31\r\n"
            "MapSutar=-6\r\n"
            "\r\n");
  // clang-format on
  size_t k = 0;
  // One index runs through both loops, so the order has to be the one in which the values were
  // kept.
  for (int* v : ints) *v = kept[k++];
  for (int16_t* v : shorts) *v = static_cast<int16_t>(kept[k++]);
}

// Walking the table: every key Load reads is in what Save wrote, and after the load each key
// gives back the number written.
TEST_F(OptionFileTest, EveryKeyReadIsWrittenAndComesBackAsWritten) {
  Write("Save/Game/game.ini", "[Option]\r\n");
  // Most of these differ from what a missing key would give, so a key that was lost on the way
  // shows up in the comparison.
  g_calls.skipTarget = 2;
  g_calls.mapTime = 5;
  TOption::SoundVolume = -700;
  TOption::MapSutar = 4;
  TOption::MapTimeColorG = 3;
  TOption::ShowFog = 3;
  ASSERT_EQ(TOption::Save(kFile), 1);
  TIniFile back;
  ASSERT_TRUE(back.LoadPacked(kFile));
  ASSERT_EQ(TOption::Load(kFile), 1);
  // Goes by the engine's own key table, so a key added there is covered without a change to this
  // test.
  for (const TIniKey<TOptionRead>& k : TOption::Keys()) {
    char value[32];
    if (!back.Lookup("Option", k.key, value, sizeof(value))) {
      // Reports and goes on, so one run names each key that is missing.
      ADD_FAILURE() << k.key << " is read but not written";
      continue;
    }
    // The empty record stands in for read values, so the number has to come from the live options
    // and hooks after the load. The file's text is compared with it as written.
    EXPECT_EQ(std::to_string(k.written(TOptionRead{})), value) << k.key;
  }
}

// Both calls fail and log the path as given. Save does not create the file, so options are stored
// just where a save already exists.
TEST_F(OptionFileTest, AMissingFileChangesNothingAndIsNotCreated) {
  TOption::SoundVolume = -500;
  EXPECT_EQ(TOption::Load(kFile), 0);
  EXPECT_EQ(TOption::Save(kFile), 0);
  EXPECT_EQ(TOption::SoundVolume, -500);
  EXPECT_FALSE(Exists("Save/Game/game.ini"));
  const std::string log = DebugLogText();
  EXPECT_NE(log.find("TOption::Load(\\save\\game\\game.ini) Failed\r\n"), std::string::npos);
  EXPECT_NE(log.find("TOption::Save(\\save\\game\\game.ini) Failed\r\n"), std::string::npos);
}

// The setter looks at ShowEffect at the time of the call: the same SetShowLight(1) gives 0 with
// effects off and 1 with them on.
TEST(OptionTest, ShowLightNeedsShowEffect) {
  TOption::ShowEffect = 0;
  TOption::SetShowLight(1);
  EXPECT_EQ(TOption::ShowLight, 0);
  TOption::ShowEffect = 1;
  TOption::SetShowLight(1);
  EXPECT_EQ(TOption::ShowLight, 1);
  TOption::ShowEffect = TOption::ShowLight = 0;
}

}  // namespace
