#include "game/script/deathscript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "characters/npc/npc.h"
#include "game/script/scriptlinks.h"
#include "game/script/scriptrunner.h"
#include "tests/game/script_root.h"
#include "tools/writers/script_writer.h"

namespace {

std::vector<int> g_slots;
int g_timerStops = 0;

class DeathScriptTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    g_slots.clear();
    g_timerStops = 0;
    g_ScriptLinks.loadGame = [](int slot) { return g_slots.push_back(slot), 1; };
    g_ScriptLinks.timerStop = [] { ++g_timerStops; };
    Write("script/common/die.txt", writers::ScriptText().Line("LoadGame(7);").Text());
  }
  void TearDown() override {
    g_Npc[4].Init(0);
    ScriptRootTest::TearDown();
  }
};

TEST_F(DeathScriptTest, RunsOnceForOthersAndStopsThePlayersTimer) {
  for (uint8_t kind : {uint8_t{1}, uint8_t{3}}) {
    g_slots.clear();
    g_timerStops = 0;
    TNpc& n = g_Npc[4];
    n.Init(4);
    n.m_byKind = kind;
    std::strcpy(n.m_szDeathScript, "die.txt");
    n.RunDeathScript();
    RunToEnd();
    EXPECT_EQ(g_slots, std::vector<int>{7}) << int{kind};
    EXPECT_EQ(g_timerStops, kind == 3 ? 1 : 0);
    EXPECT_EQ(n.m_szDeathScript[0] != 0, kind == 3);  // only the player's runs again
  }
}

}  // namespace
