// What each MoveKind does, through the real launch and the play state's frames: the objects a
// launch makes, how they move or stay, whom they strike and when they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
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
  // The living objects as (FlyDir, WaitFrame) and as tiles, each sorted.
  static std::vector<std::pair<int, int>> DirsAndWaits() {
    std::vector<std::pair<int, int>> v;
    for (int i : Live()) v.emplace_back(gc_FlySet.Obj(i).FlyDir, gc_FlySet.Obj(i).WaitFrame);
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::vector<std::pair<int, int>> Tiles() {
    std::vector<std::pair<int, int>> v;
    for (int i : Live()) v.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::pair<int, int> StepsFrom(int x, int y, int dir, int n) {
    Map::StepN(x, y, dir, n);
    return {x, y};
  }
  // Runs frames of ms until no object lives (at most limit frames).
  void RunOut(uint32_t ms = 40, int limit = 2000) {
    for (int i = 0; i < limit && gc_FlySet.CountLiving(); ++i) Run(1, ms);
    EXPECT_EQ(gc_FlySet.CountLiving(), 0);
  }
  // A fresh definition of a MoveKind with its WaitFrame and LifeFrame, more keys and a flying
  // picture; the objects and the pool are emptied first.
  void NewDefinition(const std::string& file, long moveKind, long wait, long life,
                     const std::vector<std::pair<std::string, long>>& keys = {}, const std::string& picture = "") {
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    writers::FlightDef d;
    d.Key("MoveKind", moveKind).Key("WaitFrame", wait).Key("LifeFrame", life);
    for (const auto& [k, v] : keys) d.Key(k, v);
    if (!picture.empty()) d.Key("FlyingImage", picture);
    WriteFlight(file, d);
  }
};

// The objects each pattern makes, with their directions, waits (the definition's WaitFrame 1
// times the pattern's factor) and tiles, and the caster's freeze count.
TEST_F(FlyKindsTest, EachPatternMakesItsObjects) {
  using Pairs = std::vector<std::pair<int, int>>;
  // The caster on (8, 20) facing left (2), or down (0) for the walls, aiming at (8, 26).
  Pairs pairs5, pairs6, wall10;
  for (int k = 0; k < 32; ++k) {
    pairs5.insert(pairs5.end(), {{k, 31 - k}, {k, k}});
    pairs6.emplace_back((8 + k) % 32, k);
  }
  std::sort(pairs5.begin(), pairs5.end());
  std::sort(pairs6.begin(), pairs6.end());
  const Pairs ring5 = [&] {
    Pairs v;
    for (int k = 0; k < 32; ++k) v.insert(v.end(), {{k, 0}, {k, 0}});
    return v;
  }();
  struct Row {
    const char* what;
    long moveKind, waitFrame;
    int level, dir;
    Pairs dirsAndWaits;
    int freeze;
  } rows[] = {
      {"a double ring", 5, 1, 1, 2, pairs5, 31},
      {"a double ring without waiting", 5, 0, 1, 2, ring5, 0},
      {"a spiral from the facing", 6, 1, 1, 2, pairs6, 31},
      {"the wall at the caster", 10, 1, 2, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    NewDefinition("kind.ini", r.moveKind, r.waitFrame, 20);
    TNpc& c = Caster(8, 20, r.dir, 8, 26);
    c.m_sFreeze = 0;
    ASSERT_EQ(gc_FlySet.Launch("kind.ini", r.level, 1, 0, 0, 0), 1);
    EXPECT_EQ(DirsAndWaits(), r.dirsAndWaits);
    EXPECT_EQ(c.m_sFreeze, r.freeze);
  }
  // The wall at the caster stands on its tile and level tiles to each side, across its facing.
  Pairs wall = {{8, 20}, StepsFrom(8, 20, 2, 1), StepsFrom(8, 20, 2, 2), StepsFrom(8, 20, 6, 1), StepsFrom(8, 20, 6, 2)};
  std::sort(wall.begin(), wall.end());
  EXPECT_EQ(Tiles(), wall);

  // A fan of 2m + 1 (m = 3 at level 7) from the facing, each waiting 0 to 3.
  NewDefinition("fan.ini", 8, 1, 20);
  Caster(8, 20, 2, 8, 26);
  ASSERT_EQ(gc_FlySet.Launch("fan.ini", 7, 1, 0, 0, 0), 1);
  std::vector<int> dirs;
  std::vector<int> waits(4);
  for (const auto& [d, w] : DirsAndWaits()) {
    dirs.push_back(d);
    ASSERT_TRUE(w >= 0 && w <= 3) << w;
    ++waits[size_t(w)];
  }
  EXPECT_EQ(dirs, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
  EXPECT_LT(*std::max_element(waits.begin(), waits.end()), 7) << "not all alike";
}

// The wall at the target (MoveKind 9) stands across the caster's facing: the target's tile and
// up to level tiles on each side, waiting 2, 4 ... by their distance; a barrier ends its side, and
// a barrier between the caster and the target stops the launch.
TEST_F(FlyKindsTest, AWallAtTheTargetStandsAcrossTheFacing) {
  struct Row {
    const char* what;
    bool sideWall, wallBetween;
    int made;
  } rows[] = {{"open", false, false, 5}, {"a barrier on the right", true, false, 4}, {"no line of sight", false, true, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Map.CreateEmpty(kMapW, kMapH);
    NewDefinition("wall.ini", 9, 1, 20);
    Caster(8, 20, 0, 8, 26);
    const auto right2 = StepsFrom(8, 26, 6, 2);
    if (r.sideWall) Map.SetTileFlags(right2.first, right2.second, 0x80);
    if (r.wallBetween)
      for (int x = 0; x < kMapW; ++x) Map.SetTileFlags(x, 24, 0x80);
    EXPECT_EQ(gc_FlySet.Launch("wall.ini", 2, 1, 0, 0, 0), r.made ? 1 : 0);
    std::vector<std::tuple<int, int, int>> want = {
        {8, 26, 0}, {StepsFrom(8, 26, 2, 1).first, StepsFrom(8, 26, 2, 1).second, 2},
        {StepsFrom(8, 26, 2, 2).first, StepsFrom(8, 26, 2, 2).second, 4},
        {StepsFrom(8, 26, 6, 1).first, StepsFrom(8, 26, 6, 1).second, 2}, {right2.first, right2.second, 4}};
    want.resize(size_t(r.made));
    std::sort(want.begin(), want.end());
    std::vector<std::tuple<int, int, int>> got;
    for (int i : Live()) got.emplace_back(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY, gc_FlySet.Obj(i).WaitFrame);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

// The wall at the caster (MoveKind 10) flies out straight, all of it together, on draw ticks
// only; the piece that meets a bandit strikes it and ends.
TEST_F(FlyKindsTest, TheWallAtTheCasterFliesOutTogetherOnDrawTicks) {
  NewDefinition("wave.ini", 10, 0, 30, {{"Speed", 8}});
  // Facing up: each piece also tries the tile to its right, which the next piece's flight covers,
  // and the one behind it; none but the left piece comes by the bandit ahead of it.
  Caster(8, 30, 4, 8, 20);
  const auto left = StepsFrom(8, 30, 2, 1);
  const auto ahead = StepsFrom(left.first, left.second, 4, 4);
  Put(2, 1, 1, ahead.first, ahead.second);
  ASSERT_EQ(gc_FlySet.Launch("wave.ini", 1, 1, 0, 0, 0), 1);
  ASSERT_EQ(gc_FlySet.CountLiving(), 3);
  std::vector<int> y0;
  for (int i : Live()) y0.push_back(gc_FlySet.Obj(i).CurY);
  Run(4, 7);  // 28 ms: no draw tick yet
  for (size_t k = 0; k < y0.size(); ++k) EXPECT_EQ(gc_FlySet.Obj(Live()[k]).CurY, y0[k]);
  Run(1, 7);  // 35 ms: the first
  std::vector<int> moved;
  for (size_t k = 0; k < y0.size(); ++k) moved.push_back(gc_FlySet.Obj(Live()[k]).CurY - y0[k]);
  EXPECT_LT(moved[0], 0) << "up";
  EXPECT_EQ(std::count(moved.begin(), moved.end(), moved[0]), 3);
  RunOut();
  EXPECT_EQ(Hits(2), std::vector<int32_t>{50});
}

// A staying object that hits as MoveKind 1 (23) strikes the hostile characters within its Region
// on the frame step that reaches two thirds of its frames; its life counts only the frame steps
// that fall on draw ticks, so frames and draw ticks apart make it live and strike longer. A
// timid Kind 4 is struck only by a bow's shot.
TEST_F(FlyKindsTest, AStayingStrikerCountsItsLifeOnDrawTicks) {
  WriteRpc("burst.rpc", 1, 3, 50);
  struct Row {
    const char* what;
    uint32_t ms;
    int physical;
    int strikes, kind4;
  } rows[] = {{"every frame a draw tick", 40, 0, 2, 0},
              {"draw ticks between frames", 7, 0, 12, 0},
              {"a bow's shot", 40, 1, 2, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    NewDefinition("burst.ini", 23, 0, 6, {{"Region", 1}}, "burst.rpc");
    m_hits.clear();
    TNpc& c = Caster(8, 20, 0, 8, 26);
    c.m_byAttackType = r.physical ? 4 : 0;
    c.m_sEvade = 200;  // the bow never misses
    Put(2, 1, 1, 8, 21);  // within Region 1 of its tile
    Put(3, 1, 1, 8, 23);  // beyond it
    Put(4, 4, 1, 9, 19);  // a timid one within it
    gc_Game.m_dwLastTick = m_tick;
    ASSERT_EQ(gc_FlySet.Launch("burst.ini", 1, 1, 0, r.physical, 0), 1);
    ASSERT_EQ(gc_FlySet.CountLiving(), 1);
    EXPECT_EQ(gc_FlySet.Obj(Live()[0]).MapX * 100 + gc_FlySet.Obj(Live()[0]).MapY, 820) << "on the caster";
    RunOut(r.ms);
    EXPECT_EQ(HitsOf(2), r.strikes);
    EXPECT_EQ(HitsOf(3), 0);
    EXPECT_EQ(HitsOf(4), r.kind4);
  }
}

// A lob (17, 18) flies over what stands on its way and strikes where it lands, once; 18 throws
// level lobs one wait apart, and the caster is held until the last has gone.
TEST_F(FlyKindsTest, ALobStrikesWhereItLands) {
  for (const long mk : {17L, 18L}) {
    SCOPED_TRACE(mk);
    m_hits.clear();
    NewDefinition("lob.ini", mk, 1, 300, {{"Speed", 4}});
    const auto target = StepsFrom(4, 10, 7, 4);
    const auto between = StepsFrom(4, 10, 7, 2);
    TNpc& c = Caster(4, 10, 7, target.first, target.second);
    Put(2, 1, 1, target.first, target.second);
    Put(3, 1, 1, between.first, between.second);
    ASSERT_EQ(gc_FlySet.Launch("lob.ini", 3, 1, 0, 0, 0), 1);
    const int lobs = mk == 17 ? 1 : 3;
    ASSERT_EQ(gc_FlySet.CountLiving(), lobs);
    EXPECT_EQ(c.m_sFreeze, lobs - 1);
    int highest = 0;
    for (int i = 0; i < 400 && gc_FlySet.CountLiving(); ++i) {
      Run(1);
      for (int o : Live()) highest = std::min<int>(highest, gc_FlySet.Obj(o).ZOffset);
    }
    EXPECT_EQ(gc_FlySet.CountLiving(), 0);
    EXPECT_LT(highest, -100) << "it flies high";
    EXPECT_EQ(Hits(2), std::vector<int32_t>(size_t(lobs), 50));
    EXPECT_EQ(HitsOf(3), 0) << "flown over";
  }
}

// A slide (21) starts its picture's length of steps short of the target and moves by its offset
// on each draw tick; at the target it strikes the one who stands there.
TEST_F(FlyKindsTest, ASlideMovesOnDrawTicksAndStrikesAtItsEnd) {
  WriteRpc("slide.rpc", 1, 4, 50);  // 4 frames of 50 ms: 8 steps
  NewDefinition("slide.ini", 21, 0, 0, {{"XOffset", 8}, {"YOffset", 0}}, "slide.rpc");
  Caster(4, 10, 6, 9, 10);
  Put(2, 1, 1, 9, 10);
  Put(3, 1, 1, 10, 10);
  ASSERT_EQ(gc_FlySet.Launch("slide.ini", 1, 1, 0, 0, 0), 1);
  const TFlyObj& o = gc_FlySet.Obj(Live()[0]);
  const int desX = o.DesX;
  EXPECT_EQ(o.CurX, desX - 64);
  Run(4, 7);
  EXPECT_EQ(o.CurX, desX - 64);
  Run(1, 7);
  EXPECT_EQ(o.CurX, desX - 56);
  RunOut(7);
  EXPECT_EQ(Hits(2), std::vector<int32_t>{50});
  EXPECT_EQ(HitsOf(3), 0);
}

// An object attached to a character (14) follows it; a negative damage heals it each draw tick up
// to its maximum, a positive one strikes it when the object's life runs out, if it is hostile.
TEST_F(FlyKindsTest, AnAttachedObjectFollowsItsCharacter) {
  struct Row {
    const char* what;
    int relation;
    long effect;
    int32_t lifeBefore, lifeAfter;
    std::vector<int32_t> hits;
  } rows[] = {{"a curse on a bandit", 1, 30, 10000, 9970, {30}},
              {"a curse on a friend", 0, 30, 10000, 10000, {}},
              {"a blessing", 0, -10, 9950, 10000, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m_hits.clear();
    NewDefinition("aura.ini", 14, 0, 8, {{"UseEffect", r.effect}});
    Caster(4, 10, 0, 4, 12);
    TNpc& t = Put(2, 1, r.relation, 8, 20);
    t.m_nLife = r.lifeBefore;
    ASSERT_EQ(gc_FlySet.Launch("aura.ini", 1, 1, 2, 0, 0), 1);
    const int i = Live()[0];
    EXPECT_EQ(gc_FlySet.Obj(i).MapX * 100 + gc_FlySet.Obj(i).MapY, 820);
    Run(2);
    t.PlaceAt(9, 24);
    Run(1);
    EXPECT_EQ(gc_FlySet.Obj(i).MapX * 100 + gc_FlySet.Obj(i).MapY, 924) << "it follows";
    RunOut();
    EXPECT_EQ(t.m_nLife, r.lifeAfter);
    EXPECT_EQ(Hits(2), r.hits);
  }
}

// A charm on every hostile character in sight (19): one each, waiting Random(15) + 4 x its place;
// each strikes its character when its life runs out.
TEST_F(FlyKindsTest, AChargeOnEveryEnemyInSight) {
  NewDefinition("doom.ini", 19, 1, 5);
  Caster(4, 4, 0, 4, 6);
  Put(2, 1, 1, 6, 8);
  Put(3, 1, 0, 7, 9);  // a friend
  Put(4, 1, 1, 9, 10);
  const int lastRow = Map.GetViewHeight() / 32 + 12;
  ASSERT_LT(lastRow, kMapH - 1);
  Put(5, 1, 1, 5, kMapH - 1);  // beyond the rows in sight
  ASSERT_EQ(gc_FlySet.Launch("doom.ini", 1, 1, 0, 0, 0), 1);
  std::vector<std::pair<int, int>> attached;
  for (int i : Live()) attached.emplace_back(gc_FlySet.Obj(i).attached, gc_FlySet.Obj(i).WaitFrame);
  ASSERT_EQ(attached.size(), 2u);
  EXPECT_EQ(attached[0].first, 2);
  EXPECT_EQ(attached[1].first, 4);
  EXPECT_LE(attached[0].second, 14);
  EXPECT_GE(attached[1].second, 4);
  EXPECT_LE(attached[1].second, 18);
  RunOut();
  for (int n : {2, 4}) EXPECT_EQ(Hits(n), std::vector<int32_t>{50}) << n;
  for (int n : {3, 5}) EXPECT_EQ(HitsOf(n), 0) << n;
}

// The shield (13, SpecialKind 3) switches the caster's mana shield on, stays on the player's
// character as it moves, and when its life has run out switches the shield off again; cast while
// the shield is on it makes nothing.
TEST_F(FlyKindsTest, TheShieldStaysWithThePlayerAndEndsTheManaShield) {
  WriteRpc("shield.rpc", 1, 4, 50);
  NewDefinition("shield.ini", 13, 0, 6, {{"SpecialKind", 3}}, "shield.rpc");
  TNpc& hero = Put(1, 3, 0, 6, 20);
  gc_Player.SetNpcIndex(1);
  ASSERT_EQ(gc_FlySet.Launch("shield.ini", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(hero.m_dwManaShield, 1u);
  ASSERT_EQ(gc_FlySet.CountLiving(), 1);
  EXPECT_EQ(gc_FlySet.Launch("shield.ini", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 1) << "the shield is on already";
  const int i = Live()[0];
  hero.PlaceAt(7, 22);
  Run(1);
  EXPECT_EQ(gc_FlySet.Obj(i).MapX * 100 + gc_FlySet.Obj(i).MapY, 722);
  EXPECT_EQ(hero.m_dwManaShield, 1u);
  RunOut();
  EXPECT_EQ(hero.m_dwManaShield, 0u);
  FreshPlayer();
}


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
