// The commands of flow, variables, fades, the letterbox mode and the interface, run as script
// files in a temporary root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "game/title/title.h"
#include "game/script/scriptvars.h"
#include "platform/files.h"
#include "screens/hud/bottom.h"
#include "screens/hud/column.h"
#include "screens/hud/timer.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "tests/game/script_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/script_writer.h"
#include "world/map/map.h"

namespace {

class FlowCommandTest : public ScriptRootTest {
 protected:
  // A key of the working game.ini, "(missing)" without it.
  static std::string IniValue(const char* section, const char* key) {
    TIniFile ini;
    ini.LoadPacked("\\save\\game\\game.ini");
    return ini.GetString(section, key, "(missing)");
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
    ClearDebugLog();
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

TEST_F(FlowCommandTest, EveryChangeWritesGameIniAsAFreshReadWouldAndOtherWritersAreSeen) {
  constexpr const char* kIni = "\\save\\game\\game.ini";
  writers::IniText start;
  start.Section("State").Key("Map", "town.map").Key("Npc", "town.npc");
  start.Section("Option").Key("MainLum", "20");
  Write("Save/Game/game.ini", writers::Lzpk(start.Text()));
  // What the change makes of the file as it stands when the whole file is read for it, changed
  // and written back packed: the same change made on a copy of the file.
  const auto changeChecked = [&](const char* name, int value) {
    ASSERT_TRUE(plat::CopyFile(ResolvePath(kIni), ResolvePath("\\save\\model.ini")));
    TIniFile model;
    ASSERT_EQ(model.LoadPacked("\\save\\model.ini"), 1);
    model.SetInt("Var", name, value);
    ASSERT_EQ(model.SavePacked(), 1);
    SetScriptVar(name, value);
    EXPECT_EQ(ReadBack("Save/Game/game.ini"), ReadBack("Save/model.ini")) << name << " = " << value;
  };
  // Another owner's write of game.ini: a key of [State] changed, as the state's save does.
  const auto stateWritten = [&](const char* map) {
    TIniFile other;
    ASSERT_EQ(other.LoadPacked(kIni), 1);
    other.SetString("State", "Map", map);
    ASSERT_EQ(other.SavePacked(), 1);
  };
  changeChecked("A", 1);
  changeChecked("A", 3);
  EXPECT_EQ(Var("A"), 3);
  changeChecked("B", -7);
  stateWritten("field.map");
  changeChecked("C", 2);
  EXPECT_EQ(IniValue("State", "Map"), "field.map");
  // A slot's game.ini copied over it, as a load does: its variables are read.
  writers::IniText slot;
  slot.Section("State").Key("Map", "cave.map");
  slot.Section("Var").Key("A", "42");
  Write("Save/s1/game.ini", writers::Lzpk(slot.Text()));
  ASSERT_TRUE(plat::CopyFile(ResolvePath("\\save\\s1\\game.ini"), ResolvePath(kIni)));
  EXPECT_EQ(Var("A"), 42);
  EXPECT_EQ(Var("B"), 0);
  changeChecked("A", 43);
  EXPECT_EQ(IniValue("State", "Map"), "cave.map");
  // Removed, as the working directory is emptied: the variables read 0 and a change makes a new
  // file of its own.
  ASSERT_TRUE(plat::RemoveFile(ResolvePath(kIni)));
  EXPECT_EQ(Var("A"), 0);
  SetScriptVar("D", 1);
  TIniFile back;
  ASSERT_EQ(back.LoadPacked(kIni), 1);
  EXPECT_EQ(back.Text(), "[Var]\r\nD=1\r\n\r\n");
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
  gc_Game.m_bDrawDue = 1;
  const int display = Map.GetDisplayFlag();
  Start("FadeOut;");
  EXPECT_EQ(WaitFrames(), 16);
  EXPECT_EQ(TOption::FadeLum, 0);
  EXPECT_EQ(TOption::Dimmed, 1);
  EXPECT_EQ(Map.GetDisplayFlag(), 0);

  // Frames without the play object's draw tick wait; the fade goes on when it comes.
  Start("FadeIn;");
  gc_Game.m_bDrawDue = 0;
  for (int i = 0; i < 5; ++i) gc_ScriptRunner.Run();
  EXPECT_EQ(TOption::FadeLum, 0);
  gc_Game.m_bDrawDue = 1;
  EXPECT_EQ(WaitFrames(), 16);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(TOption::Dimmed, 0);
  EXPECT_EQ(Map.GetDisplayFlag(), display);
}

TEST_F(FlowCommandTest, PacedCommandsWaitInThePanelsAndFinishWhereNoTickPacesThem) {
  for (int state : {GS_SCRIPT, GS_DUEL}) {
    SCOPED_TRACE(state);
    GameState = state;
    // Each finishes in its first call: the fade at once, the play view's bars at their full 100
    // pixels, then gone again.
    Start("FadeOut; Assign($Out, 1); EnableWideScreen;");
    gc_ScriptRunner.Run();
    EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
    EXPECT_EQ(Var("Out"), 1);
    EXPECT_EQ(TOption::FadeLum, 0);
    EXPECT_EQ(gc_Game.m_bWideScreen, 1u);
    EXPECT_EQ(gc_Game.m_rcView.top - gc_Game.m_rcFull.top, 100);
    Start("DisableWideScreen; FadeIn; Assign($In, 1);");
    gc_ScriptRunner.Run();
    EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
    EXPECT_EQ(Var("In"), 1);
    EXPECT_EQ(gc_Game.m_bWideScreen, 0u);
    EXPECT_EQ(gc_Game.m_rcView.top, gc_Game.m_rcFull.top);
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
  // The play view's bar height after each frame until the command ends.
  auto bars = [] {
    std::vector<int> heights;
    do {
      gc_ScriptRunner.Run();
      heights.push_back(gc_Game.m_rcView.top - gc_Game.m_rcFull.top);
    } while (gc_ScriptRunner.GetState() == 2 && heights.size() < 100);
    return heights;
  };
  gc_Game.Enter();
  TOption::ShowLittleMap = 1;
  Start("EnableWideScreen; Assign($Shown, 1);");
  EXPECT_EQ(bars(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  EXPECT_EQ(gc_Game.m_bWideScreen, 1u);
  EXPECT_EQ(gc_Game.m_rcView.bottom, gc_Game.m_rcFull.bottom - 100);
  Start("DisableWideScreen;");
  EXPECT_EQ(bars(), (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(gc_Game.m_bWideScreen, 0u);
  EXPECT_EQ(gc_Game.m_rcView.bottom, gc_Game.m_rcFull.bottom);
}

TEST_F(FlowCommandTest, InterfaceCommandsReachTheirOwners) {
  gc_Game.Enter();
  RunScript("DisableInput;");
  EXPECT_EQ(gc_Player.m_bCanInput, 0u);
  RunScript("EnableInput;");
  EXPECT_EQ(gc_Player.m_bCanInput, 1u);

  GuiPanel* state = GuiPanels::Panel(GuiPanels::kState);
  ASSERT_NE(state, nullptr);
  state->Open();
  RunScript("HideInterface;");
  EXPECT_FALSE(state->IsOpen());
  RunScript("HideBottomWnd;");
  EXPECT_FALSE(gc_GuiBottom.IsOpen());
  EXPECT_FALSE(gc_GuiColumn.IsOpen());
  RunScript("ShowBottomWnd;");
  EXPECT_TRUE(gc_GuiBottom.IsOpen());
  EXPECT_TRUE(gc_GuiColumn.IsOpen());

  // The letterbox at once, the bars hidden with it.
  TOption::ShowLittleMap = 1;
  RunScript("EnableWideScreenEx;");
  EXPECT_EQ(gc_Game.m_bWideScreen, 1u);
  EXPECT_EQ(gc_Game.m_rcView.top - gc_Game.m_rcFull.top, 100);
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  EXPECT_FALSE(gc_GuiBottom.IsOpen());
  RunScript("DisableWideScreenEx;");
  EXPECT_EQ(gc_Game.m_bWideScreen, 0u);
  EXPECT_EQ(gc_Game.m_rcView.top, gc_Game.m_rcFull.top);
  EXPECT_TRUE(gc_GuiBottom.IsOpen());

  RunScript("EnableTimer(30, \"end.txt\");");
  EXPECT_EQ(gc_Timer.m_nSeconds, 30);
  EXPECT_STREQ(gc_Timer.m_szTimerScript, "end.txt");
  EXPECT_EQ(gc_Timer.m_bShown, 1u);
  RunScript("DisableTimer;");
  EXPECT_EQ(gc_Timer.m_bShown, 0u);

  // LoadGame(0) fills the working directory from \Ini\GameInit; a slot outside 0 to 8 loads nothing.
  Write("Ini/GameInit/mark.txt", "x");
  RunScript("LoadGame(9);");
  EXPECT_FALSE(Exists("Save/Game/mark.txt"));
  RunScript("LoadGame(0);");
  EXPECT_TRUE(Exists("Save/Game/mark.txt"));
}

TEST_F(FlowCommandTest, LightLevelsAndTheReturnToTheTitle) {
  // The title's own entry runs: it starts the title at full light, undimmed.
  gc_TitleScreen.m_nLevel = 0;
  gc_TitleScreen.m_bFading = 1;
  RunScript("SetMainLum(12); SetMainLum(40); SetFadeLum(15); ReturnToTitle; Assign($After, 1);");
  EXPECT_EQ(TOption::MainLum, 12);
  EXPECT_EQ(Map.GetBrightness(), 12);
  EXPECT_EQ(TOption::FadeLum, 15);
  EXPECT_EQ(gc_TitleScreen.m_nLevel, 31);
  EXPECT_EQ(gc_TitleScreen.m_bFading, 0u);
  EXPECT_EQ(GameState, GS_TITLE);
  EXPECT_EQ(Var("After"), 1);
  TOption::MainLum = 31;
  Map.SetBrightness(31);
}

}  // namespace
