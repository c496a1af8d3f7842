// The sample game's scripts run through the runner over the sample tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "world/goods/goodskind.h"
#include "game/script/scriptvars.h"
#include "tests/game/script/player_script_root.h"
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
    gc_Player.m_MagicList.Clear();
    gc_Player.m_nMoney = 0;
  }
  void TearDown() override {
    // The gifts go before the libraries that hold their pictures.
    gc_Player.m_Goods.Clear();
    gc_Player.m_MagicList.Clear();
    gc_GoodsKindList.ReleaseAll();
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
  const int potions = gc_Player.CountGoods(9), darts = gc_Player.CountGoods(8);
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
  EXPECT_EQ(gc_Player.CountGoods(9), potions + 2);
  EXPECT_EQ(gc_Player.CountGoods(8), darts + 3);
  EXPECT_EQ(gc_Player.m_MagicList.FindByName("icering.ini"), 2);
}

}  // namespace

namespace {

// The elder's errand over a loaded player, with the sample's goods and script.
class SampleQuestTest : public PlayerScriptTest {
 protected:
  void SetUp() override {
    PlayerScriptTest::SetUp();
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    for (const char* f : {"ini/GamePath.ini", "ini/Goods.ini", "ini/Goods/Token.ini", "Gfx/Goods/Token.rpc",
                          "Gfx/Goods/Token.mpc", "script/common/Elder.txt"})
      Write(f, sample->ReadFile(f));
    gc_GamePath.Load();
    LoadPlayer();
    g_ScriptLinks.playerCountGoods = [](int id) { return gc_Player.CountGoods(id); };
  }
  void Talk() {
    Start("RunScript(\"Elder.txt\");");
    RunToEnd();
  }
};

TEST_F(SampleQuestTest, TheTokenBroughtToTheElderRaisesHealingOnce) {
  Talk();
  EXPECT_EQ(Var("ElderQuest"), 1);  // asked
  EXPECT_EQ(gc_Player.m_bySkill[9], 0);

  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  const int32_t exp = Hero0().m_nExp;
  Talk();
  EXPECT_EQ(Var("ElderQuest"), 2);
  EXPECT_EQ(gc_Player.CountGoods(12), 0);  // the token went back
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
  EXPECT_EQ(Hero0().m_nExp, exp + 50);

  // Done: another token stays with the player and nothing more is given.
  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  Talk();
  EXPECT_EQ(gc_Player.CountGoods(12), 1);
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
  EXPECT_EQ(DebugLogText().find("not built"), std::string::npos) << DebugLogText();
}

}  // namespace
