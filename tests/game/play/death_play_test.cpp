// The hero's death as the player sees it: his body lies on his tile from the end of his fall
// until the death script fades the scene out.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/option.h"
#include "platform/video.h"
#include "tests/game/play/town_play.h"
#include "world/map/map.h"

namespace {

using DeathPlayTest = TownPlayTest;

// The pixels of the hero's blue shirt in the presented frame around the screen point of a tile.
int ShirtPixels(int tileX, int tileY) {
  std::vector<uint8_t> frame;
  int w = 0, h = 0;
  if (!plat::ReadPresentedFrame(frame, w, h) || w != 800 || h != 600) return -1;
  int x0 = tileX, y0 = tileY;
  Map.TileToScreen(x0, y0);
  int n = 0;
  for (int y = y0 - 64; y < y0 + 48; ++y)
    for (int x = x0 - 32; x < x0 + 96; ++x) {
      if (x < 0 || y < 0 || x >= 800 || y >= 520) continue;
      const size_t i = 3 * (static_cast<size_t>(y) * 800 + x);
      const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
      n += b > 140 && r < 100 && g < 140 && b > g + 40;
    }
  return n;
}

TEST_F(DeathPlayTest, TheHerosBodyLiesOnHisTileUntilTheFade) {
  ASSERT_TRUE(NewGame());
  Play(4);
  TNpc& hero = *gc_Player.Npc();
  const int x = hero.m_MapX, y = hero.m_MapY;
  ASSERT_GT(ShirtPixels(x, y), 40) << "the hero stands there in his blue shirt";

  // Fallen as a killing blow leaves him.
  hero.m_nLife = 0;
  hero.Die();
  // Frame by frame until the scene starts to fade: once his fall has ended (his record has left
  // the tile), every frame shows the body there.
  int fallen = 0, fewest = 1 << 30;
  for (int i = 0; i < 600 && TOption::FadeLum >= 31; ++i) {
    Play(1);
    if (TOption::FadeLum < 31) break;
    if (hero.m_MapX == x && hero.m_MapY == y) continue;
    ++fallen;
    const int shirt = ShirtPixels(x, y);
    if (shirt < fewest) fewest = shirt;
  }
  ASSERT_LT(TOption::FadeLum, 31) << "the death script fades the scene ";
  ASSERT_GT(fallen, 10) << "a moment passes between the fall and the fade";
  EXPECT_GT(fewest, 20) << "the body lies there in every frame of it";
}

}  // namespace
