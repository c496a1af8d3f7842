// The combat states as the update runs them: the defence's hold, the dash (also toward the
// dasher's own tile), reflected flights, a death's body and goods, and a fight to the end on a
// small map, after which nothing of the dead stays behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "characters/ai/npcai.h"
#include "characters/fly/flylayers.h"
#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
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
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic").Key("Object", "Object").Key("Goods",
                                                                                                     "Goods");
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

// A stiff character that reflects sends a straight shot back at its launcher six times in ten
// and defends, unhurt; a shot it does not send back hurts it. A blow (no flight) is never sent
// back.
TEST_F(FightStateTest, AReflectorSendsFlightsBackAndDefends) {
  WriteFlight();
  TNpc& caster = Make(1, 1, 8, 4);
  caster.m_byRelation = 1;
  TNpc& wall = Make(2, 1, 8, 14);
  wall.m_wSpecialKind = kSpecialStiff | kSpecialReflect;
  wall.m_nLife = wall.m_nLifeMax = 100000;
  caster.m_nDestX = 8;
  caster.m_nDestY = 14;
  ASSERT_EQ(gc_FlySet.Launch("arrow.ini", 1, 1, 2, 0, 0), 1);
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
  writers::MpcFile m;
  m.width = m.height = 8;
  m.directions = 8;
  m.palette = {{120, 90, 60}};
  for (int f = 0; f < 8; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
  Write("Gfx/Object/corpse.mpc", writers::BuildMpc(m));
  Write("ini/objres/corpse.ini", writers::ObjectResIni("corpse.mpc"));
  writers::MapObjectKeys body;
  body.objName = "corpse";
  body.objFile = "corpse.ini";
  body.kind = 5;
  Write("ini/obj/corpse.ini", writers::ObjectTemplateIni(body));
  writers::GoodsDefinition herb;
  herb.name = "herb";
  herb.kind = 8;
  herb.image = "herb.rpc";
  herb.ground = "herb.mpc";
  Write("ini/Goods/g001.ini", writers::GoodsDefinitionIni(herb));
  Write("Gfx/Goods/herb.mpc", writers::BuildMpc(m));
  writers::RpcFile icon;
  icon.width = icon.height = 4;
  icon.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0x07E0})));
  Write("Gfx/Goods/herb.rpc", writers::BuildRpc(icon));
  writers::GoodsNameList names;
  names.files = {{1, "g001.ini"}};
  Write("ini/Goods.ini", writers::GoodsNameListIni(names));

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

// A fighter standing on a hazard takes its damage at every think; the hit that takes the last
// of its Life kills it as any hit would.
TEST_F(FightStateTest, AHazardThatTakesTheLastLifeKills) {
  writers::MpcFile m;
  m.width = m.height = 8;
  m.palette = {{250, 120, 0}};
  m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
  Write("Gfx/Object/fire.mpc", writers::BuildMpc(m));
  Write("ini/objres/fire.ini", writers::ObjectResIni("fire.mpc"));
  writers::MapObjectKeys fire;
  fire.objName = "fire";
  fire.objFile = "fire.ini";
  fire.kind = 6;
  fire.damage = 30;
  Write("ini/obj/fire.ini", writers::ObjectTemplateIni(fire));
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

}  // namespace
