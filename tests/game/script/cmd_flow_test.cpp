// The commands of flow, variables, fades, the letterbox mode and the interface, run as script
// files in a temporary root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/shell/gamestate.h"
#include "game/script/scriptvars.h"
#include "tests/game/script_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/script_writer.h"
#include "world/map/map.h"

namespace {

std::vector<std::string> g_calls;

class FlowCommandTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    g_calls.clear();
  }
  // The frames a waiting command takes, from the one that starts it (or goes on with it) to
  // the one in which it ends; at most 100.
  static int WaitFrames() {
    int frames = 0;
    do {
      gc_ScriptRunner.Run();
      ++frames;
    } while (gc_ScriptRunner.GetState() == 2 && frames < 100);
    return frames;
  }
};

TEST_F(FlowCommandTest, IfJumpsWhenTheComparisonHolds) {
  struct Case {
    const char* condition;
    int result;  // 2 jumped, 1 went on
    bool wrongSign;
  };
  const Case cases[] = {
      {"$Gold==100", 2, false}, {"$Gold==99", 1, false}, {"$Gold>=100", 2, false}, {"$Gold>=101", 1, false},
      {"$Gold<=100", 2, false}, {"$Gold<=99", 1, false}, {"$Gold<>99", 2, false},  {"$Gold<>100", 1, false},
      {"$None==0", 2, false},   {"$Gold> 5", 1, true},   {"$Gold=<100", 1, true},  {"$Gold 100", 1, true},
  };
  const std::string wrongSign = "\xCC\xF5\xBC\xFE\xC5\xD0\xB6\xCF\xB7\xFB\xBA\xC5\xB4\xED\xCE\xF3!";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    ClearDebugLogForTest();
    RunScript(std::string("Assign($Gold, 100); If(") + c.condition +
              ")@Yes; Assign($R, 1); Return; @Yes: Assign($R, 2);");
    EXPECT_EQ(Var("R"), c.result);
    EXPECT_EQ(Logged(wrongSign), c.wrongSign);
  }
  RunScript("Assign($Gold, 100); If($Gold>=1)@Missing; Assign($R, 3);");
  EXPECT_EQ(Var("R"), 3);
}

TEST_F(FlowCommandTest, VariablesStartAtZeroAndLiveInTheSavedGameIni) {
  writers::IniText ini;
  ini.Section("State").Key("Map", "town.map");
  Write("Save/Game/game.ini", ini.Text());
  RunScript("Add($Count, 5); Add($Count, -2); Assign($Big, 2147483647); Add($Big, 1);");
  EXPECT_EQ(Var("Count"), 3);
  EXPECT_EQ(Var("Big"), 2147483647);
  EXPECT_EQ(Var("Never"), 0);
  // Read back from the file, which was written packed and keeps the other sections.
  EXPECT_EQ(ReadBack("Save/Game/game.ini").substr(0, 4), "LZPK");
  TIniFile back;
  ASSERT_EQ(back.LoadPacked("\\save\\game\\game.ini"), 1);
  EXPECT_EQ(back.GetString("State", "Map"), "town.map");
  EXPECT_EQ(back.GetString("Var", "Count"), "3");
}

TEST_F(FlowCommandTest, AGameIniThatCannotBeReadIsNotReplaced) {
  const std::string damaged = std::string("LZPK\xff\xff\x00\x00\x10\x00\x00\x00", 12) + "junk";
  Write("Save/Game/game.ini", damaged);
  SetScriptVar("A", 1);
  EXPECT_EQ(ReadBack("Save/Game/game.ini"), damaged);
  EXPECT_TRUE(Logged("SetScriptVar(A) Failed"));
  EXPECT_EQ(Var("A"), 0);
}

TEST_F(FlowCommandTest, FadesEndInTheirFirstCallWhenAlreadyThere) {
  for (const char* text : {"SetFadeLum(0); FadeOut; Assign($A, 1);", "SetFadeLum(31); FadeIn; Assign($A, 2);"}) {
    SCOPED_TRACE(text);
    Start(text);
    gc_ScriptRunner.Run();
    EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
  }
  EXPECT_EQ(Var("A"), 2);
}

TEST_F(FlowCommandTest, FadesStepOnTheDrawTickInPlay) {
  static int due;
  g_ScriptLinks.drawDue = [] { return due; };
  due = 1;
  const int display = Map.GetDisplayFlag();
  Start("FadeOut;");
  EXPECT_EQ(WaitFrames(), 16);
  EXPECT_EQ(TOption::FadeLum, 0);
  EXPECT_EQ(TOption::Dimmed, 1);
  EXPECT_EQ(Map.GetDisplayFlag(), 0);

  // Frames without the tick wait; the fade goes on when it comes.
  Start("FadeIn;");
  due = 0;
  for (int i = 0; i < 5; ++i) gc_ScriptRunner.Run();
  EXPECT_EQ(TOption::FadeLum, 0);
  due = 1;
  EXPECT_EQ(WaitFrames(), 16);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(TOption::Dimmed, 0);
  EXPECT_EQ(Map.GetDisplayFlag(), display);
}

