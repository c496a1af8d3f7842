#include <gtest/gtest.h>

#include <vector>

#include "engine/shell/gamestate.h"

namespace {

struct Recorded {
  int32_t state;
  int32_t currentDuringEntry;
};
std::vector<Recorded> g_entries;
int32_t g_nestFrom = -1, g_nestTo = -1;

void RecordingEntry(int32_t n) {
  g_entries.push_back({n, GameState});
  if (n == g_nestFrom) SetGameState(g_nestTo);
}

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_entries.clear();
    g_nestFrom = g_nestTo = -1;
    GameState = PrevGameState = GS_SCRIPT;
    SetGameStateEntryHookForTest(RecordingEntry);
  }
  void TearDown() override { SetGameStateEntryHookForTest(nullptr); }
};

TEST_F(GameStateTest, SwitchRecordsPreviousThenRunsEntryThenSetsCurrent) {
  SetGameState(GS_PLAY);
  ASSERT_EQ(g_entries.size(), 1u);
  EXPECT_EQ(g_entries[0].state, GS_PLAY);
  EXPECT_EQ(g_entries[0].currentDuringEntry, GS_SCRIPT);  // entry runs before the state is current
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(PrevGameState, GS_SCRIPT);
}

TEST_F(GameStateTest, OuterSwitchWinsOverOneMadeInsideTheEntry) {
  // As at start: entering 6 switches to 10 inside its action.
  GameState = PrevGameState = GS_SCRIPT;
  g_nestFrom = GS_TITLETEXT;
  g_nestTo = GS_SCRIPT;
  SetGameState(GS_TITLETEXT);
  EXPECT_EQ(GameState, GS_TITLETEXT);
  EXPECT_EQ(PrevGameState, GS_SCRIPT);
  ASSERT_EQ(g_entries.size(), 2u);
  EXPECT_EQ(g_entries[1].state, GS_SCRIPT);
}

TEST_F(GameStateTest, ValuesAboveTenOnlyOverwriteThePreviousState) {
  SetGameState(GS_PLAY);
  g_entries.clear();
  for (int32_t n : {11, 1000, -1}) {  // -1 taken as unsigned is above 10
    SetGameState(n);
    EXPECT_EQ(GameState, GS_PLAY) << n;
    EXPECT_EQ(PrevGameState, GS_PLAY) << n;
  }
  EXPECT_TRUE(g_entries.empty());
  // The previous state is now the current one, so returning re-runs its entry.
  ReturnToPreviousState();
  ASSERT_EQ(g_entries.size(), 1u);
  EXPECT_EQ(g_entries[0].state, GS_PLAY);
  EXPECT_EQ(GameState, GS_PLAY);
}

TEST_F(GameStateTest, ReturnToPreviousStateRunsItsEntryAgain) {
  SetGameState(GS_PLAY);
  SetGameState(GS_SELECTION);
  g_entries.clear();
  ReturnToPreviousState();
  ASSERT_EQ(g_entries.size(), 1u);
  EXPECT_EQ(g_entries[0].state, GS_PLAY);
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(PrevGameState, GS_SELECTION);
}

TEST_F(GameStateTest, RedrawBackgroundByState) {
  const int expected[GS_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  for (int32_t s = 0; s < GS_COUNT; ++s) {
    GameState = s;
    EXPECT_EQ(RedrawBackgroundRect(0, 0, 10, 10), expected[s]) << s;
  }
}

}  // namespace
