// The start check of the engine's table: every entry that the lists declare is checked by its
// name, and an entry filled twice keeps its first function and fails the check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/shell/debuglog.h"
#include "engine/shell/layers.h"
#include "tests/engine/game_layers.h"

namespace {

// The name is spelled as the check logs it, and the function clears that one entry in whichever
// table it is given.
struct Entry {
  std::string name;
  std::function<void(TGameLayers&)> empty;
  bool optional;
};

// Every entry, from the lists that declare the table, with what empties it.
std::vector<Entry> AllEntries() {
  std::vector<Entry> all;
// The entry's name serves twice: as text for the expected log line and as the member to clear. The
// pointer to the part is captured by value because the lambda outlives the block that declares it.
#define GAME_TEST_ENTRY(ret, name, params) \
  all.push_back({std::string(label) + "." #name, [part](TGameLayers& l) { (l.*part).name = nullptr; }, false});
// The braces give each part its own label and pointer, so the expansions can follow one another in
// one function.
#define GAME_TEST_PART(type, member, entries) \
  {                                           \
    const char* label = #member;              \
    auto part = &TGameLayers::member;         \
    entries(GAME_TEST_ENTRY)                  \
  }
  GAME_LAYER_PARTS(GAME_TEST_PART)
#undef GAME_TEST_PART
#undef GAME_TEST_ENTRY
#define GAME_TEST_ENTRY(ret, name, params, optionalIn)                                                            \
  all.push_back({"states[" + std::to_string(s) + "]." #name, [s](TGameLayers& l) { l.states[s].name = nullptr; }, \
                 s == (optionalIn)});
  for (int s = 0; s < GS_COUNT; ++s) {
    // The last argument of a state entry is the number of the state in which it may stay empty, so
    // the same entry is optional in one state and required in the others.
    GAME_STATE_ENTRIES(GAME_TEST_ENTRY)
  }
#undef GAME_TEST_ENTRY
  return all;
}

// The tests punch holes in the shared table, so it is filled again afterwards for whatever runs
// next.
class GameLayersCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDebugLog(); }
  void TearDown() override {
    ResetGameLayers();
    ClearDebugLog();
  }
};

TEST_F(GameLayersCheckTest, EachEmptyEntryIsNamedButTheTwoOptionalOnes) {
  const std::vector<Entry> all = AllEntries();
  int optional = 0;
  for (const Entry& e : all) {
    SCOPED_TRACE(e.name);
    // Filled again for each entry, so exactly one is empty at a time and the log can be compared
    // as a whole.
    ResetGameLayers();
    ClearDebugLog();
    e.empty(g_GameLayers);
    EXPECT_EQ(CheckGameLayers(), e.optional ? 1 : 0);
    EXPECT_EQ(DebugLogText(), e.optional ? "" : "Game layer " + e.name + " missing !\r\n");
    optional += e.optional;
  }
  // Guards the lists themselves: marking one more entry optional would pass the loop above but
  // fail here.
  EXPECT_EQ(optional, 2);
}

// These match the types of the entries they are offered to; they are compared by address and are
// not called.
void Second() {}
int SecondScript() { return 0; }

TEST_F(GameLayersCheckTest, AnEntryFilledTwiceKeepsItsFirstAndFailsTheCheck) {
  struct Case {
    const char* name;
    // The first function is read before the fill and compared after it, so a fill that replaced it
    // gives false.
    std::function<bool(TGameLayers&)> fill;  // fills the entry again; whether the first stayed
  };
  const Case cases[] = {
      {"startup.charactersFree",
       [](TGameLayers& l) {
         auto* first = l.startup.charactersFree;
         FillGameLayer(l, l.startup.charactersFree, Second);
         return l.startup.charactersFree == first;
       }},
      {"startup.startScript",
       [](TGameLayers& l) {
         auto* first = l.startup.startScript;
         FillGameLayer(l, l.startup.startScript, SecondScript);
         return l.startup.startScript == first;
       }},
      {"states[1].frame",
       [](TGameLayers& l) {
         auto* first = l.states[GS_PLAY].frame;
         // Neither the table's name nor the entry's is passed as text, yet the log line has to say
         // states[1].frame.
         FillGameLayer(l, l.states[GS_PLAY].frame, [] {});
         return l.states[GS_PLAY].frame == first;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameLayers();
    ClearDebugLog();
    EXPECT_TRUE(c.fill(g_GameLayers));
    const std::string line = std::string("Game layer ") + c.name + " filled twice !\r\n";
    EXPECT_EQ(DebugLogText(), line);
    // The count starts from 0 in each row because ResetGameLayers clears it. It is what makes the
    // check fail although no entry is empty.
    EXPECT_EQ(g_GameLayers.refusedFills, 1);
    // The table is whole, yet the start check fails, logging nothing more.
    EXPECT_EQ(CheckGameLayers(), 0);
    EXPECT_EQ(DebugLogText(), line);
  }
}

// The counterpart of the refused fill: emptied first, the same entry accepts the same function,
// nothing is counted or logged and the check passes.
TEST_F(GameLayersCheckTest, AnEmptyEntryTakesItsFill) {
  ResetGameLayers();
  g_GameLayers.startup.charactersFree = nullptr;
  FillGameLayer(g_GameLayers, g_GameLayers.startup.charactersFree, Second);
  EXPECT_EQ(g_GameLayers.startup.charactersFree, &Second);
  EXPECT_EQ(g_GameLayers.refusedFills, 0);
  EXPECT_EQ(CheckGameLayers(), 1);
  EXPECT_EQ(DebugLogText(), "");
}

}  // namespace
