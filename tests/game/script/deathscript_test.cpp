/*
 * Runs a character's death script through the real script runner and reads the result from script
 * variables that the scripts count up. Each case prepares global slot 4, naming die.txt after
 * Init, then calls RunDeathScript and plays the runner to its end. The variables, the timer and
 * the runner are shared, so each round sets what it depends on again.
 */
#include "game/script/deathscript.h"

#include <gtest/gtest.h>

#include <cstring>

#include "characters/npc/npc.h"
#include "engine/data/paths.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "screens/hud/timer.h"
#include "tests/game/script_root.h"
#include "tools/writers/script_writer.h"

namespace {

class DeathScriptTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    Write("script/common/die.txt", writers::ScriptText().Line("Add($Deaths, 1);").Text());
  }
  void TearDown() override {
    // The slot is global and would outlast the test.
    g_Npc[4].Init(0);
    ScriptRootTest::TearDown();
  }
};

TEST_F(DeathScriptTest, RunsOnceForOthersAndStopsThePlayersTimer) {
  for (uint8_t kind : {uint8_t{1}, uint8_t{3}}) {
    SetScriptVar("Deaths", 0);
    // Started anew for each kind, because the round with kind 3 ends with it hidden.
    gc_Timer.Start(30, "late.txt");
    TNpc& n = g_Npc[4];
    n.Init(4);
    n.m_byKind = kind;
    std::strcpy(n.m_szDeathScript, "die.txt");
    n.RunDeathScript();
    RunToEnd();
    EXPECT_EQ(Var("Deaths"), 1) << int{kind};
    EXPECT_EQ(gc_Timer.m_bShown, kind == 3 ? 0u : 1u);
    EXPECT_EQ(n.m_szDeathScript[0] != 0, kind == 3);  // only the player's runs again
  }
}

// The hero's death script runs whatever the runner was doing: idle, in the middle of a file
// that waits (a Sleep), or with files queued behind it. What ran, waited or was queued is
// dropped.
TEST_F(DeathScriptTest, TheHerosDeathScriptRunsWhateverTheRunnerWasDoing) {
  Write("script/common/nap.txt", writers::ScriptText().Line("Sleep(60000);").Line("Add($Woke, 1);").Text());
  Write("script/common/next.txt", writers::ScriptText().Line("Add($Next, 1);").Text());
  struct Row {
    const char* name;
    bool napping, queued;
  } rows[] = {{"idle", false, false}, {"during a sleep", true, false}, {"with a file queued", true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const char* v : {"Deaths", "Woke", "Next"}) SetScriptVar(v, 0);
    SetDataDir("\\script\\common");
    if (r.napping) {
      gc_ScriptRunner.Push("nap.txt");
      gc_ScriptRunner.Run();
      // Proves that nap.txt is held in its Sleep; otherwise this row would only repeat the idle
      // case.
      ASSERT_EQ(gc_ScriptRunner.GetState(), 2u);
    }
    if (r.queued) gc_ScriptRunner.Push("next.txt");
    TNpc& n = g_Npc[4];
    n.Init(4);
    n.m_byKind = 3;
    std::strcpy(n.m_szDeathScript, "die.txt");
    n.RunDeathScript();
    RunToEnd();
    EXPECT_EQ(Var("Deaths"), 1);
    // Woke would be 1 had nap.txt gone on past its Sleep, and Next 1 had the queued file survived.
    EXPECT_EQ(Var("Woke"), 0);
    EXPECT_EQ(Var("Next"), 0);
    EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  }
}

}  // namespace
