// The countdown: the text, the warning and its beeps, the pause that keeps the part of a second,
// the script at zero, loading and saving, the layout and the drawing.
#include "screens/hud/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/display/draw16.h"
#include "tests/screens/screens_root.h"

class TimerTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    // The town's scripts: the only files a queued name can open.
    LoadSmallMap("town.map");
    for (const char* name : {"timeup.txt", "end.txt"}) Write(std::string("script/map/town/") + name, "Return;\r\n");
    beep = art.AddSound("beep.wav");
    t.m_nSound = beep;
    plat::SetTestTick(10000);
  }
  // The clock moved to ms after the start, and one update.
  void At(uint32_t ms) {
    plat::SetTestTick(10000 + ms);
    t.Tick();
  }
  // The script runner opened a queued file from the town's script directory (no other holds
  // one), and is then put back to idle; 0 when nothing was queued or the file did not open.
  bool OpenedTownScript() {
    const bool opened = gc_ScriptRunner.GetState() == 1 && GetDataDir() == "\\script\\map\\town\\";
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    return opened;
  }
  Timer t;
  int beep = 0;
};

TEST_F(TimerTest, TheCountShowsMinutesAndSecondsAndWarnsThroughTheLastTwenty) {
  struct Case {
    int start;
    const char* text;
    const char* after;  // one second later
    bool warning;
  };
  const Case cases[] = {{90, "01:30", "01:29", false}, {5, "00:05", "00:04", true}, {21, "00:21", "00:20", true}};
  for (const Case& c : cases) {
    plat::SetTestTick(10000);
    art.Clear();
    t.Start(c.start, "");
    EXPECT_STREQ(t.m_szText, c.text);
    EXPECT_EQ(t.m_bWarning, c.start <= 20 ? 1u : 0u);
    At(999);
    EXPECT_STREQ(t.m_szText, c.text);
    At(1000);
    EXPECT_STREQ(t.m_szText, c.after);
    EXPECT_EQ(t.m_bWarning != 0, c.warning);
    EXPECT_EQ(art.played, c.warning ? std::vector<int>{beep} : std::vector<int>{});
  }
  // A second lasts 1000 ms from the update that noticed the last one.
  At(2100);
  At(2999);
  EXPECT_STREQ(t.m_szText, "00:19");
  At(3100);
  EXPECT_STREQ(t.m_szText, "00:18");
  EXPECT_EQ(art.played.size(), 3u);  // one beep a second
}

TEST_F(TimerTest, APauseKeepsThePartOfTheSecondThatHadPassed) {
  t.Start(30, "");
  At(400);
  t.Pause();
  At(5000);  // paused: nothing moves
  EXPECT_EQ(t.m_nSeconds, 30);
  plat::SetTestTick(10000 + 10400);
  t.Resume();
  At(10400 + 599);
  EXPECT_EQ(t.m_nSeconds, 30);
  At(10400 + 600);
  EXPECT_EQ(t.m_nSeconds, 29);
  // Pause and resume only act on a shown timer in the other state.
  t.Resume();
  EXPECT_EQ(t.m_bPaused, 0u);
  t.Stop();
  t.Pause();
  EXPECT_EQ(t.m_bPaused, 0u);
}

