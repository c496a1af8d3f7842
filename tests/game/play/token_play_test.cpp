// The town's token lying by the pond, as the player finds it: wherever the pointer stands on its
// picture, the goods under the pointer are the token, and one click on it picks it up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "platform/video.h"
#include "tests/game/play/town_play.h"
#include "world/map/map.h"

namespace {

constexpr int kTokenX = 24, kTokenY = 28, kTokenId = 12;

using TokenPlayTest = TownPlayTest;

// The frame's pixel at (x, y) as 0xRRGGBB.
uint32_t Pixel(const std::vector<uint8_t>& frame, int x, int y) {
  const size_t i = 3 * (static_cast<size_t>(y) * 800 + x);
  return uint32_t{frame[i]} << 16 | uint32_t{frame[i + 1]} << 8 | frame[i + 2];
}
// The token's gold, as the screen's 5-6-5 leaves it.
bool Gold(uint32_t c) {
  const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
  return r > 200 && g > 160 && g < 215 && b < 100;
}

TEST_F(TokenPlayTest, TheTokensPictureIsUnderThePointerWhereverItIsShown) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunScript({"SetPlayerPos(27, 32);"}));
  const int slot = Map.GetGoodsAt(kTokenX, kTokenY);
  ASSERT_GT(slot, 0);
  // The pointer away from everything, so that the token is drawn plain (not outlined).
  plat::FeedPointer(700, 100);
  Play(4);
  std::vector<uint8_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(frame, w, h));
  ASSERT_EQ(w, 800);
  // The token's picture: the gold pixels around its tile.
  int tx = kTokenX, ty = kTokenY;
  Map.TileToScreen(tx, ty);
  std::vector<std::pair<int, int>> picture;
  for (int y = ty - 64; y < ty + 64; ++y)
    for (int x = tx - 16; x < tx + 80; ++x)
      if (x >= 0 && y >= 0 && x < 800 && y < 600 && Gold(Pixel(frame, x, y))) picture.emplace_back(x, y);
  ASSERT_GT(picture.size(), 40u) << "the token is drawn by its tile at " << tx << ", " << ty;

  std::vector<std::pair<int, int>> missed;
  for (size_t i = 0; i < picture.size(); i += 3) {
    plat::FeedPointer(picture[i].first, picture[i].second);
    Play(1);
    if (gc_Player.m_sGoodsIdx != slot) missed.push_back(picture[i]);
  }
  ASSERT_TRUE(missed.empty()) << missed.size() << " points of the picture miss it, the first at " << missed[0].first
                              << ", " << missed[0].second;

  // One click on its topmost point: the hero walks toward it and picks it up.
  Click(picture.front());
  EXPECT_TRUE(PlayUntil(300, [] { return gc_Player.CountGoods(kTokenId) == 1; })) << "the token is in the bag";
}

}  // namespace