TEST_F(FlowCommandTest, PacedCommandsWaitInThePanelsAndFinishWhereNoTickPacesThem) {
  static std::vector<int> bars;
  bars.clear();
  g_ScriptLinks.setWideScreenBars = [](int h) { bars.push_back(h); };
  for (int state : {GS_SCRIPT, GS_DUEL}) {
    SCOPED_TRACE(state);
    GameState = state;
    bars.clear();
    RunScript("FadeOut; Assign($Out, 1); EnableWideScreen; DisableWideScreen; FadeIn; Assign($In, 1);");
    EXPECT_EQ(Var("Out"), 1);
    EXPECT_EQ(Var("In"), 1);
    EXPECT_EQ(bars, (std::vector<int>{100, 0}));
    EXPECT_EQ(TOption::FadeLum, 31);
  }
  GameState = GS_PANEL;
  Start("FadeOut;");
  for (int i = 0; i < 5; ++i) gc_ScriptRunner.Run();
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  GameState = GS_PLAY;
  EXPECT_EQ(WaitFrames(), 16);
}

TEST_F(FlowCommandTest, TheLetterboxBarsMoveTenPixelsAnUpdateTick) {
  static std::vector<int> bars;
  static plat::Rect full{0, 0, 800, 600}, view = full;
  bars.clear();
  g_ScriptLinks.openWideScreen = [] { g_calls.push_back("open"); };
  g_ScriptLinks.setWideScreenBars = [](int h) {
    bars.push_back(h);
    view.top = full.top + h;
    view.bottom = full.bottom - h;
  };
  g_ScriptLinks.disableWideScreen = [] { g_calls.push_back("off"); };
  g_GameLayers.scene.playRects = [](plat::Rect* f, plat::Rect* v) { *f = full, *v = view; };
  TOption::ShowLittleMap = 1;
  Start("EnableWideScreen; Assign($Shown, 1);");
  EXPECT_EQ(WaitFrames(), 10);
  EXPECT_EQ(bars, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"open"}));
  bars.clear();
  Start("DisableWideScreen;");
  EXPECT_EQ(WaitFrames(), 10);
  EXPECT_EQ(bars, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"open", "off"}));
}

TEST_F(FlowCommandTest, InterfaceCommandsReachTheirOwners) {
  g_ScriptLinks.playerSetCanInput = [](int on) { g_calls.push_back("input " + std::to_string(on)); };
  g_ScriptLinks.panelsCloseAll = [] { g_calls.push_back("close panels"); };
  g_ScriptLinks.hudHideBars = [] { g_calls.push_back("hide bars"); };
  g_ScriptLinks.hudShowBars = [] { g_calls.push_back("show bars"); };
  g_ScriptLinks.enableWideScreen = [] { g_calls.push_back("wide"); };
  g_ScriptLinks.disableWideScreen = [] { g_calls.push_back("narrow"); };
  g_ScriptLinks.timerStart = [](int s, const char* f) { g_calls.push_back("timer " + std::to_string(s) + " " + f); };
  g_ScriptLinks.timerStop = [] { g_calls.push_back("timer off"); };
  g_ScriptLinks.loadGame = [](int slot) { return g_calls.push_back("load " + std::to_string(slot)), 1; };
  g_ScriptLinks.playerCountGoods = [](int id) { return id * 2; };
  g_ScriptLinks.playerMoney = [] { return 750; };
  TOption::ShowLittleMap = 1;
  RunScript(
      "DisableInput; EnableInput; HideInterface; HideBottomWnd; ShowBottomWnd; EnableWideScreenEx; "
      "DisableWideScreenEx; EnableTimer(30, \"end.txt\"); DisableTimer; LoadGame(3); GetGoodsNum(21); "
      "GetMoneyNum;");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"input 0", "input 1", "close panels", "hide bars", "show bars", "wide",
                                               "narrow", "timer 30 end.txt", "timer off", "load 3"}));
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  EXPECT_EQ(Var("GoodsNum"), 42);
  EXPECT_EQ(Var("MoneyNum"), 750);
}

TEST_F(FlowCommandTest, LightLevelsAndTheReturnToTheTitle) {
  static std::vector<int> entered;
  entered.clear();
  g_GameLayers.states[GS_TITLE].enter = [] { entered.push_back(GS_TITLE); };
  RunScript("SetMainLum(12); SetMainLum(40); SetFadeLum(15); ReturnToTitle; Assign($After, 1);");
  EXPECT_EQ(TOption::MainLum, 12);
  EXPECT_EQ(Map.GetBrightness(), 12);
  EXPECT_EQ(TOption::FadeLum, 15);
  EXPECT_EQ(entered, (std::vector<int>{GS_TITLE}));
  EXPECT_EQ(GameState, GS_TITLE);
  EXPECT_EQ(Var("After"), 1);
  TOption::MainLum = 31;
  Map.SetBrightness(31);
}

}  // namespace
