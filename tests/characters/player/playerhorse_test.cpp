// The player's horses: loading from Horse.ini and the horse files, choosing, mounting, the
// horse's share of a hit and its death, and its levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/messagelist.h"
#include "tests/characters/player/player_root.h"
#include "tools/writers/horse_writer.h"

namespace {

class PlayerHorseTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    WriteLittleFaces();
    LoadMessageTexts(10);
    LoadPlayer();
    ASSERT_NE(gc_Player.Npc(), nullptr);
    ClearShown();
  }
  // A sword in the goods screen's horse box (its first row opened by skill 3): its bag slot.
  int LoadHorseBox() {
    gc_Player.SetSkill(3, 1);
    AddGoods(1, 1, "sword");
    const int slot = gc_Player.m_Goods.Add(1, 0, 0);
    EXPECT_EQ(GoodsBox(1).AddItem(gc_Player.m_Goods.Item(slot)), 1);
    return slot;
  }
  // Where a bag slot's goods are: "box" in the horse box, "ground" lying on the map.
  std::string WhereIs(int slot) {
    if (Holds(GoodsBox(1), slot) && !gc_Player.m_Goods.Item(slot)->IsEmpty()) return "box";
    for (int s = 1; s < Map::kGoodsSlots; ++s)
      if (!Map.GetGoods().Item(s)->IsEmpty() && !Holds(GoodsBox(1), slot)) return "ground";
    return "lost";
  }
  // The goods on the map given up, so that only the horses' pictures count.
  void ClearGround() {
    Map.GetGoods().Clear();
    Map.ClearGoods();
    gc_GoodsKindList.ReleaseAll();
  }
  void TearDown() override {
    gc_MessageList.Free();
    PlayerRootTest::TearDown();
  }

  // Horses 1 to 3 in Horse.ini; horse n's file pony<n>.ini serves both its [Init] and levels.
  void WriteHorses(const std::vector<writers::HorseFile>& horses) {
    std::vector<std::pair<int, std::string>> names;
    for (size_t i = 0; i < horses.size(); ++i) {
      const std::string file = "pony" + std::to_string(i + 1) + ".ini";
      names.emplace_back(int(i + 1), file);
      Write("ini/Horse/" + file, writers::HorseIni(horses[i]));
    }
    Write("ini/Horse/pony.rpc", BlockOverlay(1, 8, 8, 0x7C00));
    Write("ini/Horse.ini", writers::HorseNameListIni(names));
  }
  static writers::HorseFile Pony(long defend = 30, long life = 100) {
    writers::HorseFile h;
    h.image = "pony.rpc";
    h.name = "pony";
    h.info = "a small horse";
    h.life = life;
    h.lifeMax = 100;
    h.cost = 500;
    h.defend = defend;
    h.level = 1;
    h.maxLevel = 4;
    h.levels = {{1, 50}, {2, 120, 150, 150, 800, 40}, {3, 300, 200, 200, 1200, 50}};
    return h;
  }
};

