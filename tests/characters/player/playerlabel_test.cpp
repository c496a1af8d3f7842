// The name labels of goods lying on the map.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "tests/characters/player/player_root.h"

namespace {

class PlayerLabelTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    ClearScreen(kWhite);
  }
  // A goods item with an eight-byte name (a label 64 pixels wide) lying on a tile; its slot.
  int Lay(int x, int y) {
    TGoodsList& goods = Map.GetGoods();
    const int slot = goods.GetFreeSlot();
    TGoodsItem* item = goods.Item(slot);
    item->KindSlot = 1;                                              // not empty; no definition: a white name
    std::memcpy(item->Name, "\xAA\xF8\xBC\x43\xAA\xF8\xBC\x43", 9);  // 長劍長劍
    item->MapX = x;
    item->MapY = y;
    Map.GetTile(x, y)->wGoods = static_cast<uint16_t>(slot);
    return slot;
  }
  // What the box of a label at tile (x, y) shows: 0 untouched, 1 dimmed, 2 filled; -1 mixed.
  int Box(int x, int y) {
    Map.TileToScreen(x, y);
    uint16_t dim = kWhite;
    DimPixels(&dim, 1, 10);
    int seen = -2;
    for (int j = y; j < y + 16; ++j)
      for (int i = x; i < x + 64; ++i) {
        const uint16_t p = Px(i, j);
        const int kind = p == kWhite ? 0 : p == dim ? 1 : p == MakeColor16(0, 128, 255) ? 2 : 3;
        seen = seen == -2 || seen == kind ? kind : -1;
      }
    const bool edgeClean = Px(x - 1, y) == kWhite && Px(x + 64, y + 15) == kWhite && Px(x, y + 16) == kWhite;
    return edgeClean ? seen : -1;
  }
  static constexpr uint16_t kWhite = 0xFFFF;
};

TEST_F(PlayerLabelTest, TheHoveredGoodsAreNamed) {
  const int slot = Lay(8, 16);
  gc_Player.DrawHoverLabel();
  EXPECT_EQ(Box(8, 16), 0);  // no player yet
  LoadPlayer();
  gc_Player.m_sGoodsIdx = static_cast<int16_t>(slot);
  gc_Player.DrawHoverLabel();
  EXPECT_EQ(Box(8, 16), 1);
  EXPECT_TRUE(GuardIntact());
  // While a script runs nothing is drawn.
  ClearScreen(kWhite);
  gc_ScriptRunner.SetState(1);
  gc_Player.DrawHoverLabel();
  EXPECT_EQ(Box(8, 16), 0);
  gc_ScriptRunner.SetState(0);
}

TEST_F(PlayerLabelTest, WithAltEveryLabelInViewAndNoneCut) {
  LoadPlayer();
  const int hovered = Lay(8, 16);
  Lay(3, 20);
  // A label that would cross the screen's right edge is not drawn.
  int ex = 0, ey = 19;
  for (int x = 0; x < 20; ++x) {
    int sx = x, sy = ey;
    Map.TileToScreen(sx, sy);
    if (sx + 64 > 800 && sx < 800) ex = x;
  }
  ASSERT_GT(ex, 0);
  const int cut = Lay(ex, ey);
  gc_Player.m_sGoodsIdx = static_cast<int16_t>(cut);
  gc_Player.DrawHoverLabel();  // without Alt: only the hovered one, which does not fit
  EXPECT_EQ(Box(8, 16), 0);
  int sx = ex, sy = ey;
  Map.TileToScreen(sx, sy);
  EXPECT_EQ(Px(sx, sy), kWhite);
  gc_Player.m_sGoodsIdx = static_cast<int16_t>(hovered);
  gc_Player.m_bAltHeld = 1;
  gc_Player.DrawHoverLabel();
  EXPECT_EQ(Box(8, 16), 2);
  EXPECT_EQ(Box(3, 20), 1);
  EXPECT_EQ(Px(sx, sy), kWhite);
  EXPECT_TRUE(GuardIntact());
}

}  // namespace
