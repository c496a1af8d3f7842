// The sample game's scripts run through the runner over the sample tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "game/script/scriptvars.h"
#include "tests/game/script_root.h"

namespace {

std::vector<std::string> g_calls;

class SampleScriptTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    ASSERT_TRUE(testing_support::MakeSampleData(Root()));
    g_calls.clear();
    g_ScriptLinks.loadGame = [](int slot) { return g_calls.push_back("load " + std::to_string(slot)), 1; };
    g_ScriptLinks.playerSetCanInput = [](int on) { g_calls.push_back("input " + std::to_string(on)); };
    g_ScriptLinks.hudHideBars = [] { g_calls.push_back("hide bars"); };
    g_ScriptLinks.hudShowBars = [] { g_calls.push_back("show bars"); };
    gc_GamePath.Load();
  }
  void TearDown() override {
    gc_Player.m_MagicList.Clear();
    gc_Player.m_nMoney = 0;
    ScriptRootTest::TearDown();
  }
  // Frames of play 31 ms apart until the runner is idle; at most 1000.
  static int PlayToEnd() {
    uint32_t tick = 1000;
    int frames = 0;
    for (; gc_ScriptRunner.IsBusy() && frames < 1000; ++frames) {
      plat::SetTestTick(tick += 31);
      gc_ScriptRunner.Run();
    }
    return frames;
  }
};

TEST_F(SampleScriptTest, NewGameRunsToItsEnd) {
  // As a new game queues it, with the play state current.
  gc_ScriptRunner.Push("\\script\\common\\NewGame.txt");
  const int frames = PlayToEnd();
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(DebugLogText().find("not built"), std::string::npos) << DebugLogText();
  EXPECT_EQ(DebugLogText().find("Failed"), std::string::npos) << DebugLogText();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"input 0", "hide bars", "load 0", "show bars", "input 1"}));
  EXPECT_EQ(TOption::FadeLum, 31);
  int chapter = 0;
  GetScriptVar("Chapter", &chapter);
  EXPECT_EQ(chapter, 1);
  // The hero's gifts.
  EXPECT_EQ(gc_Player.m_nMoney, 300);
  EXPECT_EQ(gc_Player.m_MagicList.FindByName("icering.ini"), 2);
}

}  // namespace