TEST_F(TimerTest, AtZeroTheScriptIsQueuedFromTheMapsDirectoryAndTheBoxGoes) {
  t.Start(2, "timeup.txt");
  At(1000);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  At(2000);
  EXPECT_TRUE(OpenedTownScript());
  EXPECT_EQ(t.m_bShown, 0u);
  EXPECT_EQ(t.m_nSeconds, 0);
  // Without a script nothing is queued; a stop never runs it.
  t.Start(1, nullptr);
  At(3000);
  EXPECT_EQ(t.m_bShown, 0u);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  t.Start(1, "timeup.txt");
  t.Stop();
  At(9000);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(TimerTest, LoadingAndSaving) {
  struct Case {
    const char* name;
    int seconds, enable;
    const char* script;
    bool shown;
    int left;
    const char* kept;
  };
  const Case cases[] = {
      {"stopped", 50, 0, "a.txt", false, 0, "a.txt"},
      {"running", 50, 1, "a.txt", true, 50, "a.txt"},
      {"warning", 15, 1, "", true, 15, ""},
      {"no time", 0, 1, "a.txt", false, 0, "a.txt"},
      {"outside the root", 50, 1, "..\\..\\etc\\passwd", true, 50, ""},
      {"a drive", 50, 1, "C:\\x.txt", true, 50, ""},
      {"below the root", 50, 1, "\\script\\common\\b.txt", true, 50, "\\script\\common\\b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIniFile ini;
    ini.SetInt("State", "Timer", c.seconds);
    ini.SetString("State", "TimerScript", c.script);
    ini.SetInt("State", "TimerEnable", c.enable);
    t = Timer{};
    t.m_nSound = beep;
    t.Load(ini, "State");
    EXPECT_EQ(t.m_bShown != 0, c.shown);
    EXPECT_EQ(t.m_bPaused != 0, c.shown);
    EXPECT_EQ(t.m_nSeconds, c.left);
    EXPECT_EQ(t.m_bWarning != 0, c.shown && c.left <= 20);
    EXPECT_STREQ(t.m_szTimerScript, c.kept);
    TIniFile saved;
    t.Save(saved, "State");
    EXPECT_EQ(saved.GetString("State", "Timer"), std::to_string(c.left));
    EXPECT_EQ(saved.GetString("State", "TimerScript"), c.kept);
    EXPECT_EQ(saved.GetString("State", "TimerEnable"), c.shown ? "1" : "0");
  }
  // A loaded count goes on when play resumes it, with a whole second.
  TIniFile ini;
  ini.SetInt("State", "Timer", 3);
  ini.SetInt("State", "TimerEnable", 1);
  ini.SetString("State", "TimerScript", "end.txt");
  t.Load(ini, "State");
  At(5000);
  EXPECT_EQ(t.m_nSeconds, 3);
  t.Resume();
  At(5999);
  EXPECT_EQ(t.m_nSeconds, 3);
  At(6000);
  EXPECT_EQ(t.m_nSeconds, 2);
  At(7000);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  At(8000);
  EXPECT_TRUE(OpenedTownScript());
}

TEST_F(TimerTest, TheLayoutPlacesAndColoursTheBoxAndTheTextBlinksRedWhileWarning) {
  ScreenFile("Timer", "Window.ini", writers::TimerFile({.left = 700, .top = 10, .sound = "b.wav", .color = "9,8,7"}));
  const int slot = art.AddSound("b.wav");
  ASSERT_EQ(t.Init(), 1);
  EXPECT_EQ(t.m_nSound, slot);
  t.Move(plat::Rect{20, 30, 820, 630});
  EXPECT_EQ(t.m_rcBox.left, 720);
  EXPECT_EQ(t.m_rcBox.bottom, 60);
  t.Draw();  // stopped: nothing
  EXPECT_TRUE(art.written.empty());

  t.Start(10, "");
  std::vector<int> reds;
  for (int frame = 0; frame < 30; ++frame) {
    art.Clear();
    t.Draw();
    ASSERT_EQ(art.written.size(), 1u);
    reds.push_back(art.written[0].rgb[0] == 255);
  }
  std::vector<int> expected;
  for (int i = 0; i < 2; ++i) {
    expected.insert(expected.end(), 10, 0);
    expected.insert(expected.end(), 5, 1);
  }
  EXPECT_EQ(reds, expected);
  EXPECT_EQ(art.written[0].x, 720);
  EXPECT_EQ(art.written[0].y, 40);
  EXPECT_EQ(art.written[0].text, "00:10");
  EXPECT_EQ(art.written[0].lineWidth, 110);
  const uint16_t blue = MakeColor16(0, 128, 255);
  EXPECT_EQ(Px(720, 40), blue);
  EXPECT_EQ(Px(780, 60), blue);  // the fill covers its right column and bottom row
  EXPECT_NE(Px(781, 60), blue);

  ClearDebugLog();
  Timer missing;
  Write("ini/GamePath.ini", "[Directory]\r\nSet=\\nowhere\r\n");
  gc_GamePath.Load();
  EXPECT_EQ(missing.Init(), 0);
  EXPECT_NE(DebugLogText().find("Timer::Init  Error"), std::string::npos);
}
