// The runner over script files in a temporary root: the queue and its directories, the steps
// of a frame, waits, the end of a file, and the bound on statements in one frame.
#include "game/script/scriptrunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "engine/data/gamepath.h"
#include "engine/input/mouse.h"
#include "game/script/scriptvars.h"
#include "tests/game/script_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/script_writer.h"
#include "world/map/map.h"

namespace {

std::vector<int> g_slots;  // LoadGame's slots, in order
int g_npcIdxCleared = 0;
int g_mapButton = -1;

class ScriptRunnerTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    g_slots.clear();
    g_npcIdxCleared = 0;
    g_mapButton = -1;
    g_ScriptLinks.loadGame = [](int slot) { return g_slots.push_back(slot), 1; };
    g_ScriptLinks.playerClearNpcIdx = [] { ++g_npcIdxCleared; };
    g_ScriptLinks.bottomBarMapButton = [](int on) { g_mapButton = on; };
  }
  void Script(const std::string& rel, const writers::ScriptText& s) { Write(rel, s.Text()); }
  static int Var(const char* name) {
    int v = -1;
    GetScriptVar(name, &v);
    return v;
  }
};

TEST_F(ScriptRunnerTest, PushOpensAtOnceAndTheStatementsRunInTheNextFrame) {
  Script("script/common/a.txt", writers::ScriptText().Line("LoadGame(1); LoadGame(2);"));
  gc_Mouse.SetShape(0, "");
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("");
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  EXPECT_EQ(g_npcIdxCleared, 0);
  gc_ScriptRunner.Push("a.txt");
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  EXPECT_EQ(g_npcIdxCleared, 1);
  EXPECT_TRUE(g_slots.empty());
  gc_ScriptRunner.Run();
  EXPECT_EQ(g_slots, (std::vector<int>{1, 2}));
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(ScriptRunnerTest, FilesRunInTurnEachFromItsDirectoryElseFromCommon) {
  Script("script/one/x.txt", writers::ScriptText().Line("LoadGame(1);"));
  Script("script/two/x.txt", writers::ScriptText().Line("LoadGame(2);"));
  Script("script/common/x.txt", writers::ScriptText().Line("LoadGame(3);"));
  Script("script/common/first.txt", writers::ScriptText().Line("LoadGame(0);"));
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
  EXPECT_EQ(g_slots, (std::vector<int>{0, 1, 2, 3, 1}));
  EXPECT_TRUE(Logged("Script File Open Failed !"));
  // DataDir stays at the directory that was used.
  EXPECT_EQ(GetDataDir(), "\\script\\one\\");
}

TEST_F(ScriptRunnerTest, AWaitCallsTheSameHandlerAgainWithItsCursorKept) {
  plat::SetTestTick(1000);
  Script("script/common/w.txt", writers::ScriptText().Line("Sleep(20); LoadGame(7); Sleep 0; LoadGame(8);"));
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
  EXPECT_TRUE(g_slots.empty());
  gc_ScriptRunner.Run();  // LoadGame(7), then Sleep 0 starts
  EXPECT_EQ(g_slots, (std::vector<int>{7}));
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  gc_ScriptRunner.Run();  // Sleep 0 ends on its second call
  gc_ScriptRunner.Run();
  EXPECT_EQ(g_slots, (std::vector<int>{7, 8}));
}

TEST_F(ScriptRunnerTest, RunScriptThenReturnStartsTheQueuedFileAfterwards) {
  // With no map loaded the map's script directory is \script\map\ and the file comes from
  // \script\common. An earlier test of the process may have left a map: an empty one has no name.
  ASSERT_EQ(Map.Init(), 1);
  Script("script/common/a.txt",
         writers::ScriptText().Line("RunScript(\"b.txt\"); LoadGame(1);").Line("Return;").Line("LoadGame(9);"));
  Script("script/common/b.txt", writers::ScriptText().Line("LoadGame(2);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("a.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(g_slots, (std::vector<int>{1}));
  EXPECT_EQ(gc_ScriptRunner.GetState(), 0u);
  EXPECT_EQ(GetDataDir(), "\\script\\map\\");
  gc_ScriptRunner.Run();  // b.txt opens
  EXPECT_EQ(g_slots, (std::vector<int>{1}));
  gc_ScriptRunner.Run();
  EXPECT_EQ(g_slots, (std::vector<int>{1, 2}));
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  Map.Free();
}

TEST_F(ScriptRunnerTest, TheMapsScriptDirectoryComesBeforeTheCommonOne) {
  writers::IniText paths;
  paths.Section("Directory").Key("Map", "\\Map").Key("Set", "\\ini").Key("Save", "\\Save");
  Write("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  Write("Map/town.map", writers::MapFileBytes(writers::MapFile::Grid(4, 4)));
  ASSERT_EQ(Map.Init(), 1);
  ASSERT_EQ(Map.Load("town.map", 0), 1);
  Script("script/common/a.txt", writers::ScriptText().Line("RunScript(\"b.txt\"); RunScript(\"c.txt\");"));
  Script("script/map/town/b.txt", writers::ScriptText().Line("LoadGame(1);"));
  Script("script/common/b.txt", writers::ScriptText().Line("LoadGame(2);"));
  Script("script/common/c.txt", writers::ScriptText().Line("LoadGame(3);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("a.txt");
  RunToEnd();
  Map.Free();
  EXPECT_EQ(g_slots, (std::vector<int>{1, 3}));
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
                                    .Line("LoadGame(1);")
                                    .Comment("see @A:")
                                    .Line("LoadGame(2);")
                                    .Line("Goto @Missing; Bogus(5); LoadGame(3);")
                                    .Line("Return;")
                                    .Label("A")
                                    .Line("LoadGame(4);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("g.txt");
  RunToEnd();
  EXPECT_EQ(g_slots, (std::vector<int>{2, 3}));
}

TEST_F(ScriptRunnerTest, AGotoLoopWithoutAWaitGoesOnInTheNextFrame) {
  Script("script/common/loop.txt", writers::ScriptText().Label("L").Line("Goto(@L);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("loop.txt");
  gc_ScriptRunner.Run();
  gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
  const std::string line = "Script loop.txt ran 100000 statements without a wait: the rest runs in the next frame";
  EXPECT_TRUE(Logged(line));
  EXPECT_EQ(DebugLogText().find(line), DebugLogText().rfind(line));
  gc_ScriptRunner.End();
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(ScriptRunnerTest, TheNotBuiltHandlerLogsItsCommandAndEndsAWait) {
  Script("script/common/n.txt", writers::ScriptText().Line("LoadGame(1);"));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("n.txt");
  gc_ScriptRunner.Run();
  EXPECT_EQ(g_slots, (std::vector<int>{1}));
  gc_ScriptRunner.SetState(2);
  ScriptCommand_NotBuilt();
  EXPECT_TRUE(Logged("LoadGame: not built"));
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
}

TEST_F(ScriptRunnerTest, OpeningReopensTheLittleMapATrapsScriptClosed) {
  Script("script/common/t.txt", writers::ScriptText().Line("Return;"));
  TOption::LittleMapClosedByScript = 1;
  TOption::ShowLittleMap = 0;
  const int display = Map.GetDisplayFlag();
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("t.txt");
  EXPECT_EQ(TOption::LittleMapClosedByScript, 0);
  EXPECT_EQ(TOption::ShowLittleMap, 1);
  EXPECT_EQ(Map.GetDisplayFlag(), !display);
  EXPECT_EQ(g_mapButton, 1);
  Map.ToggleDisplayFlag();
  TOption::ShowLittleMap = 0;
}

}  // namespace