TEST_F(PlayerHorseTest, HorsesLoadFromTheirFiles) {
  writers::HorseFile plain;  // every key at its default
  WriteHorses({Pony(), Pony(150), Pony(-5), plain});
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  const THorse& h = gc_Player.m_Horse[0];
  EXPECT_STREQ(h.szIniFile, "pony1.ini");
  EXPECT_STREQ(h.szName, "pony");
  EXPECT_STREQ(h.szInfo, "a small horse");
  EXPECT_EQ(h.nCost, 500);
  EXPECT_EQ(h.sMaxLevel, 4);
  EXPECT_EQ(h.nExpNext, 50);
  EXPECT_EQ(h.wSlot, 0);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);  // the first horse becomes current
  // Defend is held to 1..100.
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  ASSERT_EQ(gc_Player.AddHorse(3), 1);
  EXPECT_EQ(gc_Player.m_Horse[1].sDefend, 100);
  EXPECT_EQ(gc_Player.m_Horse[2].sDefend, 1);
  EXPECT_EQ(gc_Player.m_Horse[2].wSlot, 2);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);
  EXPECT_EQ(gc_Player.AddHorse(4), 0);  // the stable is full
  // Defaults of a file with no keys.
  gc_Player.FreeHorseSlot(1);
  ASSERT_EQ(gc_Player.AddHorse(4), 1);
  const THorse& p = gc_Player.m_Horse[1];
  EXPECT_EQ(std::vector<int32_t>({p.nLife, p.nLifeMax, p.nCost, p.sDefend, p.sLevel, p.sMaxLevel, p.nExpNext}),
            std::vector<int32_t>({100, 100, 0, 0, 1, 1, 1}));

  // A horse without a file counts as no horse.
  gc_Player.FreeAllHorses();
  EXPECT_EQ(gc_Player.AddHorse(9), 0);
  EXPECT_TRUE(LogHas("HorseList::Load() Failed !"));
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 0);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), -1);
  EXPECT_EQ(gc_Player.AddHorse(0), 0);
  std::remove((Root() + "/ini/Horse.ini").c_str());
  ClearDebugLog();
  EXPECT_EQ(gc_Player.AddHorse(1), 0);
  EXPECT_TRUE(LogHas("HorseList::Load() Failed !"));
}

TEST_F(PlayerHorseTest, MountingNeedsAHorseButDismountingNeedsNoPermission) {
  WriteHorses({Pony()});
  // No horse: nothing to ride.
  gc_Player.UpHorse();
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  gc_Player.m_bCanUpDownHorse = 0;
  EXPECT_EQ(gc_Player.ToggleMount(), 0);
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  gc_Player.m_bCanUpDownHorse = 1;
  gc_Player.m_sPlayerState = 2;
  EXPECT_EQ(gc_Player.ToggleMount(), 1);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  gc_Player.m_bCanUpDownHorse = 0;
  gc_Player.DownHorse();
  EXPECT_EQ(gc_Player.m_sPlayerState, 2);  // the state from before the ride
  // UpHorse chooses the first horse when none is current.
  gc_Player.m_bCanUpDownHorse = 1;
  gc_Player.m_Horse[0].byFace = 7;
  gc_Player.m_sHorseIdx = -1;
  gc_Player.UpHorse();
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(HorseFace(), 7);  // the partner column shows it
  gc_Player.UnselectHorse();
  EXPECT_EQ(gc_Player.m_sPlayerState, 2);
  EXPECT_EQ(gc_Player.m_sHorseIdx, -1);
}

TEST_F(PlayerHorseTest, TheHorseTakesItsShareOfAHitAndDies) {
  WriteHorses({Pony(30, 1000), Pony(30, 100)});
  const int carried = LoadHorseBox();
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  gc_Player.m_Horse[1].byFace = 4;
  EXPECT_EQ(gc_Player.HorseAbsorbDamage(100), 100);  // on foot the rider takes it all
  gc_Player.UpHorse();
  // The rider takes 70 in 100; about half of the hits also cost the horse that much.
  std::srand(5);
  int hurt = 0;
  for (int i = 0; i < 10; ++i) {
    const int32_t before = gc_Player.m_Horse[0].nLife;
    EXPECT_EQ(gc_Player.HorseAbsorbDamage(100), 70);
    const int32_t lost = before - gc_Player.m_Horse[0].nLife;
    EXPECT_TRUE(lost == 0 || lost == 70) << lost;
    hurt += lost == 70;
  }
  EXPECT_GT(hurt, 0);
  EXPECT_LT(hurt, 10);
  struct Row {
    int32_t damage, rider;
  } rows[] = {{0, 0}, {-10, 0}, {1, 0}, {3, 2}};  // shares truncate; no damage comes back as a gift
  for (const Row& r : rows) EXPECT_EQ(gc_Player.HorseAbsorbDamage(r.damage), r.rider) << r.damage;

  // A hit that kills the horse: the rest of its share falls on the rider, who is set on foot
  // with the next horse current.
  gc_Player.m_Horse[0].nLife = 50;
  int32_t rider = 70;
  for (int i = 0; i < 40 && gc_Player.m_Horse[0].wId; ++i) rider = gc_Player.HorseAbsorbDamage(100);
  EXPECT_EQ(rider, 50);
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 0);
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 1);
  EXPECT_EQ(Shown(), "m9");
  EXPECT_EQ(HorseFace(), 4);
  EXPECT_EQ(WhereIs(carried), "box");  // the next horse carries it
  // With no horse left the horse box empties onto the ground and the face goes.
  gc_Player.UpHorse();
  gc_Player.m_Horse[1].nLife = 1;
  for (int i = 0; i < 40 && gc_Player.m_Horse[1].wId; ++i) gc_Player.HorseAbsorbDamage(100);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), -1);
  EXPECT_EQ(WhereIs(carried), "ground");
  EXPECT_EQ(HorseFace(), 0);
}

