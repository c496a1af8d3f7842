// A saved game loads with the view it was saved with: the view that follows a walk stands off
// the tile grid the load's centring on the hero keeps to, and the load puts it back as it was.
#include <gtest/gtest.h>

#include <utility>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "game/play/game.h"
#include "tests/game/play/town_play.h"
#include "world/map/map.h"

namespace {

using ViewPlayTest = TownPlayTest;

// Where the hero stands on the screen: his tile's place and his offsets within it.
std::pair<int, int> HeroOnScreen() {
  const TNpc& n = *gc_Player.Npc();
  int x = n.m_MapX, y = n.m_MapY;
  Map.TileToScreen(x, y);
  return {x + n.m_sOffX, y + n.m_sOffY};
}

TEST_F(ViewPlayTest, ALoadShowsTheViewThatWasSaved) {
  ASSERT_TRUE(NewGame());
  // The hero walks up the road and to the right of it (clicks well away from him), and stands:
  // the view followed him.
  Click(420, 120);
  ASSERT_TRUE(PlayUntil(300, [] { return gc_Player.Npc()->m_byActState == 0; }));
  Click(700, 200);
  ASSERT_TRUE(PlayUntil(300, [] { return gc_Player.Npc()->m_byActState == 0; }));
  Play(10);
  const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
  const std::pair<int, int> hero = HeroOnScreen();
  ASSERT_TRUE(cx % 32 != 0 || cy % 16 != 0) << "the view stands off the tile grid: " << cx << ", " << cy;

  ASSERT_EQ(gc_Game.Save(1), 1);
  ASSERT_EQ(gc_Game.Load(1), 1);
  Play(10);
  EXPECT_EQ(Map.GetCameraX(), cx);
  EXPECT_EQ(Map.GetCameraY(), cy);
  EXPECT_EQ(HeroOnScreen(), hero);
}

}  // namespace
