// The map's grid helpers on an empty 20 x 40 map: conversions, steps and directions, what a step
// or a line of sight may cross (characters are the character set's own records), the tile marks,
// goods placement, the camera and the tile pass.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "engine/input/msgqueue.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

// Pixel offsets between the centres of a tile and its neighbour in each direction.
constexpr int kCentreDx[8] = {0, -32, -64, -32, 0, 32, 64, 32};
constexpr int kCentreDy[8] = {32, 16, 0, -16, -32, -16, 0, 16};

class MapGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gc_Game.m_bUpdateDue = 1;
    ASSERT_EQ(Map.Init(), 1);
    ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
    Map.SetViewRect({0, 0, 800, 600});
    Map.SetCamera(0, 0);
    gc_MsgQueue.Flush();
  }
  void TearDown() override {
    // Items of these tests hold made-up definition slots: nothing is released.
    for (int i : {kStander, 3, 7}) g_Npc[i].Init(0);
    gc_Game.m_bUpdateDue = 0;
    Map.GetGoods().ZeroAll();
    Map.Free();
    gc_MsgQueue.Flush();
  }
  static void Flags(int x, int y, int flags) { Map.SetTileFlags(x, y, flags); }
  static std::pair<int, int> Stepped(int x, int y, int dir) {
    Map::Step(x, y, dir);
    return {x, y};
  }
  // A live character record standing on the tile (it marks the tile and blocks with 0x60).
  static constexpr int kStander = 1;
  static void Stand(int x, int y) {
    g_Npc[kStander].Init(kStander);
    g_Npc[kStander].PlaceAt(x, y);
  }
};

TEST_F(MapGridTest, EveryPointOfATilesDiamondMapsBackToIt) {
  int cx = 0, cy = 0;
  Map::TileToPixel(cx, cy);
  EXPECT_EQ(cx, -32);
  EXPECT_EQ(cy, -16);
  for (int ty = 0; ty < 40; ++ty) {
    for (int tx = 0; tx < 20; ++tx) {
      int px = tx, py = ty;
      Map::TileToPixel(px, py);
      px += 32;
      py += 16;
      // Inside the diamond: |dx| / 32 + |dy| / 16 < 1.
      for (int dy = -15; dy <= 15; ++dy) {
        for (int dx = -31; dx <= 31; ++dx) {
          if (std::abs(dx) + 2 * std::abs(dy) >= 32) continue;
          int x = px + dx, y = py + dy;
          Map::PixelToTile(x, y);
          ASSERT_EQ(std::make_pair(x, y), std::make_pair(tx, ty)) << "pixel " << px + dx << ", " << py + dy;
        }
      }
    }
  }
}

TEST_F(MapGridTest, StepsReachTheNeighbourInTheirDirectionAndStepBackUndoesThem) {
  for (int y : {20, 21}) {
    for (int dir = 0; dir < 8; ++dir) {
      SCOPED_TRACE(testing::Message() << "row " << y << " direction " << dir);
      auto [nx, ny] = Stepped(10, y, dir);
      int ax = 10, ay = y, bx = nx, by = ny;
      Map::TileToPixel(ax, ay);
      Map::TileToPixel(bx, by);
      EXPECT_EQ(bx - ax, kCentreDx[dir]);
      EXPECT_EQ(by - ay, kCentreDy[dir]);
      EXPECT_EQ(Map::GetDirection(10, y, nx, ny), dir);
      Map::StepBack(nx, ny, dir, 1);
      EXPECT_EQ(std::make_pair(nx, ny), std::make_pair(10, y));
    }
  }
  int x = 5, y = 5;
  Map::Step(x, y, 8);
  Map::Step(x, y, -1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 5));
}

TEST_F(MapGridTest, DirectionsBetweenFartherTiles) {
  struct Row {
    int x2, y2, dir;
  } rows[] = {{2, 2, 7}, {0, 2, 2}, {2, 0, 5}, {1, 3, 0}, {1, -1, 4}, {0, 0, 2}, {3, 1, 6}, {1, 5, 0}, {0, 5, 1}, {3, 4, 7}};
  for (const Row& r : rows) EXPECT_EQ(Map::GetDirection(1, 1, r.x2, r.y2), r.dir) << r.x2 << ", " << r.y2;
}

