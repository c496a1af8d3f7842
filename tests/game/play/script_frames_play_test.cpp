// How a script's statements share the frames of play in the sample town: a script that does not
// repeat itself runs in the frame it starts, however many statements it holds and whatever they
// do, and one that repeats itself without a wait gives the frame back after the rounds its bound
// weighs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/shell/debuglog.h"
#include "game/script/scriptvars.h"
#include "screens/hud/bottom.h"
#include "tests/game/play/town_play.h"
#include "tests/game/script_probe.h"
#include "tests/support/log_has.h"

namespace {

using testing_support::Cat;

class ScriptFramesPlayTest : public TownPlayTest {
 protected:
  static int Var(const char* name) {
    int v = -1;
    GetScriptVar(name, &v);
    return v;
  }
  // Queues the script in the common directory; the frames it then took to end (at most frames),
  // and how many of them were drawn without the bar.
  struct Run {
    int frames = 0;
    int withoutBar = 0;
  };
  Run PlayScript(const char* file, const std::string& text, int frames) {
    m_root.WriteFile(Cat("script/common/", file), text);
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push(file);
    Run run;
    while (run.frames < frames && gc_ScriptRunner.IsBusy()) {
      Play(1);
      ++run.frames;
      if (!gc_GuiBottom.IsOpen()) ++run.withoutBar;
    }
    return run;
  }
};

// The new game's script hides the bar, counts to 3001 without a wait and shows the bar again
// before it ends: the count runs in one frame, so no frame of play is drawn without the bar
// once the count has begun, and none between its first and last step.
TEST_F(ScriptFramesPlayTest, ACountingBlockOfANewGameRunsInOneFrameAndNoFrameLacksTheBar) {
  std::string script = m_root.ReadFile("script/common/NewGame.txt");
  const size_t ret = script.rfind("Return;");
  ASSERT_NE(ret, std::string::npos);
  script.insert(ret, "HideBottomWnd; Assign($N,0); @L: Add($N,1); If($N <= 3000, @L); ShowBottomWnd;\r\n");
  m_root.WriteFile("script/common/NewGame.txt", script);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("NewGame.txt");
  int halfway = 0, withoutBar = 0;
  for (int i = 0; i < 400 && gc_ScriptRunner.IsBusy(); ++i) {
    Play(1);
    const int n = Var("N");
    if (n > 0 && n < 3001) ++halfway;
    if (n > 0 && !gc_GuiBottom.IsOpen()) ++withoutBar;
  }
  EXPECT_FALSE(gc_ScriptRunner.IsBusy());
  EXPECT_EQ(Var("N"), 3001);
  EXPECT_EQ(halfway, 0);
  EXPECT_EQ(withoutBar, 0);
  EXPECT_TRUE(gc_GuiBottom.IsOpen());
  EXPECT_EQ(DebugLogText().find("without a wait"), std::string::npos) << DebugLogText();
}

// A map change between hiding and showing the bar, and a script of 200 statements of every kind
// that does not wait (the heavy ones many times over the bound of a loop, with jumps forward),
// run in the frame after the one that queued them: no frame is drawn without the bar.
TEST_F(ScriptFramesPlayTest, AScriptThatDoesNotRepeatItselfRunsInOneFrameAndNoFrameLacksTheBar) {
  const Run change = PlayScript("change.txt",
                                writers::ScriptText()
                                    .Line("HideBottomWnd; LoadMap(\"town.map\"); LoadNpc(\"town.npc\");")
                                    .Line("LoadObj(\"town.obj\"); LoadNpc(\"town.npc\"); ShowBottomWnd;")
                                    .Text(),
                                10);
  EXPECT_EQ(change.frames, 1);
  EXPECT_EQ(change.withoutBar, 0);

  // \xaa\xf8\xa6\xd1: the elder of the town (Big5).
  const char* const kinds[] = {
      "LoadMap(\"town.map\");",
      "LoadNpc(\"town.npc\");",
      "LoadObj(\"town.obj\");",
      "AddNpc(\"wolf.ini\", 21, 41, 3);",
      "SetNpcRes(\"\xaa\xf8\xa6\xd1\", \"elder.ini\");",
      "SetMapTimeRGB(200, 180, 160);",
      "SetMapTimeSatur(20);",
      "HideInterface;",
      "SetPlayerPos(20, 40);",
      "SetScreenCenter(20, 40);",
      "CameraWithPlayer;",
      "ClearMapGoods;",
      "AddGoods(9);",
      "AddMoney(5);",
      "AddMagic(2, \"icering.ini\");",
      "SaveNpc(\"town.npc\");",
      "SaveObj(\"town.obj\");",
      "SavePlayer(\"player.ini\");",
      "LoadPlayer(\"player.ini\");",
      "AddHorse(1);",
      "UpHorse;",
      "DownHorse;",
      "PlaySound(\"beep.wav\");",
      "AddMemo(\"a\");",
      "Assign($A, 1);",
      "SetPlayerLevel(2);",
      "EnableWideScreenEx;",
      "DisableWideScreenEx;",
      "FadeIn;",
      "AddExp(1);",
      "SetNpcPos(\"\xaa\xf8\xa6\xd1\", 21, 41);",
      "SetObjPos(\"chest\", 21, 41);",
      "ShowSnow(1);",
      "ShowFog(1);",
      "NpcGoto(\"nobody\", 1, 1);",
      "GetGoodsNum(9);",
      "FullLife;",
      "SaveMapTrap;",
      "PlayMusic(\"town.wav\");",
  };
  writers::ScriptText script;
  // A new game first: it starts the script variables afresh.
  script.Line("HideBottomWnd; LoadGame(0);");
  // Each fifth a jump forward past a statement that must not run; the others counted.
  int statements = 2, counted = 0;
  for (int i = 0; statements < 200; ++i) {
    if (i % 5 == 4) {
      const std::string label = Cat("F", std::to_string(i));
      script.Line(Cat("If($A>=1)@", label, "; Goto(@", label, "); Add($Skipped, 1);")).Label(label);
      statements += 2;
      continue;
    }
    script.Line(Cat(kinds[i % std::size(kinds)], " Add($Ran, 1);"));
    statements += 2;
    ++counted;
  }
  script.Line("ShowBottomWnd;");
  const Run straight = PlayScript("straight.txt", script.Text(), 10);
  EXPECT_EQ(straight.frames, 1);
  EXPECT_EQ(straight.withoutBar, 0);
  EXPECT_EQ(Var("Ran"), counted);
  EXPECT_EQ(Var("Skipped"), 0);
  EXPECT_TRUE(gc_GuiBottom.IsOpen());
  EXPECT_FALSE(testing_support::LogHas("without a wait")) << DebugLogText();
}

// Loops without a wait, of heavy and of light commands: each frame runs the rounds the bound
// weighs (the runner's log line tells how many) and gives the frame back, and the loop goes on
// in the next frame.
TEST_F(ScriptFramesPlayTest, ALoopWithoutAWaitGivesTheFrameBackAfterTheRoundsItsBoundWeighs) {
  struct Case {
    const char* file;
    const char* prelude;
    const char* body;
    std::initializer_list<const char*> commands;  // of one round
  } cases[] = {
      {"maps.txt", "", "LoadMap(\"town.map\"); Goto(@L);", {"LoadMap", "Goto"}},
      {"colours.txt", "", "SetMapTimeRGB(200, 180, 160); Goto(@L);", {"SetMapTimeRGB", "Goto"}},
      {"panels.txt", "", "HideInterface; Goto(@L);", {"HideInterface", "Goto"}},
      {"places.txt", "", "SetPlayerPos(20, 40); Goto(@L);", {"SetPlayerPos", "Goto"}},
      {"adds.txt", "", "Add($N, 1); Goto(@L);", {"Add", "Goto"}},
      {"games.txt", "", "LoadGame(0); Goto(@L);", {"LoadGame", "Goto"}},
      {"horses.txt", "AddHorse(1);", "UpHorse; DownHorse; Goto(@L);", {"UpHorse", "DownHorse", "Goto"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearDebugLog();
    const std::string loop = writers::ScriptText().Label("L").Line(c.body).Text();
    PlayScript(c.file, writers::ScriptText().Line(c.prelude).Text() + loop, 1);
    const int rounds = script_probe::LoggedRounds(c.file);
    ASSERT_GE(rounds, 1) << DebugLogText();
    const double bound = script_probe::BoundRounds(c.commands, loop.size());
    EXPECT_NEAR(rounds, bound, script_probe::Slack(bound));
    Play(1);
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    EXPECT_EQ(gc_ScriptRunner.File(), c.file);
    EXPECT_GE(gc_ScriptRunner.Rounds(), 1u);
    gc_ScriptRunner.End();
  }
}

// A loop that queues a file without a wait, over 1,000 frames: the queue holds at most its
// bound, the file one more is named once, and the loop goes on.
TEST_F(ScriptFramesPlayTest, ALoopThatQueuesAFileKeepsTheQueueBoundedOverAThousandFrames) {
  PlayScript("queues.txt",
             writers::ScriptText().Label("L").Line("RunScript(\"Elder.txt\"); FullLife; Goto(@L);").Text(), 0);
  size_t most = 0;
  for (int i = 0; i < 1000; ++i) {
    Play(1);
    most = std::max(most, gc_ScriptRunner.Queued());
  }
  EXPECT_EQ(most, TScriptRunner::kQueueMax);
  EXPECT_EQ(gc_ScriptRunner.File(), "queues.txt");
  const std::string dropped = "Elder.txt dropped";
  EXPECT_TRUE(testing_support::LogHas(dropped));
  EXPECT_EQ(DebugLogText().find(dropped), DebugLogText().rfind(dropped));
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
}

}  // namespace
