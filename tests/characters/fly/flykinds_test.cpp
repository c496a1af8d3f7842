// What each MoveKind does, through the real launch and the play state's frames: the objects a
// launch makes, how they move or stay, whom they strike and when they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "tests/characters/fly/fly_root.h"

namespace {

class FlyKindsTest : public FlyRootTest {
 protected:
  // A caster of Kind 1 on (x, y) facing dir, aiming at (dx, dy), attack 50.
  static TNpc& Caster(int x, int y, int dir, int dx, int dy) {
    TNpc& c = Put(1, 1, 0, x, y);
    c.m_byDir = static_cast<uint8_t>(dir);
    c.m_nDestX = dx;
    c.m_nDestY = dy;
    c.m_nAttack = 50;
    return c;
  }
};

// A staying object with Only ends at the first wrap of its animation to frame 0 whenever that
// comes, not only when the wrap falls on a draw tick: at 7 ms a frame the wrap of a picture of
// 4 frames x 50 ms (at 224 ms) falls between the draw ticks (every 35 ms here).
TEST_F(FlyKindsTest, StayingObjectsWithOnlyEndAtTheirFirstWrapBetweenDrawTicks) {
  WriteRpc("stay.rpc", 1, 4, 50);
  // The wall and the line strike their own tile (Region 0); the field needs a Region for its
  // shape (1, a square of 3 x 3 tiles around the target), and each of its objects strikes the
  // 3 x 3 tiles around itself: 7 of the 9 reach the target's tile.
  struct Row {
    long moveKind, region;
    int level;
    int strikes;
  } rows[] = {{9, 0, 1, 1}, {11, 1, 1, 7}, {20, 0, 3, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.moveKind);
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    m_hits.clear();
    // Facing down-right (7), aiming at the tile three steps that way, where an enemy stands.
    Caster(4, 10, 7, 0, 0);
    int tx = 4, ty = 10;
    Map::StepN(tx, ty, 7, 3);
    g_Npc[1].m_nDestX = tx, g_Npc[1].m_nDestY = ty;
    if (r.moveKind == 20) Map::StepN(tx = 4, ty = 10, 7, 1);
    Put(2, 1, 1, tx, ty);
    WriteFlight("stay.ini", writers::FlightDef()
                                .Key("MoveKind", r.moveKind)
                                .Key("Only", 1)
                                .Key("Region", r.region)
                                .Key("WaitFrame", 0)
                                .Key("FlyingImage", "stay.rpc"));
    gc_Game.m_dwLastTick = m_tick;
    ASSERT_EQ(gc_FlySet.Launch("stay.ini", r.level, 1, 0, 0, 0), 1);
    ASSERT_GT(gc_FlySet.CountLiving(), 0);
    for (int i : Live()) ASSERT_EQ(gc_FlySet.Obj(i).Doing, FlyDrs::kFlying);
    Run(31, 7);  // 217 ms: still standing
    EXPECT_GT(gc_FlySet.CountLiving(), 0);
    Run(1, 7);  // 224 ms: the wrap, the vanish begins
    for (int i : Live()) EXPECT_EQ(gc_FlySet.Obj(i).Doing, FlyDrs::kVanish);
    Run(1, 7);
    EXPECT_EQ(gc_FlySet.CountLiving(), 0);
    // It struck in the frame of its first draw tick (its tick counter starts at 10), and no more.
    EXPECT_EQ(Hits(2), std::vector<int32_t>{50 * r.strikes});
    Run(200, 7);
    EXPECT_EQ(HitsOf(2), 1);
    g_Npc[2].Remove();
  }
}

}  // namespace