// Tiles at the ends of int: the pixel of a tile stops at what an int holds, and the distance
// between two tiles is the root of its true squares, stopping at INT32_MAX; both end at once
// (the root's search once spun for ever when the squares overflowed).
TEST_F(MapGridTest, PixelsAndDistancesOfTilesAtTheEndsOfInt) {
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  struct Pixel {
    int x, y, px, py;
  } pixels[] = {
      {kMax, kMax, kMax, kMax},         // odd row: 64x and 16y - 16 past the top
      {kMax, kMax - 1, kMax, kMax},     // even row
      {kMin, kMin, kMin, kMin},         // even row, past the bottom
      {kMin, kMin + 1, kMin, kMin},     // odd row
      {33554431, 1, 2147483584, 0},     // the last x whose 64x fits
      {33554432, 1, kMax, 0},           // the first that does not
      {-33554432, 2, kMin, 16},         // 64x fits, less 32 does not
      {0, 134217728, -32, 2147483632},  // the last row whose pixel fits
      {0, 134217729, 0, kMax},          // the first that does not
  };
  for (const Pixel& p : pixels) {
    int x = p.x, y = p.y;
    Map::TileToPixel(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(p.px, p.py)) << "tile " << p.x << ", " << p.y;
  }
  struct Distance {
    int x1, y1, x2, y2, d;
  } distances[] = {
      {0, 0, 3, 0, 4},  // a = 3, b = 3: the root of 18
      {5, 5, 5, 5, 0},
      {0, 0, kMax, kMax, kMax},  // far beyond what an int holds
      {kMin, kMin, kMax, kMax, kMax},
      {kMax, kMax, kMin, kMin, kMax},
      {kMax, kMin, kMax, kMax, kMax},     // legs of 2^31 - 1: their root is past it
      {0, 0, 0, kMax, 1518500249},        // legs 2^30 and 2^30 - 1
      {0, 0, 1518500250, 0, kMax},        // equal legs whose root just passes it
      {0, 0, 1518500249, 0, 2147483646},  // and just below
      {kMax, kMax, kMax - 2, kMax, 2},
  };
  for (const Distance& d : distances)
    EXPECT_EQ(Map::GetDistance(d.x1, d.y1, d.x2, d.y2), d.d) << d.x1 << ", " << d.y1 << " to " << d.x2 << ", " << d.y2;
}

TEST_F(MapGridTest, StepUntilBlockedStopsOnTheLastClearTile) {
  int x = 10, y = 20;
  EXPECT_EQ(Map.StepUntilBlocked(x, y, 6, 0), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
  EXPECT_EQ(Map.StepUntilBlocked(x, y, 6, 3), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(13, 20));
  Flags(16, 20, 0x20);  // any barrier bit stops it
  EXPECT_EQ(Map.StepUntilBlocked(x, y, 6, 5), 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(15, 20));
  x = 2;
  EXPECT_EQ(Map.StepUntilBlocked(x, y, 2, 5), 0);  // the map's edge
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 20));
}

TEST_F(MapGridTest, TestPassAcrossCornersNeedsBothSideTilesFreeOfWalls) {
  // 0x02 below: a character stands there.
  // From (10, 20) to the right: the target (11, 20), the sides (10, 19) up-right and (10, 21)
  // down-right.
  struct Row {
    const char* what;
    int x, y, flags, dir, pass;
  } rows[] = {
      {"all free", -1, -1, 0, 6, 1},
      {"target no walking", 11, 20, 0x40, 6, 0},
      {"target wall", 11, 20, 0x80, 6, 0},
      {"target third bit only", 11, 20, 0x20, 6, 1},
      {"target character", 11, 20, 0x02, 6, 0},
      {"upper side wall", 10, 19, 0x80, 6, 0},
      {"lower side wall", 10, 21, 0x80, 6, 0},
      {"side no walking", 10, 19, 0x40, 6, 1},
      {"side character", 10, 21, 0x02, 6, 1},
      {"odd direction ignores the sides", 10, 21, 0x80, 5, 1},
      {"odd direction target wall", 10, 19, 0x80, 5, 0},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
    g_Npc[kStander].Init(0);
    if (r.x >= 0 && r.flags == 0x02) Stand(r.x, r.y);
    else if (r.x >= 0) Flags(r.x, r.y, r.flags);
    EXPECT_EQ(Map.TestPass(10, 20, r.dir), r.pass) << r.what;
  }
  EXPECT_EQ(Map.TestPass(19, 20, 6), 0);  // off the map
}

