// The runner over script files in a temporary root: the queue and its directories, the steps
// of a frame, waits, the end of a file, the bound on the work a loop repeats in one frame and the
// bound on the queue.
#include "game/script/scriptrunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/input/mouse.h"
#include "game/script/commandtable.h"
#include "game/script/scriptvars.h"
#include "platform/files.h"
#include "screens/hud/bottom.h"
#include "screens/messages/memo.h"
#include "tests/game/script_probe.h"
#include "tests/game/script_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/script_writer.h"
#include "world/map/map.h"

namespace {

class ScriptRunnerTest : public ScriptRootTest {
 protected:
  // The scripts mark what ran with AddMemo: the player's notebook keeps the trail, a note a line.
  void SetUp() override {
    ScriptRootTest::SetUp();
    m_memoWidth = gc_GuiMemo.m_Memo.m_nWidth;
    m_memoStep = gc_GuiMemo.m_Memo.m_nLineStep;
    gc_GuiMemo.m_Memo.m_nWidth = 100;
    gc_GuiMemo.m_Memo.m_nLineStep = 10;
    gc_GuiMemo.ClearMemo();
  }
  void TearDown() override {
    gc_GuiMemo.ClearMemo();
    gc_GuiMemo.m_Memo.m_nWidth = m_memoWidth;
    gc_GuiMemo.m_Memo.m_nLineStep = m_memoStep;
    ScriptRootTest::TearDown();
  }
  // The notes added, oldest first (the notebook shows the newest on top).
  static std::vector<int> Trail() {
    std::vector<int> trail;
    const TMemoList& lines = gc_GuiMemo.m_Memo.m_Lines;
    for (int i = lines.Count() - 1; i >= 0; --i) trail.push_back(std::atoi(lines.Get(i)));
    return trail;
  }
  void Script(const std::string& rel, const writers::ScriptText& s) { Write(rel, s.Text()); }
  // A map of 4 x 4 free tiles in \Map, where GamePath.ini puts the maps; the map initialised.
  void WriteSmallMap(const std::string& name) {
    writers::IniText paths;
    paths.Section("Directory").Key("Map", "\\Map").Key("Set", "\\ini").Key("Save", "\\Save");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
    Write("Map/" + name, writers::MapFileBytes(writers::MapFile::Grid(4, 4)));
    ASSERT_EQ(Map.Init(), 1);
  }
  static int Var(const char* name) {
    int v = -1;
    GetScriptVar(name, &v);
    return v;
  }