TEST_F(PlayerHorseTest, ChoosingAndRemovingHorses) {
  WriteHorses({Pony(), Pony(), Pony()});
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  ASSERT_EQ(gc_Player.AddHorse(3), 1);
  gc_Player.FreeHorseSlot(0);
  // Only slot 1 holds a horse: none current finds it.
  gc_Player.m_sHorseIdx = -1;
  gc_Player.SelectNextHorse();
  EXPECT_EQ(gc_Player.m_sHorseIdx, 1);
  gc_Player.SelectNextHorse();
  EXPECT_EQ(gc_Player.m_sHorseIdx, 1);  // nothing after it and no slot 0: it stays
  ASSERT_EQ(gc_Player.AddHorse(1), 1);  // into slot 0
  gc_Player.SelectNextHorse();
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);  // wraps to slot 0
  // The last slot alone is found too.
  gc_Player.FreeAllHorses();
  ASSERT_EQ(gc_Player.AddHorse(3), 1);
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  gc_Player.FreeHorseSlot(0);
  gc_Player.FreeHorseSlot(1);
  gc_Player.m_sHorseIdx = -1;
  gc_Player.SelectNextHorse();
  EXPECT_EQ(gc_Player.m_sHorseIdx, 2);

  // Removing the ridden horse sets the rider down and chooses the next one.
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  gc_Player.UpHorse();
  ASSERT_EQ(gc_Player.m_sPlayerState, 1);
  gc_GuiHorseEquip.m_Info[0].SetText("pony");
  gc_GuiPartnerColumn.SetHorseFace(5);
  gc_Player.m_Horse[0].byFace = 0;  // the next horse has no face
  gc_Player.DelHorse(2);
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);
  // The horse screen showed the stable without a current horse; the column the next horse.
  EXPECT_STREQ(gc_GuiHorseEquip.m_Info[0].m_szText, "\xA8\x53\xA6\xB3\xB8\xCB\xB3\xC6");  // 沒有裝備
  EXPECT_EQ(HorseFace(), 0);
  const int carried = LoadHorseBox();
  gc_Player.DelHorse(1);
  EXPECT_EQ(gc_Player.m_sHorseIdx, -1);
  EXPECT_EQ(WhereIs(carried), "ground");
  ClearGround();
  // ClearHorses empties the stable and keeps the index.
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  gc_Player.UpHorse();
  gc_Player.ClearHorses();
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  EXPECT_EQ(gc_Player.FindFreeHorseSlot(), 0);
  EXPECT_EQ(gc_Player.m_Horse[1].wId, 0);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(PlayerHorseTest, ChoosingAnotherHorseWhileRidingRidesIt) {
  WriteHorses({Pony(30), Pony(80)});
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  ASSERT_EQ(gc_Player.AddHorse(2), 1);
  gc_Player.UpHorse();
  ASSERT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(gc_Player.HorseAbsorbDamage(100), 70);
  // The rider stays up; the chosen horse takes the hits and shows in the column: its face and
  // its life (15 of 100).
  gc_Player.m_Horse[1].byFace = 3;
  gc_Player.m_Horse[1].nLife = 15;
  EXPECT_EQ(gc_Player.SelectHorse(1), 1);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(gc_Player.GetCurrentHorse(), 1);
  EXPECT_EQ(HorseFace(), 3);
  EXPECT_EQ(gc_GuiPartnerColumn.m_HorseLife.m_nFilled, 15);
  EXPECT_EQ(gc_GuiPartnerColumn.m_bHorseWarning, 1u);
  gc_Player.m_Horse[1].nLife = 100;
  EXPECT_EQ(gc_Player.HorseAbsorbDamage(100), 20);
  // A slot without a horse, or none at all, changes nothing.
  gc_Player.m_Horse[1].nLife = 60;
  for (int slot : {2, -1, 3}) EXPECT_EQ(gc_Player.SelectHorse(slot), 0) << slot;
  EXPECT_EQ(gc_Player.GetCurrentHorse(), 1);
  EXPECT_EQ(HorseFace(), 3);
  EXPECT_NE(gc_GuiPartnerColumn.m_HorseLife.m_nFilled, 60);
}