TEST_F(MapGridTest, WallsBlockTheLineOfSightCharactersDoNot) {
  EXPECT_EQ(Map.LineOfSight(4, 20, 12, 20), 0);
  EXPECT_EQ(Map.LineOfSight(4, 20, 4, 20), 0);
  Stand(8, 20);
  ASSERT_EQ(Map.GetBlock(8, 20), 0x60);
  Flags(7, 20, 0x40);
  EXPECT_EQ(Map.LineOfSight(4, 20, 12, 20), 0);
  Flags(4, 20, 0x80);  // the start tile is not tested
  EXPECT_EQ(Map.LineOfSight(4, 20, 12, 20), 0);
  Flags(12, 20, 0x80);  // the destination is
  EXPECT_EQ(Map.LineOfSight(4, 20, 12, 20), 1);
  Flags(12, 20, 0);
  Flags(9, 20, 0x80);
  EXPECT_EQ(Map.LineOfSight(4, 20, 12, 20), 1);
  EXPECT_EQ(Map.LineOfSight(12, 20, 4, 20), 1);
  // A line along a row meets the row below between two tile centres.
  EXPECT_EQ(Map.GetFirstStepBarrier(8, 20, 12, 20), 0);
  Flags(8, 21, 0xA0);
  EXPECT_EQ(Map.GetFirstStepBarrier(8, 20, 12, 20), 0xA0);
  EXPECT_EQ(Map.LineOfSight(8, 20, 12, 20), 1);
  // Along the rows: a wall two rows below blocks a line straight down.
  EXPECT_EQ(Map.LineOfSight(3, 10, 3, 30), 0);
  Flags(3, 18, 0x80);
  EXPECT_EQ(Map.LineOfSight(3, 10, 3, 30), 1);
}

TEST_F(MapGridTest, MarksCountWithinAByteAndHandTheTileToTheNextOccupant) {
  // Characters 3 and 7 stand on (5, 5); the marks are made here.
  for (int i : {3, 7}) {
    g_Npc[i].Init(static_cast<uint16_t>(i));
    g_Npc[i].m_MapX = g_Npc[i].m_MapY = 5;
  }
  Map.AddNpc(5, 5, 0);  // only numbers from 1
  EXPECT_EQ(Map.GetNpcCount(5, 5), 0);
  Map.AddNpc(5, 5, 3);
  Map.AddNpc(5, 5, 7);
  EXPECT_EQ(Map.GetNpcAt(5, 5, 0), 7);
  EXPECT_EQ(Map.GetNpcAt(5, 5, 7), 3);
  Map.RemoveNpc(5, 5);
  EXPECT_EQ(Map.GetTile(5, 5)->byNpc, 3);
  EXPECT_TRUE(Map.GetTile(5, 5)->byFlags & kTileNpc);
  Map.RemoveNpc(5, 5);
  EXPECT_EQ(Map.GetTile(5, 5)->byNpc, 0);
  EXPECT_FALSE(Map.GetTile(5, 5)->byFlags & kTileNpc);

  for (int i = 0; i < 300; ++i) Map.AddFlyObj(6, 6);
  EXPECT_EQ(Map.GetFlyCount(6, 6), 255);
  for (int i = 0; i < 254; ++i) Map.RemoveFlyObj(6, 6);
  EXPECT_TRUE(Map.GetTile(6, 6)->byFlags & kTileFly);
  for (int i = 0; i < 5; ++i) Map.RemoveFlyObj(6, 6);
  EXPECT_EQ(Map.GetFlyCount(6, 6), 0);
  EXPECT_FALSE(Map.GetTile(6, 6)->byFlags & kTileFly);

  Map.AddObj(-1, 0, 4);  // outside: nothing
  Map.AddObj(2, 3, 4);
  EXPECT_EQ(Map.FindObjAlong(0, 3, 6, 2), 0);
  EXPECT_EQ(Map.FindObjAlong(0, 3, 6, 3), 4);
  Map.RemoveObj(2, 3);
  EXPECT_EQ(Map.GetTile(2, 3)->byFlags & kTileObj, 0);
}

TEST_F(MapGridTest, TrapScriptsOnlyForNamedTraps) {
  Map.SetTrapScript(2, "Gate.txt");
  Map.SetTrapScript(3, std::string(40, 'a').c_str());
  Map.GetTile(1, 1)->byTrap = 2;
  Map.GetTile(1, 2)->byTrap = 3;
  Map.GetTile(1, 3)->byTrap = 4;
  Map.GetTile(1, 4)->byTrap = 200;
  char name[32];
  EXPECT_EQ(Map.GetTrapScriptAt(1, 1, name), 1);
  EXPECT_STREQ(name, "Gate.txt");
  EXPECT_EQ(Map.GetTrapScriptAt(1, 2, name), 1);
  EXPECT_EQ(std::string(name), std::string(31, 'a'));
  EXPECT_EQ(Map.GetTrapScriptAt(1, 3, name), 0);
  EXPECT_EQ(Map.GetTrapScriptAt(1, 4, name), 0);
  EXPECT_EQ(Map.GetTrapScriptAt(-1, 4, name), 0);
}

