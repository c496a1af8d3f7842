#include <gtest/gtest.h>

#include <vector>

#include "engine/shell/gamestate.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/layers.h"
#include "tests/engine/game_layers.h"
#include "tests/engine/state_entries.h"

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
    FillStateEntries(RecordingEntry);
  }
  void TearDown() override {
    FillStateEntries(nullptr);
    GameState = PrevGameState = GS_SCRIPT;
  }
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
  // The map's redraw in states 1, 8 and 9, the title's in state 3, each with its result; nothing
  // drawn in the others, which report 1, but for state 10 (0).
  const int result[GS_COUNT] = {1, 7, 1, 9, 1, 1, 1, 1, 7, 7, 0};
  g_GameLayers.redraw.mapRegion = [](int x, int y, int w, int h) { return x + y + w + h == 10 ? 7 : -1; };
  g_GameLayers.redraw.titleRegion = [](int, int, int, int) { return 9; };
  for (int32_t s = 0; s < GS_COUNT; ++s) {
    GameState = s;
    EXPECT_EQ(RedrawBackgroundRect(1, 2, 3, 4), result[s]) << s;
  }
  ResetGameLayers();
}

TEST_F(GameStateTest, TheEnginesOwnPartOfAnEntryAndTheFrames) {
  // The game's entry of state 1 runs before the queue is flushed, so what it posts is gone.
  g_GameLayers.states[GS_PLAY].enter = [] { gc_MsgQueue.Post(0, 12, 1); };
  gc_MsgQueue.Post(0, 12, 2);
  SetGameState(GS_PLAY);
  TMessage m;
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  // The frame function of the current state runs, and only that one.
  static int s_frames;
  s_frames = 0;
  g_GameLayers.states[GS_PLAY].frame = [] { ++s_frames; };
  RunStateFrame();
  GameState = GS_TITLE;
  RunStateFrame();
  EXPECT_EQ(s_frames, 1);
  ResetGameLayers();
}

}  // namespace