TEST_F(PlayerHorseTest, HorseLevelsStopBelowMaxLevel) {
  writers::HorseFile old = Pony();
  old.level = 4;
  old.maxLevel = 5;
  old.levels.push_back({4, 400});
  WriteHorses({Pony(), old});
  struct Row {
    int horse;
    int32_t exp;
    int result;
    int16_t level;
    int32_t life, cost, expNext;
  } rows[] = {
      {1, 60, 1, 2, 150, 800, 120},    // one level
      {1, 130, 1, 3, 200, 1200, 300},  // two at once
      {1, 400, 0, 1, 100, 500, 50},    // level 4 would be MaxLevel: nothing changes
      {2, 9999, 0, 4, 100, 500, 400},  // level 4 with MaxLevel 5 never levels
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.exp);
    gc_Player.FreeAllHorses();
    ASSERT_EQ(gc_Player.AddHorse(r.horse), 1);
    THorse& h = gc_Player.m_Horse[0];
    h.nExp = r.exp;
    EXPECT_EQ(gc_Player.LevelUpHorse(), r.result);
    EXPECT_EQ(std::vector<int32_t>({h.sLevel, h.nLife, h.nCost, h.nExpNext}),
              std::vector<int32_t>({r.level, r.life, r.cost, r.expNext}));
  }
  // Experience while riding levels the horse.
  gc_Player.FreeAllHorses();
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  gc_Player.UpHorse();
  gc_Player.AddExp(60);
  EXPECT_EQ(gc_Player.m_Horse[0].sLevel, 2);
  EXPECT_EQ(Shown(), "ponym5");
  gc_Player.DownHorse();
  gc_Player.AddExp(1000);
  EXPECT_EQ(gc_Player.m_Horse[0].nExp, 60);  // on foot it gains nothing
}

}  // namespace

namespace {

// A level's Defend is held as the horse file's own: above 100 it is 100, below 0 it is 1. The
// rider takes the rest of a hit ((100 - Defend) % of it), and the horse never gains by one.
TEST_F(PlayerHorseTest, ALevelsDefendIsHeldAsTheHorsesOwn) {
  struct Row {
    long defend;
    int16_t held;
    int32_t riderLoses;  // of two hits of 40
  } rows[] = {{250, 100, 0}, {100, 100, 0}, {45, 45, 44}, {0, 0, 80}, {-20, 1, 78}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.defend);
    writers::HorseFile pony = Pony();
    pony.levels = {{1, 50}, {2, 120, 150, 150, 800, r.defend}};
    WriteHorses({pony});
    gc_Player.FreeAllHorses();
    ASSERT_EQ(gc_Player.AddHorse(1), 1);
    gc_Player.UpHorse();
    gc_Player.AddExp(60);
    const THorse& h = gc_Player.m_Horse[0];
    ASSERT_EQ(h.sLevel, 2);
    EXPECT_EQ(h.sDefend, r.held);
    TNpc& hero = Hero0();
    hero.m_nLife = hero.m_nLifeMax;
    for (int hit = 0; hit < 2; ++hit) hero.ApplyDamage(40, 0, 0, 1);
    EXPECT_EQ(hero.m_nLifeMax - hero.m_nLife, r.riderLoses);
    EXPECT_LE(h.nLife, h.nLifeMax);
    gc_Player.DownHorse();
  }
}

}  // namespace