  int32_t m_memoWidth = 0, m_memoStep = 0;  // the notebook's layout before the test
};

TEST_F(ScriptRunnerTest, PushOpensAtOnceAndTheStatementsRunInTheNextFrame) {
  Script("script/common/a.txt", writers::ScriptText().Line("AddMemo(\"1\"); AddMemo(\"2\");"));
  gc_Mouse.SetShape(0, "");
  SetDataDir("\\script\\common");
  // The player forgets the character under the mouse for each queued file.
  gc_Player.m_sNpcIdx = 5;
  gc_ScriptRunner.Push("");
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  EXPECT_EQ(gc_Player.m_sNpcIdx, 5);
  gc_ScriptRunner.Push("a.txt");
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_EQ(gc_Player.m_sNpcIdx, 0);
  EXPECT_TRUE(Trail().empty());
  gc_ScriptRunner.Run();
  EXPECT_EQ(Trail(), (std::vector<int>{1, 2}));
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

// A last statement that runs to the end of the text runs; an unknown command does nothing, the
// next one runs, and debug.txt names it with its file, once.
TEST_F(ScriptRunnerTest, ALastStatementWithoutItsSemicolonAndAnUnknownCommandRun) {
  Write("script/common/end.txt", "AddMemo(\"1\"); AddMemo(\"2\");\r\nAddMemo(\"3\")");
  Write("script/common/typo.txt",
        "AddMemo(\"4\"); AddMemmo(\"x\"); AddMemo(\"5\"); AddMemmo(\"y\"); (6); AddMemo(\"6\");");
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("end.txt");
  gc_ScriptRunner.Push("typo.txt");
  RunToEnd();
  EXPECT_EQ(Trail(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const std::string log = DebugLogText();
  EXPECT_TRUE(Logged("Unknown script command \"AddMemmo\" in \\script\\common\\typo.txt"));
  EXPECT_EQ(log.find("AddMemmo"), log.rfind("AddMemmo"));
  EXPECT_TRUE(Logged("Unknown script command \"\" in \\script\\common\\typo.txt"));
  EXPECT_EQ(log.find("end.txt"), std::string::npos);
}

// A file that is there but does not read whole (its package block does not unpack) is named,
// and the next queued file runs.
TEST_F(ScriptRunnerTest, AFileThatDoesNotReadWholeIsNamedAndTheNextRuns) {
  const std::string text = writers::ScriptText().Line("AddMemo(\"1\");").Line(std::string(200, ' ')).Text();
  Write("Data/Main.dat",
        writers::BuildPack({{"script\\common\\bad.txt", text}}, {.damage = writers::PackDamage::ShortStream}));
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.Init();
  Script("script/common/next.txt", writers::ScriptText().Line("AddMemo(\"2\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("bad.txt");
  gc_ScriptRunner.Push("next.txt");
  RunToEnd();
  gc_PackSet.Reset();
  EXPECT_EQ(Trail(), (std::vector<int>{2}));
  EXPECT_TRUE(Logged("Error Load Script file \\script\\common\\bad.txt"));
  EXPECT_TRUE(Logged("Script File Open Failed !"));
  // One that is nowhere is not named.
  ClearDebugLog();
  gc_ScriptRunner.Push("none.txt");
  RunToEnd();
  EXPECT_TRUE(Logged("Script File Open Failed !"));
  EXPECT_EQ(DebugLogText().find("none.txt"), std::string::npos);
}

TEST_F(ScriptRunnerTest, FilesRunInTurnEachFromItsDirectoryElseFromCommon) {
  Script("script/one/x.txt", writers::ScriptText().Line("AddMemo(\"1\");"));
  Script("script/two/x.txt", writers::ScriptText().Line("AddMemo(\"2\");"));
  Script("script/common/x.txt", writers::ScriptText().Line("AddMemo(\"3\");"));
  Script("script/common/first.txt", writers::ScriptText().Line("AddMemo(\"0\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("first.txt");
  SetDataDir("\\script\\one");
  gc_ScriptRunner.Push("x.txt");
  SetDataDir("\\script\\two");
  gc_ScriptRunner.Push("x.txt");
  SetDataDir("\\script\\three");
  gc_ScriptRunner.Push("x.txt");
  gc_ScriptRunner.Push("gone.txt");
  SetDataDir("\\script\\one");
  gc_ScriptRunner.Push("x.txt");
  RunToEnd();
  EXPECT_EQ(Trail(), (std::vector<int>{0, 1, 2, 3, 1}));
  EXPECT_TRUE(Logged("Script File Open Failed !"));
  // DataDir stays at the directory that was used.
  EXPECT_EQ(GetDataDir(), "\\script\\one\\");
}

TEST_F(ScriptRunnerTest, AWaitCallsTheSameHandlerAgainWithItsCursorKept) {
  plat::SetTestTick(1000);
  Script("script/common/w.txt", writers::ScriptText().Line("Sleep(20); AddMemo(\"7\"); Sleep 0; AddMemo(\"8\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("w.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  const uint32_t cursor = gc_ScriptRunner.Statement().Cursor();
  EXPECT_EQ(cursor, 8u);  // behind the 20
  plat::SetTestTick(1019);
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  EXPECT_EQ(gc_ScriptRunner.Statement().Cursor(), cursor);
  EXPECT_STREQ(gc_ScriptRunner.Statement().Text(), "Sleep(20);");
  plat::SetTestTick(1020);
  gc_ScriptRunner.Run();  // the wait ends; the next statement waits for the next frame
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_TRUE(Trail().empty());
  gc_ScriptRunner.Run();  // LoadGame(7), then Sleep 0 starts
  EXPECT_EQ(Trail(), (std::vector<int>{7}));
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  gc_ScriptRunner.Run();  // Sleep 0 ends on its second call
  gc_ScriptRunner.Run();
  EXPECT_EQ(Trail(), (std::vector<int>{7, 8}));
}

TEST_F(ScriptRunnerTest, RunScriptThenReturnStartsTheQueuedFileAfterwards) {
  // With no map loaded the map's script directory is \script\map\ and the file comes from
  // \script\common. An earlier test of the process may have left a map: an empty one has no name.
  ASSERT_EQ(Map.Init(), 1);
  Script("script/common/a.txt",
         writers::ScriptText().Line("RunScript(\"b.txt\"); AddMemo(\"1\");").Line("Return;").Line("AddMemo(\"9\");"));
  Script("script/common/b.txt", writers::ScriptText().Line("AddMemo(\"2\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("a.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(Trail(), (std::vector<int>{1}));
  EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
  EXPECT_EQ(GetDataDir(), "\\script\\map\\");
  gc_ScriptRunner.Run();  // b.txt opens
  EXPECT_EQ(Trail(), (std::vector<int>{1}));
  gc_ScriptRunner.Run();
  EXPECT_EQ(Trail(), (std::vector<int>{1, 2}));
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  Map.Free();
}

TEST_F(ScriptRunnerTest, TheMapsScriptDirectoryComesBeforeTheCommonOne) {
  WriteSmallMap("town.map");
  ASSERT_EQ(Map.Load("town.map", 0), 1);
  Script("script/common/a.txt", writers::ScriptText().Line("RunScript(\"b.txt\"); RunScript(\"c.txt\");"));
  Script("script/map/town/b.txt", writers::ScriptText().Line("AddMemo(\"1\");"));
  Script("script/common/b.txt", writers::ScriptText().Line("AddMemo(\"2\");"));
  Script("script/common/c.txt", writers::ScriptText().Line("AddMemo(\"3\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("a.txt");
  RunToEnd();
  Map.Free();
  EXPECT_EQ(Trail(), (std::vector<int>{1, 3}));
}

TEST_F(ScriptRunnerTest, AFileOfCommentsEndsAtOnceAndTheOwnerTurnsBack) {
  Script("script/common/c.txt", writers::ScriptText().Comment("nothing").Line("{ at all } ;;").Label("End"));
  SetDataDir("\\script\\common");
  g_Npc[5].m_byDir = 6;
  gc_ScriptRunner.SetOwnerNpc(5);
  g_Npc[5].m_byDir = 2;
  gc_ScriptRunner.SetOwnerObj(3);
  gc_ScriptRunner.SetGoods(9);
  gc_ScriptRunner.SetTrap(4, "trap.txt");
  gc_ScriptRunner.Push("c.txt");
  EXPECT_EQ(g_Npc[5].m_byDir, 2);
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
  EXPECT_EQ(g_Npc[5].m_byDir, 6);
  EXPECT_EQ(gc_ScriptRunner.OwnerNpc(), 0);
  EXPECT_EQ(gc_ScriptRunner.OwnerObj(), 0);
  EXPECT_EQ(gc_ScriptRunner.Goods(), 0);
  EXPECT_EQ(gc_ScriptRunner.Trap(), 4);
  EXPECT_EQ(gc_ScriptRunner.TrapScript(), "trap.txt");
}

TEST_F(ScriptRunnerTest, GotoJumpsToTheFirstOccurrenceOfTheLabel) {
  // The label's first text stands in a comment: the jump lands there and runs what follows.
  Script("script/common/g.txt", writers::ScriptText()
                                    .Line("Goto(@A);")
                                    .Line("AddMemo(\"1\");")
                                    .Comment("see @A:")
                                    .Line("AddMemo(\"2\");")
                                    .Line("Goto @Missing; Bogus(5); AddMemo(\"3\");")
                                    .Line("Return;")
                                    .Label("A")
                                    .Line("AddMemo(\"4\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("g.txt");
  RunToEnd();
  EXPECT_EQ(Trail(), (std::vector<int>{2, 3}));
}

TEST_F(ScriptRunnerTest, AGotoLoopWithoutAWaitGoesOnInTheNextFrame) {
  const std::string text = writers::ScriptText().Label("L").Line("Goto(@L);").Text();
  Script("script/common/loop.txt", writers::ScriptText().Label("L").Line("Goto(@L);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("loop.txt");
  gc_ScriptRunner.Run();
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  const double rounds = script_probe::BoundRounds({"Goto"}, text.size());
  EXPECT_NEAR(script_probe::LoggedRounds("loop.txt"), rounds, script_probe::Slack(rounds));
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_NEAR(gc_ScriptRunner.Rounds(), rounds - 1, script_probe::Slack(rounds));
  // Named once a file.
  const std::string line = "Script loop.txt repeated";
  EXPECT_EQ(DebugLogText().find(line), DebugLogText().rfind(line));
  gc_ScriptRunner.End();
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

// A script that does not repeat itself runs in the frame it starts, however much it does and
// however long the frame takes: each map load ends with a pause of 50 ms, which moves the test
// clock. Between the loads stand many light statements and jumps forward, each to a label of
// its own further down, and long comments, all weighing many times the bound of a loop.
TEST_F(ScriptRunnerTest, AScriptThatDoesNotRepeatItselfRunsInTheFrameItStarts) {
  WriteSmallMap("small.map");
  const int loads = 3 * static_cast<int>(TScriptRunner::kFrameWeight / FindScriptEntry("LoadMap").weight) + 3;
  const int lights = 3 * static_cast<int>(TScriptRunner::kFrameWeight);
  writers::ScriptText script;
  for (int i = 0; i < loads; ++i) {
    script.Line("Add($Loads, 1); LoadMap(\"small.map\");");
    script.Comment(std::string(2 * TScriptRunner::kSkippedBytesPerWeight, 'x'));
  }
  for (int i = 0; i < lights; ++i) {
    const std::string n = std::to_string(i);
    script.Line(testing_support::Cat("Add($N, 1); If($N>=1)@F", n, "; AddMemo(\"9\");"))
        .Label(testing_support::Cat("F", n));
  }
  Script("script/common/slow.txt", script);
  plat::SetTestTick(5000);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("slow.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(plat::TickMs(), 5000u + 50 * uint32_t(loads));
  EXPECT_EQ(Var("Loads"), loads);
  EXPECT_EQ(Var("N"), lights);
  EXPECT_TRUE(Trail().empty());
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  EXPECT_EQ(DebugLogText().find("without a wait"), std::string::npos);
  Map.Free();
}

// A runaway loop of map loads gives the frame back after as many loads as their weight fits in
// the bound, and runs as many the next frame: each load moves the test clock by its 50 ms pause,
// so the clock tells how many loads a frame held.
TEST_F(ScriptRunnerTest, ARunawayLoopOfMapLoadsHoldsAFrameForTheLoadsItsBoundWeighs) {
  WriteSmallMap("small.map");
  const writers::ScriptText script = writers::ScriptText().Label("L").Line("LoadMap(\"small.map\"); Goto(@L);");
  Script("script/common/loads.txt", script);
  const double rounds = script_probe::BoundRounds({"LoadMap", "Goto"}, script.Text().size());
  plat::SetTestTick(5000);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("loads.txt");
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const uint32_t start = plat::TickMs();
    gc_ScriptRunner.Run();
    const uint32_t loads = (plat::TickMs() - start) / 50;
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    // The first frame reads the first round for the first time.
    EXPECT_NEAR(loads, frame == 0 ? rounds : rounds - 1, script_probe::Slack(rounds));
    EXPECT_GE(loads, 1u);
  }
  EXPECT_NEAR(script_probe::LoggedRounds("loads.txt"), rounds, script_probe::Slack(rounds));
  gc_ScriptRunner.End();
  Map.Free();
}

// What a loop reads again weighs its bytes, the comments the reader passes over included: a loop
// over a long comment gives its frame back after fewer rounds than the same loop without it. Its
// label stands far down the file: a jump costs the same wherever it lands.
TEST_F(ScriptRunnerTest, ALoopOverALongCommentWeighsTheBytesItReadsAgain) {
  const std::string pad(16 * 1024, 'x');
  const writers::ScriptText near = writers::ScriptText().Label("L").Line("Add($Near, 1); Goto(@L);");
  writers::ScriptText far;
  far.Comment(pad).Label("L").Comment(pad).Line("Add($Far, 1); Goto(@L);");
  Script("script/common/near.txt", near);
  Script("script/common/far.txt", far);
  SetDataDir("\\script\\common");
  for (const char* file : {"near.txt", "far.txt"}) {
    gc_ScriptRunner.Push(file);
    gc_ScriptRunner.Run();
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    gc_ScriptRunner.End();
  }
  const double nearRounds = script_probe::BoundRounds({"Add", "Goto"}, near.Text().size());
  EXPECT_NEAR(Var("Near"), nearRounds, script_probe::Slack(nearRounds));
  // The loop reads one comment again each round, not the one before its label.
  const double farRounds = script_probe::BoundRounds({"Add", "Goto"}, far.Text().size() - pad.size());
  EXPECT_NEAR(Var("Far"), farRounds, script_probe::Slack(farRounds));
  EXPECT_LT(Var("Far") * 8, Var("Near"));
}

// A loop that queues a file over and over keeps the queue at its bound: one file more is dropped
// and named once; the files queued run in their order once the loop ends.
TEST_F(ScriptRunnerTest, AFullQueueDropsTheFileOneMoreAndKeepsTheOrder) {
  Script("script/common/note.txt", writers::ScriptText().Line("Add($Notes, 1);"));
  Script("script/common/last.txt", writers::ScriptText().Line("AddMemo(\"2\");"));
  Script("script/common/first.txt", writers::ScriptText().Line("AddMemo(\"1\");"));
  Script("script/common/queue.txt", writers::ScriptText()
                                        .Line("RunScript(\"first.txt\");")
                                        .Label("L")
                                        .Line("RunScript(\"note.txt\"); Add($Round, 1); If($Round<>1000)@L;")
                                        .Line("RunScript(\"last.txt\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("queue.txt");
  for (int i = 0; i < 20 && Var("Round") < 1000; ++i) gc_ScriptRunner.Run();
  ASSERT_EQ(Var("Round"), 1000);
  EXPECT_EQ(gc_ScriptRunner.Queued(), TScriptRunner::kQueueMax);
  EXPECT_TRUE(Logged("Script queue full (256 files): note.txt dropped"));
  EXPECT_TRUE(Logged("Script queue full (256 files): last.txt dropped"));
  const std::string once = "note.txt dropped";
  EXPECT_EQ(DebugLogText().find(once), DebugLogText().rfind(once));
  RunToEnd(2000);
  EXPECT_EQ(Trail(), (std::vector<int>{1}));
  EXPECT_EQ(Var("Notes"), int(TScriptRunner::kQueueMax) - 1);
}

// A runaway counting loop writes game.ini once a frame, at its end, whatever the count: a frame
// of one change and a frame of 500 change the files alike.
TEST_F(ScriptRunnerTest, AFramesVariableChangesReachGameIniOnceAtItsEnd) {
  Script("script/common/once.txt", writers::ScriptText().Line("Add($One, 1); Sleep(0);"));
  Script("script/common/count.txt", writers::ScriptText().Label("L").Line("Add($N, 1); Goto(@L);"));
  SetDataDir("\\script\\common");
  const auto frameChanges = [] {
    const uint64_t before = plat::FileChanges();
    gc_ScriptRunner.Run();
    return plat::FileChanges() - before;
  };
  const auto written = [](const char* name) {
    TIniFile ini;
    int32_t v = -1;
    if (ini.LoadPacked("\\save\\game\\game.ini")) ini.GetInt("Var", name, 0, &v);
    return v;
  };
  SetScriptVar("Start", 1);  // game.ini is there: every frame writes over it alike
  gc_ScriptRunner.Push("once.txt");
  const uint64_t one = frameChanges();
  EXPECT_GT(one, 0u);
  EXPECT_EQ(written("One"), 1);
  RunToEnd();
  gc_ScriptRunner.Push("count.txt");
  // However many Adds a frame runs.
  EXPECT_EQ(frameChanges(), one);
  const int first = Var("N");
  EXPECT_GT(first, 1000);
  EXPECT_EQ(written("N"), first);
  EXPECT_EQ(frameChanges(), one);
  EXPECT_GT(Var("N"), first + 1000);
  EXPECT_EQ(written("N"), Var("N"));
  gc_ScriptRunner.End();
}

// A script that sets a variable to the value it already holds, step after step, writes game.ini
// once, when the value first changes it, and never again.
TEST_F(ScriptRunnerTest, AVariableSetToItsOwnValueEachStepWritesGameIniOnce) {
  Script("script/common/tick.txt", writers::ScriptText().Label("L").Line("Assign($Tick, 1); Sleep(0); Goto(@L);"));
  SetScriptVar("Start", 1);
  plat::SetTestFileTrace(true);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("tick.txt");
  for (int i = 0; i < 300; ++i) gc_ScriptRunner.Run();
  const std::vector<std::string> trace = plat::TakeTestFileTrace();
  plat::SetTestFileTrace(false);
  const auto writes = std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
    return line.size() >= 9 && line.rfind("place ", 0) == 0 && line.compare(line.size() - 8, 8, "game.ini") == 0;
  });
  EXPECT_EQ(writes, 1) << testing::PrintToString(trace);
  EXPECT_EQ(Var("Tick"), 1);
  EXPECT_EQ(Var("Start"), 1);
  gc_ScriptRunner.End();
}

TEST_F(ScriptRunnerTest, TheDefaultHandlerOnlyEndsAWait) {
  Script("script/common/n.txt", writers::ScriptText().Line("AddMemo(\"1\");"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("n.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(Trail(), (std::vector<int>{1}));
  gc_ScriptRunner.SetState(2);
  ScriptCommand_Default();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  gc_ScriptRunner.SetState(0);
  ScriptCommand_Default();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
}

TEST_F(ScriptRunnerTest, OpeningReopensTheLittleMapATrapsScriptClosed) {
  Script("script/common/t.txt", writers::ScriptText().Line("Return;"));
  TOption::LittleMapClosedByScript = 1;
  TOption::ShowLittleMap = 0;
  const int display = Map.GetDisplayFlag();
  gc_GuiBottom.SetMapToggle(0);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("t.txt");
  EXPECT_EQ(TOption::LittleMapClosedByScript, 0);
  EXPECT_EQ(TOption::ShowLittleMap, 1);
  EXPECT_EQ(Map.GetDisplayFlag(), !display);
  EXPECT_EQ(gc_GuiBottom.m_LMapBtn.m_dwState, 1u);
  gc_GuiBottom.SetMapToggle(0);
  Map.ToggleDisplayFlag();
  TOption::ShowLittleMap = 0;
}

}  // namespace
