#include "characters/fly/flyset.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/data/inifile.h"
#include "tests/characters/fly/fly_root.h"

namespace {

class FlySetTest : public FlyRootTest {
 protected:
  // A caster of Kind 1 on (x, y) facing dir, aiming at (dx, dy).
  TNpc& Caster(int x, int y, int dir, int dx, int dy, int relation = 0) {
    TNpc& c = Put(1, 1, relation, x, y);
    c.m_byDir = static_cast<uint8_t>(dir);
    c.m_nDestX = dx;
    c.m_nDestY = dy;
    c.m_nAttack = 50;
    return c;
  }
  std::vector<std::tuple<int, int, int>> Tiles() const {
    std::vector<std::tuple<int, int, int>> v;
    for (int i : Live()) {
      const TFlyObj& o = gc_FlySet.Obj(i);
      v.emplace_back(o.MapX, o.MapY, o.WaitFrame);
    }
    return v;
  }
};

TEST(FlyObj, DirFromVector) {
  struct Case {
    int dx, dy, dirs, want;
  };
  // clang-format off
  const Case cases[] = {
      {5, 5, 8, 0},      {0, -3, 16, 8},   {0, 3, 16, 0},    {-3, 0, 16, 4},   {3, 0, 16, 12},
      {1, 3, 16, 0},     {1, -3, 16, 8},   {10, 10, 16, 15}, {10, -10, 16, 9}, {-10, 10, 16, 1},
      {-10, -10, 32, 7}, {10, 5, 16, 14},  {-10, -5, 16, 6}, {100, 9, 16, 12}, {-100, 9, 16, 4},
      {10, 2, 16, 13},   {10, -2, 16, 11}, {-10, 2, 16, 3},  {-10, -2, 16, 5},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TFlyObj::DirFromVector(c.dx, c.dy, c.dirs), c.want) << c.dx << "," << c.dy;
}

TEST(FlyObj, DirVectorsTurnInElevenAndAQuarterDegrees) {
  static constexpr int kMag[9] = {0, 200, 392, 569, 724, 851, 946, 1004, 1024};
  for (int d = 0; d <= 8; ++d) {
    int16_t x, y;
    TFlyObj::DirVector(d, &x, &y);
    EXPECT_EQ(x, -2 * kMag[d]) << d;
    EXPECT_EQ(y, kMag[8 - d]) << d;
  }
  int16_t x, y;
  TFlyObj::DirVector(16, &x, &y);  // up
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -1024);
  TFlyObj::DirVector(24, &x, &y);  // right
  EXPECT_EQ(x, 2048);
  EXPECT_EQ(y, 0);
}

