// The combat states as the update runs them: the defence's hold, the dash (also toward the
// dasher's own tile), reflected flights, a death's body and goods, and a fight to the end on a
// small map, after which nothing of the dead stays behind; the use action's one release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "characters/ai/npcai.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/player/player.h"
#include "tests/characters/move/move_root.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/object_writer.h"
#include "world/goods/goodskind.h"
#include "world/objects/objset.h"

namespace {

class FightStateTest : public MoveRootTest {
 protected:
  // The body's 80 ms frames move on every third 31 ms frame of play.
  static constexpr int kAdvanceMs = 3 * static_cast<int>(kFrameMs);

  void SetUp() override {
    MoveRootTest::SetUp();
    SortEveryFolder();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
  }
  void TearDown() override {
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_ObjSet.Clear();
    gc_ObjSet.Template().LoadIni("");
    Map.ClearGoods();
    gc_GoodsKindList.ReleaseAll();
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
  void WriteFlight(const std::string& name = "arrow.ini") {
    Write("ini/magic/" + name,
          writers::FlightIni(
              writers::FlightDef().Key("MoveKind", 2).Key("Speed", 8).Key("LifeFrame", 60).Key("WaitFrame", 0)));
  }
  // The goods lying on the map, as their tiles.
  static std::vector<std::pair<int, int>> LyingGoods() {
    std::vector<std::pair<int, int>> v;
    for (int slot = 1; slot < Map::kGoodsSlots; ++slot)
      if (const TGoodsItem* item = Map.GetGoods().Item(slot); item && !item->IsEmpty())
        v.emplace_back(item->MapX, item->MapY);
    return v;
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

// A stiff character that reflects sends a straight shot back at its launcher six times in ten
// and defends, unhurt; a shot it does not send back hurts it. A blow (no flight) is never sent
// back. The shot's file name is longer than a picture's name may be, as a definition's may.
TEST_F(FightStateTest, AReflectorSendsFlightsBackAndDefends) {
  const std::string file = "a_straight_shot_of_the_town_archers.ini";
  WriteFlight(file);
  TNpc& caster = Make(1, 1, 8, 4);
  caster.m_byRelation = 1;
  TNpc& wall = Make(2, 1, 8, 14);
  wall.m_wSpecialKind = kSpecialStiff | kSpecialReflect;
  wall.m_nLife = wall.m_nLifeMax = 100000;
  caster.m_nDestX = 8;
  caster.m_nDestY = 14;
  ASSERT_EQ(gc_FlySet.Launch(file.c_str(), 1, 1, 2, 0, 0), 1);
  const int shot = 1;
  ASSERT_TRUE(gc_FlySet.Obj(shot).IsLive());
  int sent = 0, taken = 0;
  for (int i = 0; i < 100; ++i) {
    wall.SetStand();
    const int32_t life = wall.m_nLife;
    const int before = gc_FlySet.CountLiving();
    wall.BeHit(10, 1, 0, 0, 0, static_cast<uint16_t>(shot));
    if (gc_FlySet.CountLiving() > before) {
      ++sent;
      EXPECT_EQ(wall.m_nLife, life) << "unhurt";
      EXPECT_EQ(wall.m_byActState, 11) << "it defends";
      const TFlyObj& back = gc_FlySet.Obj(gc_FlySet.CountLiving());
      EXPECT_EQ(back.Launcher, 2);
      EXPECT_EQ(wall.m_nDestX * 100 + wall.m_nDestY, 804) << "aimed at the launcher";
      gc_FlySet.Obj(gc_FlySet.CountLiving()).Free();
    } else {
      ++taken;
      EXPECT_LT(wall.m_nLife, life);
    }
  }
  EXPECT_GT(sent, 40);
  EXPECT_GT(taken, 20);
  const int32_t life = wall.m_nLife;
  for (int i = 0; i < 20; ++i) wall.BeHit(10, 1, 0, 0, 0, 0);
  EXPECT_LT(wall.m_nLife, life);
  EXPECT_EQ(gc_FlySet.CountLiving(), 1);
}

// A dead bandit leaves his body on his tile, turned his way, and the goods he carried on a free
// tile beside it; then his record is free. Walled in, he drops nothing.
TEST_F(FightStateTest, ADeathLeavesItsBodyAndDropsItsGoods) {
  WriteTemplate("corpse.ini", 5, 0);
  WriteGoods(1, "herb", 8);

  for (bool walled : {false, true}) {
    SCOPED_TRACE(walled ? "walled in" : "in the open");
    Map.CreateEmpty(kMapW, kMapH);
    if (walled) {
      for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x)
          if (x != 8 || y != 10) Map.SetTileFlags(x, y, 0x80);
    }
    TNpc& bandit = Make(1, 1, 8, 10);
    std::snprintf(bandit.m_szBodyIni, sizeof(bandit.m_szBodyIni), "%s", "corpse.ini");
    bandit.m_sGoods = 1;
    bandit.m_byDir = 3;
    bandit.BeHit(100000, 0, 3, 0x100, 0, 0);
    ASSERT_EQ(bandit.m_byActState, 12);
    for (int f = 0; f < 100 && bandit.IsLive(); ++f) Frame();
    ASSERT_FALSE(bandit.IsLive());
    EXPECT_EQ(Map.GetNpcCount(8, 10), 0);
    const TObj* corpse = gc_ObjSet.GetLive(gc_ObjSet.FindAt(8, 10));
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetDir(), 3);
    int dropped = 0;
    for (int slot = 1; slot < Map::kGoodsSlots; ++slot) {
      const TGoodsItem* item = Map.GetGoods().Item(slot);
      if (!item || item->IsEmpty()) continue;
      ++dropped;
      EXPECT_EQ(Map.GetGoodsAt(item->MapX, item->MapY), slot) << "on its tile";
      EXPECT_EQ(Map::GetDistance(item->MapX, item->MapY, 8, 10), 1) << item->MapX << "," << item->MapY;
    }
    // With no tile to hold it the goods go back whole: nothing lies in the list off the map.
    EXPECT_EQ(dropped, walled ? 0 : 1);
    EXPECT_EQ(gc_GoodsKindList.FindById(1) != 0, !walled);
    gc_ObjSet.Clear();
    Map.ClearGoods();
  }
}

// A den killed outright, thrown back by the killing blow or dying a second later: each way it
// leaves its body on its own tile (a den does not fly) and drops its goods beside it.
TEST_F(FightStateTest, ADenDiesWithBodyAndGoodsHoweverItIsKilled) {
  WriteTemplate("ruin.ini", 5, 0);
  WriteGoods(1, "herb", 8);
  struct Case {
    const char* what;
    uint32_t flags;
    int state;  // right after the hit
  } cases[] = {
      {"outright", 0x100, 12}, {"thrown back", 0x100 | 0x20 | 0x200, 24}, {"a second later", 0x100 | 0x1000, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNpc& den = Make(1, 7, 8, 10);
    std::snprintf(den.m_szBodyIni, sizeof(den.m_szBodyIni), "%s", "ruin.ini");
    den.m_sGoods = 1;
    den.BeHit(100000, 0, 0, c.flags, 0, 0);
    ASSERT_EQ(den.m_byActState, c.state);
    for (int f = 0; f < 200 && den.IsLive(); ++f) Frame();
    EXPECT_FALSE(den.IsLive());
    EXPECT_TRUE(MarkedTiles().empty());
    EXPECT_NE(gc_ObjSet.GetLive(gc_ObjSet.FindAt(8, 10)), nullptr) << "its body on its tile";
    const std::vector<std::pair<int, int>> goods = LyingGoods();
    EXPECT_EQ(goods.size(), 1u);
    for (auto [x, y] : goods) EXPECT_EQ(Map::GetDistance(x, y, 8, 10), 1);
    gc_ObjSet.Clear();
    Map.ClearGoods();
    gc_GoodsKindList.ReleaseAll();
  }
}

// A fighter standing on a hazard takes its damage at every think; the hit that takes the last
// of its Life kills it as any hit would.
TEST_F(FightStateTest, AHazardThatTakesTheLastLifeKills) {
  WriteTemplate("fire.ini", 6, 30);
  ASSERT_EQ(gc_ObjSet.Template().LoadIni("fire.ini"), 1);
  ASSERT_GT(gc_ObjSet.AddObj(8, 10), 0);
  TNpc& bandit = Make(1, 1, 8, 10);
  bandit.m_nLife = 50;
  gc_NpcAI.Think(1);
  EXPECT_EQ(bandit.m_nLife, 20);
  EXPECT_EQ(bandit.m_byActState, 0);
  gc_NpcAI.Think(1);
  EXPECT_EQ(bandit.m_nLife, 0);
  EXPECT_EQ(bandit.m_byActState, 12) << "it dies";
}

// A killing blow that knocks back throws the body six tiles along the hit's direction, its
// tile mark moving with it; where it lands it leaves its body and is gone. A wall on the way
// brings it down before the wall; a wall where it would land makes it die where it stands.
TEST_F(FightStateTest, AThrownBackBodyFliesAlongTheHitAndLandsBeforeWalls) {
  WriteTemplate("corpse.ini", 5, 0);
  struct Case {
    const char* what;
    int wallRow;  // 0 none
    int firstRow, lastRow;  // where the body may land
    int state;  // right after the hit
  } cases[] = {{"open", 0, 22, 22, 24}, {"a wall on the way", 18, 16, 17, 24}, {"a wall at the end", 22, 10, 10, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.CreateEmpty(kMapW, kMapH);
    for (int x = 0; c.wallRow && x < kMapW; ++x) Map.SetTileFlags(x, c.wallRow, 0x80);
    TNpc& victim = Make(1, 1, 8, 10);
    std::snprintf(victim.m_szBodyIni, sizeof(victim.m_szBodyIni), "%s", "corpse.ini");
    // A kill with 0x200 is thrown back whatever the draw.
    victim.BeHit(100000, 0, 0, 0x100 | 0x20 | 0x200, 0, 0);
    ASSERT_EQ(victim.m_byActState, c.state);
    int highest = 0;
    for (int f = 0; f < 300 && victim.IsLive(); ++f) {
      Frame();
      if (!victim.IsLive()) break;
      highest = std::min(highest, static_cast<int>(victim.m_sLift));
      ASSERT_EQ(MarkedTiles(), (std::vector<std::pair<int, int>>{{victim.m_MapX, victim.m_MapY}}));
    }
    ASSERT_FALSE(victim.IsLive());
    EXPECT_TRUE(MarkedTiles().empty());
    const TObj* corpse = gc_ObjSet.GetLive(gc_ObjSet.FindByName("corpse"));
    ASSERT_NE(corpse, nullptr);
    EXPECT_GE(corpse->GetMapY(), c.firstRow);
    EXPECT_LE(corpse->GetMapY(), c.lastRow);
    EXPECT_LE(std::abs(corpse->GetMapX() - 8), 1);
    // Starting at its eighth step, only a long throw rises before it falls.
    if (c.wallRow == 0) {
      EXPECT_LT(highest, 0) << "it flew";
    }
    gc_ObjSet.Clear();
  }
}

// The use action (state 26) releases once, two thirds through its animation: the goods the
// player holds to throw fly then and leave the bag, and with nothing held the selected magic is
// cast instead.
TEST_F(FightStateTest, TheUseActionReleasesTheHeldGoodsOnce) {
  const char* actions[] = {"Stand", "Stand1", "Walk", "Run", "Attack", "Attack1", "Hurt", "Defend", "Death", "Magic"};
  std::vector<writers::NpcResAction> res;
  for (const char* a : actions) res.push_back({a, "body8.mpc", "", "", ""});
  Write("ini/NpcRes/casterS00.ini", writers::NpcResIni(res));  // the player's, on foot
  WriteFlight();
  constexpr int kKind = 5, kSlot = TPlayer::kQuickFirst;
  for (int goods : {1, 0}) {
    SCOPED_TRACE(goods ? "goods held" : "nothing held");
    TNpc& hero = Make(1, 3, 8, 10);
    std::snprintf(hero.m_szNpcIni, sizeof(hero.m_szNpcIni), "%s", "caster.ini");
    hero.LoadBody();
    hero.m_nDestX = 8;
    hero.m_nDestY = 16;
    TGoodsItem* item = gc_Player.m_Goods.Item(kSlot);
    if (goods) {
      TGoodsKind* k = gc_GoodsKindList.Edit(kKind);
      std::snprintf(k->IniFile, sizeof(k->IniFile), "%s", "dart.ini");
      k->RefCount = 1;
      item->KindSlot = kKind;
      item->Slot = kSlot;
      std::snprintf(item->ScriptFile, sizeof(item->ScriptFile), "%s", "arrow.ini");
      gc_Player.m_sUseingGoods = kSlot;
    } else {
      TMagicSlot* m = gc_Player.m_MagicList.Get(1);
      std::snprintf(m->IniFile, sizeof(m->IniFile), "%s", "arrow.ini");
      m->Level = 1;
      gc_Player.m_nMagicSelect = 1;
    }
    hero.CastMagic();
    ASSERT_EQ(hero.m_byActState, 26);
    for (int i = 0; i < 200 && hero.m_dwHitPending; ++i) {
      EXPECT_EQ(gc_FlySet.CountLiving(), 0);
      Frame();
    }
    EXPECT_EQ(gc_FlySet.CountLiving(), 1);
    EXPECT_GE(hero.Res().GetFrame(), 2) << "the release comes two thirds through";
    EXPECT_TRUE(item->IsEmpty());
    EXPECT_EQ(gc_Player.m_sUseingGoods, 0);
    EXPECT_GT(MsUntilStanding(hero), 0);
    EXPECT_EQ(gc_FlySet.CountLiving(), 1) << "nothing more flies";
    gc_FlySet.Clear();
    std::memset(gc_Player.m_MagicList.Get(1)->IniFile, 0, sizeof(TMagicSlot::IniFile));
    gc_Player.m_nMagicSelect = 0;
  }
}

}  // namespace
