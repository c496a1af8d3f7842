#include "game/script/deathscript.h"

#include <gtest/gtest.h>

#include <cstring>

#include "characters/npc/npc.h"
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
    g_Npc[4].Init(0);
    ScriptRootTest::TearDown();
  }
};

TEST_F(DeathScriptTest, RunsOnceForOthersAndStopsThePlayersTimer) {
  for (uint8_t kind : {uint8_t{1}, uint8_t{3}}) {
    SetScriptVar("Deaths", 0);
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

}  // namespace
