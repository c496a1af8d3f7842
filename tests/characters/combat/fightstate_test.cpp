// The combat states as the update runs them: the defence's hold, the dash (also toward the
// dasher's own tile), and a fight to the end on a small map, after which nothing of the dead
// stays behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "characters/fly/flylayers.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "tests/characters/move/move_root.h"
#include "tools/writers/magic_writer.h"

namespace {

class FightStateTest : public MoveRootTest {
 protected:
  // The body's 80 ms frames move on every third 31 ms frame of play.
  static constexpr int kAdvanceMs = 3 * static_cast<int>(kFrameMs);

  void SetUp() override {
    MoveRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    FillFlyMapHooks(m_hooks);
    SetMapHooks(&m_hooks);
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
  }
  void TearDown() override {
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    MoveRootTest::TearDown();
  }
  // Frames until the character stands again: the milliseconds they took, or -1 after ten seconds.
  int MsUntilStanding(const TNpc& n) {
    for (int ms = 0; ms < 10000; ms += static_cast<int>(kFrameMs)) {
      Frame();
      if (n.m_byActState == 0) return ms + static_cast<int>(kFrameMs);
    }
    return -1;
  }
  // A straight shot without pictures, 8 pixels a step.
  void WriteFlight() {
    Write("ini/magic/arrow.ini",
          writers::FlightIni(
              writers::FlightDef().Key("MoveKind", 2).Key("Speed", 8).Key("LifeFrame", 60).Key("WaitFrame", 0)));
  }
  void FightFrame() {
    Frame();
    gc_FlySet.Update();
  }
};

// The defend count lives in a field nothing resets: a fresh character holds its first defence
// for ten frame intervals after its four frames; its next defence ends with the animation.
TEST_F(FightStateTest, OnlyTheFirstDefenceHoldsItsPose) {
  TNpc& guard = Make(1, 1, 8, 10);
  guard.Defend(0);
  ASSERT_EQ(guard.m_byActState, 11);
  const int first = MsUntilStanding(guard);
  EXPECT_GE(first, 14 * 80);
  EXPECT_LE(first, 14 * kAdvanceMs + static_cast<int>(kFrameMs));
  EXPECT_EQ(guard.m_byDir, 4) << "it faced the hit";
  guard.m_dwThink = 0;
  guard.Defend(0);
  const int second = MsUntilStanding(guard);
  EXPECT_GE(second, 4 * 80);
  EXPECT_LE(second, 4 * kAdvanceMs + static_cast<int>(kFrameMs));
}

TEST_F(FightStateTest, ADashTowardItsOwnTileGoesNowhere) {
  TNpc& lancer = Make(1, 11, 8, 10);
  lancer.m_nDestX = 8;
  lancer.m_nDestY = 10;
  lancer.DashTo(-1);
  ASSERT_EQ(lancer.m_byActState, 23);
  EXPECT_EQ(lancer.m_sStepCount, 0);
  EXPECT_EQ(lancer.m_sVelX, 0);
  EXPECT_EQ(lancer.m_sVelY, 0);
  EXPECT_GT(MsUntilStanding(lancer), 0);
  EXPECT_EQ(lancer.m_MapX * 100 + lancer.m_MapY, 810);
  EXPECT_EQ(MarkedTiles(), (std::vector<std::pair<int, int>>{{8, 10}}));
}

TEST_F(FightStateTest, ADashRunsIntoAnEnemyAndKnocksItBack) {
  TNpc& lancer = Make(1, 11, 8, 10);
  lancer.m_byRelation = 1;
  lancer.m_nAttack = 40;
  const auto [ex, ey] = Stepped(8, 10, 0, 3);
  TNpc& enemy = Make(2, 1, ex, ey);
  enemy.m_nDefend = 0;
  enemy.m_nLife = enemy.m_nLifeMax = 1000;
  lancer.m_nDestX = ex;
  lancer.m_nDestY = ey;
  lancer.DashTo(-1);
  ASSERT_EQ(lancer.m_byActState, 23);
  ASSERT_GT(lancer.m_sStepCount, 2);
  ASSERT_GT(MsUntilStanding(lancer), 0);
  EXPECT_LT(enemy.m_nLife, 1000) << "hit on its tile";
  EXPECT_EQ(Map::GetDistance(lancer.m_MapX, lancer.m_MapY, ex, ey), 1) << "stopped in front of it";
  for (auto [x, y] : MarkedTiles()) EXPECT_EQ(Map.GetNpcCount(x, y), 1);
}

// An archer shoots a townsman a few tiles away until he dies; then the townsman's record is
// free, his tile unmarked, no arrow flies any more and the libraries hold what they held before
// he came (he leaves no body and drops nothing).
TEST_F(FightStateTest, AnArcherKillsWithArrowsAndNothingOfTheDeadStays) {
  WriteFlight();
  TNpc& archer = Make(1, 9, 8, 10);
  archer.m_byRelation = 1;
  archer.m_byVisionRadius = 10;
  const uint8_t reach[3] = {6, 2, 1};
  for (TAttackSlot& s : archer.m_Attack) {
    s.byRadius = reach[&s - archer.m_Attack];
    s.nAttack = 25;
    s.wLevel = 1;
    s.wInterval = 300;
    std::snprintf(s.szFlyIni, sizeof(s.szFlyIni), "%s", "arrow.ini");
  }
  archer.m_byAttackType = 4;
  archer.m_sEvade = 200;  // never misses
  const std::vector<int> before = RefCounts();
  const auto [tx, ty] = Stepped(8, 10, 0, 4);
  TNpc& townsman = Make(2, 1, tx, ty);
  townsman.m_nLife = townsman.m_nLifeMax = 40;
  townsman.m_nDefend = 0;
  townsman.m_byAttackRadius = 9;  // stays where he is, "attacking" without a flight file
  archer.m_sTarget = 2;

  bool shot = false;
  for (int f = 0; f < 2000 && townsman.IsLive(); ++f) {
    FightFrame();
    shot = shot || gc_FlySet.CountLiving() > 0;
  }
  ASSERT_TRUE(shot);
  ASSERT_FALSE(townsman.IsLive()) << "life " << townsman.m_nLife;
  EXPECT_EQ(Map.GetNpcCount(tx, ty), 0);
  EXPECT_EQ(archer.m_wLastVictim, 2);
  for (int f = 0; f < 500 && gc_FlySet.CountLiving() > 0; ++f) FightFrame();
  EXPECT_EQ(gc_FlySet.CountLiving(), 0);
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) ASSERT_EQ(Map.GetFlyCount(x, y), 0) << x << "," << y;
  EXPECT_EQ(RefCounts(), before);
  EXPECT_EQ(Map.GetGoods().GetFreeSlot(), 1) << "nothing dropped";
  archer.Remove();
  EXPECT_EQ(RefCounts(), m_baseline);
}

}  // namespace