TEST_F(MapGridTest, CameraIsClampedAndRounded) {
  // 20 x 40 tiles: 1280 x 1280 pixels, so the camera ends at (480, 680).
  struct Row {
    int x, y, cx, cy;
  } rows[] = {{35, 17, 32, 16}, {-40, -3, 0, 0}, {5000, 5000, 480, 672}, {479, 679, 448, 672}};
  for (const Row& r : rows) {
    Map.SetCamera(r.x, r.y);
    EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(r.cx, r.cy)) << r.x << ", " << r.y;
    EXPECT_EQ(Map.GetScrollX(), 0);
  }
  Map.SetCamera(64, 64);
  Map.MoveCamera(-100, 7);  // clamped, not rounded; the scroll counts the change
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(0, 71));
  EXPECT_EQ(std::make_pair(Map.GetScrollX(), Map.GetScrollY()), std::make_pair(-64, 7));
  Map.FollowScroll(30, 30, 2);  // a move to the left changes no row
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(30, 71));
  Map.CenterOn(10, 20);  // the centre (640, 320) in the middle of the view, rounded
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(224, 16));

  plat::SetTestTick(1000);
  Map.Shake(6, 0);
  Map.MoveCamera(32, 0);  // while shaking the saved camera moves
  EXPECT_EQ(Map.GetCameraX(), 224);
  plat::SetTestTick(1001);
  Map.UpdateShake();  // the shake has ended: back to the saved camera
  plat::ClearTestTick();
  EXPECT_FALSE(Map.IsShaking());
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(256, 16));
}

TEST_F(MapGridTest, SoundFollowsTheViewCentre) {
  Map.SetCamera(0, 0);
  // Tile (7, 19) has its corner at (448, 288): 48 right of and 12 above the centre (400, 300).
  EXPECT_EQ(Map.GetSoundVolume(7, 19), -(48 + 2 * 12));
  EXPECT_EQ(Map.GetSoundPan(7, 19), 5 * 48);
}

// The item of a made-up goods definition.
TGoodsItem Item(int tag) {
  TGoodsItem item{};
  item.KindSlot = 1;
  item.Cost = tag;
  return item;
}

TEST_F(MapGridTest, DroppedGoodsFillTheRingsAroundATileInWalkingOrder) {
  // From (10, 20) towards the right: the eight neighbours in direction order from 6, then the
  // next ring from its tile right of and above the first.
  const std::vector<std::pair<int, int>> expected = {{11, 20}, {10, 21}, {10, 22}, {9, 21}, {9, 20},
                                                     {9, 19},  {10, 18}, {10, 19}, {11, 19}, {12, 20}};
  for (size_t i = 0; i < expected.size(); ++i) {
    TGoodsItem item = Item(static_cast<int>(i) + 1);
    ASSERT_EQ(Map.DropGoodsNear(10, 20, &item, 6), 1);
    EXPECT_TRUE(item.IsEmpty());  // the caller's item is handed over
    const int slot = Map.GetGoodsAt(expected[i].first, expected[i].second);
    ASSERT_EQ(slot, static_cast<int>(i) + 1) << "drop " << i;
    const TGoodsItem* placed = Map.GetGoods().Item(slot);
    EXPECT_EQ(placed->Cost, static_cast<int>(i) + 1);
    EXPECT_EQ(std::make_pair(placed->MapX, placed->MapY), expected[i]);
    EXPECT_EQ(placed->Slot, slot);
    TMessage m;
    ASSERT_EQ(gc_MsgQueue.Pop(&m), 1);
    EXPECT_EQ(m.message, 1000u);
  }
  // Other directions start their ring at their own neighbour; walls and goods are passed over.
  ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
  Map.GetGoods().ZeroAll();
  Flags(4, 31, 0x40);  // the neighbour down-left of (5, 30) ...
  TGoodsItem item = Item(1);
  ASSERT_EQ(Map.DropGoodsNear(5, 30, &item, 1), 1);
  EXPECT_EQ(Map.GetGoodsAt(4, 31), 0);
  EXPECT_NE(Map.GetGoodsAt(4, 30), 0);  // ... so the next one on the ring, left of it
}

TEST_F(MapGridTest, DroppingGoodsFailsWhenNoTileOrSlotIsFree) {
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) Flags(x, y, 0x40);
  TGoodsItem item = Item(5);
  EXPECT_EQ(Map.DropGoodsNear(10, 20, &item, 0), 0);
  EXPECT_EQ(item.Cost, 5);  // the caller keeps it

  ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
  for (int slot = 1; slot < Map.GetGoods().Count(); ++slot) *Map.GetGoods().Item(slot) = Item(slot);
  EXPECT_EQ(Map.DropGoodsNear(10, 20, &item, 0), 0);
  EXPECT_EQ(item.Cost, 5);
  EXPECT_EQ(Map.GetGoodsAt(10, 22), 0);
  EXPECT_EQ(Map.DropGoodsNear(10, 20, nullptr, 0), 0);
  EXPECT_EQ(Map.DropGoodsNear(10, 20, &item, 9), 0);
}

}  // namespace
