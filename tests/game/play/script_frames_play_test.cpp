// How a script's statements share the frames of play in the sample town: a script that ends runs
// in the frame it starts, however many statements it counts, and one that runs on without a wait
// gives the frame back after a few heavy commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/shell/debuglog.h"
#include "game/script/scriptvars.h"
#include "screens/hud/bottom.h"
#include "tests/game/play/town_play.h"

namespace {

class ScriptFramesPlayTest : public TownPlayTest {
 protected:
  static int Var(const char* name) {
    int v = -1;
    GetScriptVar(name, &v);
    return v;
  }
  // The statements the runner logged for file when a frame reached its bound; -1 when none did.
  static int BoundStatements(const std::string& file) {
    const std::string head = "Script " + file + " ran ";
    const std::string log = DebugLogText();
    const size_t at = log.find(head);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + head.size());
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

// Loops of heavy commands without a wait: each frame runs a few of them and gives the frame back,
// and the loop goes on in the next frame.
TEST_F(ScriptFramesPlayTest, ARunawayLoopOfHeavyCommandsGivesTheFrameBackAfterAFew) {
  struct Case {
    const char* file;
    const char* prelude;
    const char* body;
    int statements;  // of one round of the loop
  } cases[] = {
      {"maps.txt", "", "LoadMap(\"town.map\"); Goto(@L);", 2},
      {"games.txt", "", "LoadGame(0); Goto(@L);", 2},
      {"horses.txt", "AddHorse(1);", "UpHorse; DownHorse; Goto(@L);", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearDebugLog();
    m_root.WriteFile(std::string("script/common/") + c.file,
                     writers::ScriptText().Line(c.prelude).Label("L").Line(c.body).Text());
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push(c.file);
    Play(1);  // the prelude and the first frame of the loop
    const int statements = BoundStatements(c.file);
    ASSERT_GT(statements, 0) << DebugLogText();
    const int rounds = statements / c.statements;
    EXPECT_GE(rounds, 2);
    EXPECT_LE(rounds, 10);
    Play(1);
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    EXPECT_EQ(gc_ScriptRunner.File(), c.file);
    gc_ScriptRunner.End();
  }
}

}  // namespace
