// The town's people as a new game's player meets them: one click on a person walks the hero up
// to him and starts his talk (or the knight's question) when the hero arrives, whatever the
// person's talk radius: the walk ends on a tile next to a person it was sent to.
#include <gtest/gtest.h>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/gamestate.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/dialog.h"
#include "screens/panels/panels.h"
#include "tests/game/play/town_play.h"
#include "world/map/map.h"

namespace {

struct Keeper {
  const char* what;
  const char* name;
  const char* place;  // where the hero stands before the click
};

// The keepers on the screen of the new game's start, then the others from a few steps away.
constexpr const char* kStart = "SetPlayerPos(20, 58);";
const Keeper kKeepers[] = {
    {"groom", "\xB0\xA8\xA4\xD2", kStart},                            // 馬夫
    {"officer", "\xAE\xD5\xB1\x4C", kStart},                          // 校尉
    {"smith", "\xC5\x4B\xA6\x4B", kStart},                            // 鐵匠
    {"knight", "\xA5\xD5\xC3\x4D\xA4\x68", kStart},                   // 白騎士
    {"grocer", "\xC2\xF8\xB3\x66\xB0\xD3", "SetPlayerPos(12, 30);"},  // 雜貨商
    {"doctor", "\xA4\x6A\xA4\xD2", "SetPlayerPos(26, 32);"},          // 大夫
    {"elder", "\xAA\xF8\xA6\xD1", "SetPlayerPos(12, 34);"},           // 長老
};

using KeepersPlayTest = TownPlayTest;

TEST_F(KeepersPlayTest, OneClickOnAPersonStartsHisTalkWhenTheHeroArrives) {
  ASSERT_TRUE(NewGame());
  for (const Keeper& k : kKeepers) {
    SCOPED_TRACE(k.what);
    const int who = gc_NpcSet.FindByName(k.name);
    ASSERT_GT(who, 0);
    ASSERT_TRUE(RunScript({k.place}));
    // The pointer on his body, above his feet.
    int x = g_Npc[who].m_MapX, y = g_Npc[who].m_MapY;
    Map.TileToScreen(x, y);
    plat::FeedPointer(x + 32, y - 20);
    ASSERT_TRUE(PlayUntil(20, [&] { return gc_Player.m_sNpcIdx == who; })) << "the pointer is on him";
    Click(x + 32, y - 20);
    EXPECT_TRUE(PlayUntil(300, [&] { return gc_ScriptRunner.IsBusy() && gc_ScriptRunner.OwnerNpc() == who; }))
        << "his talk starts";
    // His talk and what it opens, ended for the next one.
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_GuiDialog.Abort();
    GuiPanels::CloseAll();
    if (GetGameState() != GS_PLAY) SetGameState(GS_PLAY);
    Play(4);
  }
}

}  // namespace
