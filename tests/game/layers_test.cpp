// The engine's table as the program fills it: every entry once, and the game's end releasing the
// player, the characters and the flying objects through it.
#include <gtest/gtest.h>

#include <filesystem>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/layers.h"
#include "game/layers.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(GameLayersTest, TheProgramFillsEveryEntryOnce) {
  ClearDebugLog();
  InstallGameLayers();
  EXPECT_EQ(g_GameLayers.refusedFills, 0);
  EXPECT_EQ(CheckGameLayers(), 1);
  EXPECT_EQ(DebugLogText(), "");
}

TEST(GameLayersTest, TheGamesEndReleasesThePlayerTheCharactersAndTheFlights) {
  testing_support::TempDir root;
  ASSERT_TRUE(testing_support::MakeSampleData(root.path()));
  ClearDebugLog();
  ASSERT_TRUE(sample_play::Start(root.path())) << DebugLogText();
  TNpc* hero = gc_Player.Npc();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(gc_FlySet.Launch("fireball.ini", 1, hero->m_sIndex, 0, 0, 0), 1) << DebugLogText();
  ASSERT_GT(gc_FlySet.CountLiving(), 0);
  ASSERT_NE(gc_FlyDrsLib.Find("fireball.ini"), 0);
  ASSERT_GT(gc_Player.m_MagicList.Count(), 0);
  sample_play::Stop();  // the shutdown's FreeGameResources
  EXPECT_EQ(gc_Player.m_MagicList.Count(), 0);
  int people = 0;
  for (int i = 1; i < TNpc::kCount; ++i) people += g_Npc[i].IsLive();
  EXPECT_EQ(people, 0);
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
  EXPECT_EQ(gc_FlyDrsLib.Find("fireball.ini"), 0);
}

}  // namespace