TEST_F(FlySetTest, PatternsMakeTheirObjectsAndEndWhenSlotsRunOut) {
  Caster(10, 20, 2, 12, 20);
  WriteFlight("ring.ini", writers::FlightDef().Key("MoveKind", 4).Key("LifeFrame", 50));
  WriteFlight("fan.ini", writers::FlightDef().Key("MoveKind", 7).Key("LifeFrame", 50));
  ASSERT_EQ(gc_FlySet.Launch("ring.ini", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 32);
  for (int d = 0; d < 32; ++d) EXPECT_EQ(gc_FlySet.Obj(d + 1).FlyDir, d);
  gc_FlySet.Clear();

  // Level 7: m = 3, a fan of 7 from 4 x direction - 3.
  ASSERT_EQ(gc_FlySet.Launch("fan.ini", 7, 1, 0, 0, 0), 1);
  std::vector<int> dirs;
  for (int i : Live()) dirs.push_back(gc_FlySet.Obj(i).FlyDir);
  EXPECT_EQ(dirs, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
  gc_FlySet.Clear();

  // 190 slots taken (five rings and ten fans of 3): the next ring has 9 objects.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(gc_FlySet.Launch("ring.ini", 1, 1, 0, 0, 0), 1);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(gc_FlySet.Launch("fan.ini", 1, 1, 0, 0, 0), 1);
  ASSERT_EQ(gc_FlySet.CountLiving(), 190);
  ASSERT_EQ(gc_FlySet.Launch("ring.ini", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 199);
  EXPECT_EQ(gc_FlySet.Launch("fan.ini", 1, 1, 0, 0, 0), 1);  // no slot: nothing more
  EXPECT_EQ(gc_FlySet.CountLiving(), 199);
}

TEST_F(FlySetTest, FieldTilesOfTheFourRegions) {
  Caster(8, 20, 0, 8, 24);
  using T = std::tuple<int, int, int>;
  const std::vector<std::vector<T>> want = {
      // Region 1: rows of 3 stepping up-right, from one step left of the target (8, 24), each
      // next row one step down-right.
      {{7, 24, 0}, {7, 23, 0}, {8, 22, 0}, {7, 25, 0}, {8, 24, 0}, {8, 23, 0}, {8, 26, 0}, {8, 25, 0}, {9, 24, 0}},
      // Region 2: four rays of 3 from the caster (8, 20), waiting by their place on the ray.
      {{7, 21, 0},
       {7, 22, 1},
       {6, 23, 2},
       {7, 19, 0},
       {7, 18, 1},
       {6, 17, 2},
       {8, 19, 0},
       {9, 18, 1},
       {9, 17, 2},
       {8, 21, 0},
       {9, 22, 1},
       {9, 23, 2}},
      // Region 3, facing down: rows of 5 zigzagging right, k + 1 steps ahead and one left.
      {{7, 22, 0},
       {7, 21, 0},
       {8, 22, 0},
       {8, 21, 0},
       {9, 22, 0},
       {7, 24, 1},
       {7, 23, 1},
       {8, 24, 1},
       {8, 23, 1},
       {9, 24, 1},
       {7, 26, 2},
       {7, 25, 2},
       {8, 26, 2},
       {8, 25, 2},
       {9, 26, 2}},
      // Region 4: a cone of 1, 3 and 5 tiles.
      {{8, 22, 0}, {9, 24, 1}, {8, 24, 1}, {7, 24, 1}, {6, 26, 2}, {7, 26, 2}, {8, 26, 2}, {9, 26, 2}, {10, 26, 2}},
  };
  for (int region = 1; region <= 4; ++region) {
    WriteFlight("field.ini", writers::FlightDef().Key("MoveKind", 11).Key("Region", region).Key("WaitFrame", 1));
    gc_FlyDrsLib.FreeAll();
    ASSERT_EQ(gc_FlySet.Launch("field.ini", 1, 1, 0, 0, 0), 1) << region;
    auto got = Tiles();
    std::sort(got.begin(), got.end());
    auto w = want[region - 1];
    std::sort(w.begin(), w.end());
    EXPECT_EQ(got, w) << "Region " << region;
    gc_FlySet.Clear();
  }
  // The same wall twice renews the first one's life instead of doubling it.
  WriteFlight("wall.ini", writers::FlightDef().Key("MoveKind", 11).Key("Region", 1).Key("LifeFrame", 9));
  gc_FlyDrsLib.FreeAll();
  ASSERT_EQ(gc_FlySet.Launch("wall.ini", 1, 1, 0, 0, 0), 1);
  const int first = gc_FlySet.CountLiving();
  gc_FlySet.Obj(1).LifeFrame = 2;
  ASSERT_EQ(gc_FlySet.Launch("wall.ini", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), first);
  EXPECT_EQ(gc_FlySet.Obj(1).LifeFrame, 9);
}

// A shot flying down-right from (4, 10), twelve tiles along the tiles it passes.
class ShotTest : public FlySetTest {
 protected:
  void SetUp() override {
    FlySetTest::SetUp();
    int x = 4, y = 10;
    for (int i = 0; i <= 12; ++i) {
      m_path.emplace_back(x, y);
      Map::Step(x, y, 7);
    }
  }
  void Shoot(long specialKind, long region, long attackDir = 0) {
    Caster(4, 10, 7, m_path[12].first, m_path[12].second);
    WriteFlight("shot.ini", writers::FlightDef()
                                .Key("MoveKind", 2)
                                .Key("Speed", 8)
                                .Key("LifeFrame", 300)
                                .Key("WaitFrame", 0)
                                .Key("SpecialKind", specialKind)
                                .Key("Region", region)
                                .Key("AttackDir", attackDir));
    ASSERT_EQ(gc_FlySet.Launch("shot.ini", 1, 1, 0, 0, 0), 1);
  }
  TNpc& PutOnPath(int index, int kind, int relation, int k) {
    return Put(index, kind, relation, m_path[size_t(k)].first, m_path[size_t(k)].second);
  }
  std::vector<std::pair<int, int>> m_path;
};

TEST_F(ShotTest, APiercingShotStrikesEachCharacterOnceAndFliesOn) {
  PutOnPath(2, 1, 1, 3);
  PutOnPath(3, 9, 1, 6);
  PutOnPath(4, 1, 0, 8);  // a friend
  PutOnPath(5, 2, 1, 9);  // a timid one, not hit by a shot
  // Piercing (64) and poisoning (4); nobody evades the poison.
  for (int i = 2; i <= 5; ++i) g_Npc[i].m_sEvade = 0;
  Shoot(64 | 4, 0);
  Run(150);
  EXPECT_EQ(Hits(2), std::vector<int32_t>{50});
  EXPECT_EQ(Hits(3), std::vector<int32_t>{50});
  EXPECT_EQ(HitsOf(4), 0);
  EXPECT_EQ(HitsOf(5), 0);
  EXPECT_EQ(HitsOf(1), 0);
  // The strikes' effects: the two struck are poisoned, nobody else.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ((g_Npc[i].m_byState & kEffectPoison) != 0, i == 2 || i == 3) << i;
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
}

TEST_F(ShotTest, APlainShotEndsAtItsFirstVictimAndSideTargetsTakeThreeFifths) {
  PutOnPath(2, 1, 1, 4);
  PutOnPath(3, 1, 1, 7);
  Shoot(0, 0);
  Run(150);
  EXPECT_EQ(Hits(2), std::vector<int32_t>{50});
  EXPECT_EQ(HitsOf(3), 0);
  gc_FlySet.Clear();
  m_hits.clear();

  // Nobody on the path: the tile beside it in direction FlyDir / 2 + 2 (here 5) is struck at
  // 3/5, and the shot flies on to the one on its path.
  g_Npc[2].Remove();
  int x = m_path[4].first, y = m_path[4].second;
  Map::Step(x, y, 5);
  Put(2, 1, 1, x, y);
  Shoot(0, 0);
  Run(150);
  EXPECT_EQ(Hits(2), std::vector<int32_t>{30});
  EXPECT_EQ(Hits(3), std::vector<int32_t>{50});
}

TEST_F(ShotTest, AnAreaShotStrikesAroundItsCentreByDistance) {
  PutOnPath(2, 1, 1, 5);
  int x = m_path[5].first + 1, y = m_path[5].second;  // one column to the right
  Put(3, 1, 1, x, y);
  Shoot(0, 2, 1);
  Run(150);
  // Each draw tick strikes every character within Region tiles of the shot with 50 x (2R - |dx| -
  // |dy|) / R / 2; the strike on the centre tile takes it all and ends the flight.
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
    // The shot passes the path's tiles 3 (four draw ticks), 4 (five) and 5: from there the centre
  // (6, 15) is 2 rows and a column off (a share of 1 of 4: 12), then one row (3: 37), then the
  // centre itself (50); the neighbour (7, 15) is 2 rows and a column off from tile 3 (a share of
  // 0: no strike), one row and a column from tile 4 (2: 25), one column from tile 5 (3: 37).
  EXPECT_EQ(Hits(2), (std::vector<int32_t>{12, 12, 12, 12, 37, 37, 37, 37, 37, 50}));
  EXPECT_EQ(Hits(3), (std::vector<int32_t>{25, 25, 25, 25, 25, 37}));
}

TEST_F(ShotTest, ReleasingTheDefinitionInMidFlightEndsTheObjectSafely) {
  Shoot(0, 0);
  Run(3);
  ASSERT_EQ(gc_FlySet.CountLiving(), 1);
  const TFlyObj o = gc_FlySet.Obj(1);
  gc_FlyDrsLib.Release("shot.ini");
  // Another definition takes the freed slot: the object does not fly on with it.
  WriteFlight("other.ini", writers::FlightDef().Key("MoveKind", 4));
  ASSERT_NE(gc_FlyDrsLib.Load("other.ini", 0), 0);
  Run(1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
  EXPECT_EQ(Map.GetFlyCount(o.MapX, o.MapY), 0);
}

TEST_F(FlySetTest, SpeedZeroStandsAndAFlightOfNoLengthIsFreedAtOnce) {
  Caster(5, 20, 6, 9, 20);
  WriteFlight("still.ini",
              writers::FlightDef().Key("MoveKind", 2).Key("Speed", 0).Key("LifeFrame", 5).Key("WaitFrame", 0));
  ASSERT_EQ(gc_FlySet.Launch("still.ini", 1, 1, 0, 0, 0), 1);
  ASSERT_EQ(gc_FlySet.CountLiving(), 1);
  const int x = gc_FlySet.Obj(1).CurX;
  Run(3);
  EXPECT_EQ(gc_FlySet.Obj(1).CurX, x - 0);
  Run(10);
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);

  g_Npc[1].m_nDestX = 5;
  g_Npc[1].m_nDestY = 20;
  for (const long mk : {2L, 3L, 16L, 17L, 18L}) {
    WriteFlight("zero.ini", writers::FlightDef().Key("MoveKind", mk));
    gc_FlyDrsLib.FreeAll();
    gc_FlySet.Launch("zero.ini", 3, 1, 0, 0, 0);
    EXPECT_EQ(gc_FlySet.CountLiving(), 0) << mk;
    EXPECT_EQ(Map.GetFlyCount(5, 20), 0) << mk;
  }
}

TEST_F(FlySetTest, ScatteredLaunchesEndAtTheMapsEdge) {
  // A map of 2 x 2 tiles from its corner: at most the one tile (1, 1) can be reached, and a
  // huge level still returns at once.
  ASSERT_EQ(Map.CreateEmpty(2, 2), 1);
  Caster(0, 0, 0, 0, 0);
  for (const long mk : {15L, 22L}) {
    WriteFlight("rain.ini", writers::FlightDef().Key("MoveKind", mk));
    gc_FlyDrsLib.FreeAll();
    EXPECT_EQ(gc_FlySet.Launch("rain.ini", 30000, 1, 0, 0, 0), 1) << mk;
    EXPECT_LE(gc_FlySet.CountLiving(), 1) << mk;
    for (int i : Live()) {
      EXPECT_EQ(gc_FlySet.Obj(i).MapX, 1);
      EXPECT_EQ(gc_FlySet.Obj(i).MapY, 1);
    }
    gc_FlySet.Clear();
  }
  // The biggest level a script can give makes no more objects than the set holds.
  ASSERT_EQ(Map.CreateEmpty(kMapW, kMapH), 1);
  Caster(8, 20, 0, 8, 30);
  for (const long mk : {3L, 7L, 15L, 18L, 20L}) {
    WriteFlight("big.ini", writers::FlightDef().Key("MoveKind", mk).Key("UseEffect", 2000000000));
    gc_FlyDrsLib.FreeAll();
    EXPECT_EQ(gc_FlySet.Launch("big.ini", 0x7FFFFFFF, 1, 0, 0, 0), 1) << mk;
    EXPECT_LE(gc_FlySet.CountLiving(), 199) << mk;
    gc_FlySet.Clear();
  }
}

TEST_F(FlySetTest, FreezingObjectsHoldTheWorldUntilTheLastVanishes) {
  const uint32_t& input = gc_Player.m_bCanInput;
  Caster(5, 20, 6, 9, 20);
  WriteFlight("stop.ini",
              writers::FlightDef().Key("MoveKind", 15).Key("SpecialFlag", 1).Key("LifeFrame", 3).Key("WaitFrame", 0));
  WriteFlight("one.ini",
              writers::FlightDef().Key("MoveKind", 2).Key("SpecialFlag", 1).Key("LifeFrame", 2).Key("WaitFrame", 0));
  ASSERT_EQ(gc_FlySet.Launch("stop.ini", 2, 1, 0, 0, 0), 1);  // 2 x 2 objects
  EXPECT_EQ(gc_FlySet.GetFreezeCount(), 4u);
  EXPECT_EQ(gc_NpcSet.GetFreezeAll(), 1u);
  EXPECT_EQ(input, 0);
  Run(30);
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
  EXPECT_EQ(gc_FlySet.GetFreezeCount(), 0u);
  EXPECT_EQ(gc_NpcSet.GetFreezeAll(), 0u);
  EXPECT_EQ(input, 1);
  // A freezing object that the count could not hold still thaws the world, and the count
  // never wraps below 0.
  ASSERT_EQ(gc_FlySet.Launch("one.ini", 1, 1, 0, 0, 0), 1);
  gc_FlySet.Unfreeze();
  Run(30);
  EXPECT_EQ(gc_FlySet.GetFreezeCount(), 0u);
  EXPECT_EQ(gc_NpcSet.GetFreezeAll(), 0u);
}

TEST_F(FlySetTest, ProjIniRoundTripsAFlightInTheMiddle) {
  Caster(3, 20, 6, 15, 20);
  WriteFlight("shot.ini",
              writers::FlightDef().Key("MoveKind", 2).Key("LifeFrame", 90).Key("SpecialFlag", 2).Key("WaitFrame", 0));
  ASSERT_EQ(gc_FlySet.Launch("shot.ini", 3, 1, 0, 0, 0), 1);
  Run(10);
  const TFlyObj before = gc_FlySet.Obj(1);
  Write("Save/Game/game.ini", "");
  ASSERT_EQ(gc_FlySet.Save("\\Save\\Game\\proj.ini"), 1);
  gc_FlySet.Clear();
  gc_FlyDrsLib.FreeAll();
  ASSERT_EQ(gc_FlySet.Load("\\Save\\Game\\proj.ini"), 1);
  ASSERT_EQ(gc_FlySet.CountLiving(), 1);
  const TFlyObj& o = gc_FlySet.Obj(1);
  EXPECT_EQ(o.CurX, before.CurX);
  EXPECT_EQ(o.CurY, before.CurY);
  EXPECT_EQ(o.XFactor, before.XFactor);
  EXPECT_EQ(o.YFactor, before.YFactor);
  EXPECT_EQ(o.LifeFrame, before.LifeFrame);
  EXPECT_EQ(o.Count, before.Count);
  EXPECT_EQ(o.Level, 3);
  EXPECT_EQ(o.SpecialFlag, 2);
  EXPECT_EQ(o.Damage, before.Damage);
  EXPECT_EQ(o.MapX, before.MapX);
  EXPECT_EQ(Map.GetFlyCount(o.MapX, o.MapY), 1);
  Run(5);
  EXPECT_EQ(gc_FlySet.Obj(1).CurX, before.CurX + 20);

  // Files without SpecialFlag load as before; a launcher or tile out of range is left out.
  Write("Save/Game/p2.ini",
        writers::Lzpk(writers::ProjIni({
            writers::ProjObject{"shot.ini", {}}.Key("Level", 2).Key("MapX", 4).Key("MapY", 20).Key("Doing", 1),
            writers::ProjObject{"shot.ini", {}}.Key("MapX", 4).Key("MapY", 20).Key("Launcher", 500),
            writers::ProjObject{"shot.ini", {}}.Key("MapX", 99).Key("MapY", 20),
            writers::ProjObject{"gone.ini", {}}.Key("MapX", 4).Key("MapY", 20),
            writers::ProjObject{"shot.ini", {}}.Key("MapX", 5).Key("MapY", 21).Key("Frame", 900).Key("ImgDir", -4),
        })));
  ASSERT_EQ(gc_FlySet.Load("\\Save\\Game\\p2.ini"), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 2);
  EXPECT_EQ(gc_FlySet.Obj(1).SpecialFlag, 0);
  EXPECT_EQ(gc_FlySet.Obj(1).Level, 2);
  EXPECT_EQ(gc_FlySet.Obj(2).ImgDir, 0);
  EXPECT_EQ(gc_FlySet.Save(""), 0);
}

// proj.ini stores whole fields: a number read is cut to its field's width, and a save writes the
// field's bits back as they were read, so a file loaded and saved again keeps its numbers.
TEST_F(FlySetTest, ProjIniNumbersAreCutToTheirFieldsAndWrittenBackAsRead) {
  Caster(3, 20, 6, 15, 20);
  WriteFlight("shot.ini", writers::FlightDef().Key("MoveKind", 2).Key("LifeFrame", 90));
  Write("Save/Game/game.ini", "");
  Write("Save/Game/p3.ini", writers::Lzpk(writers::ProjIni({writers::ProjObject{"shot.ini", {}}
                                                                .Key("MapX", 4)
                                                                .Key("MapY", 20)
                                                                .Key("SpLifeTime", -16)
                                                                .Key("Interval", 70000)
                                                                .Key("Enemy", 300)
                                                                .Key("Damage", -5)})));
  ASSERT_EQ(gc_FlySet.Load("\\Save\\Game\\p3.ini"), 1);
  ASSERT_EQ(gc_FlySet.CountLiving(), 1);
  const TFlyObj& o = gc_FlySet.Obj(1);
  EXPECT_EQ(o.SpLifeTime, 0xFFFFFFF0u);
  EXPECT_EQ(o.Interval, 4464);
  EXPECT_EQ(o.Enemy, 44);
  EXPECT_EQ(o.Damage, -5);
  EXPECT_EQ(o.Level, 1);  // missing: 1
  ASSERT_EQ(gc_FlySet.Save("\\Save\\Game\\p4.ini"), 1);
  TIniFile back;
  ASSERT_TRUE(back.LoadPacked("\\Save\\Game\\p4.ini"));
  EXPECT_EQ(back.GetString("PRO1", "SpLifeTime"), "-16");
  EXPECT_EQ(back.GetString("PRO1", "Interval"), "4464");
  EXPECT_EQ(back.GetString("PRO1", "Enemy"), "44");
  EXPECT_EQ(back.GetString("PRO1", "Level"), "1");
}

}  // namespace
