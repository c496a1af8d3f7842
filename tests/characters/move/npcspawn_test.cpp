// The creature spawner: how many creatures it makes with CreateAlways 0 and 1, where they stand
// and what they take from it, and a spawn whose creature cannot be added.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "tests/characters/move/move_root.h"

namespace {

class SpawnTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    Write("ini/npc/wolf.ini",
          writers::NpcTemplateIni(
              writers::NpcRecord("wolf", 1, 0, 0).Key("NpcIni", "body.ini").Key("Life", 60).Key("VisionRadius", 2)));
  }
  // A den on (10, 10) facing down: count creatures at most, one each interval ticks. It watches a
  // townsman ten rows below, too far for its short-sighted wolves to go after.
  TNpc& Den(int count, int always, const char* creature) {
    TNpc& watched = Make(2, 0, 10, 20);
    watched.m_byRelation = 0;
    TNpc& d = Make(1, 7, 10, 10);
    d.m_sTarget = 2;
    d.m_byRelation = 1;
    d.m_Attack[0].byRadius = static_cast<uint8_t>(count);
    d.m_Attack[0].wLevel = 2;
    d.m_sLevel = static_cast<int16_t>(always);
    d.m_nManaMax = 0;  // CreatureCreated
    for (TAttackSlot& s : d.m_Attack) std::snprintf(s.szFlyIni, sizeof(s.szFlyIni), "%s", creature);
    return d;
  }
  // Frames in which the den, whenever it stands ready, makes creatures (its AI orders it while
  // it sees its target).
  void Run(TNpc&, int frames) {
    for (int f = 0; f < frames; ++f) Frame();
  }
  static std::vector<int> Spawned() {
    std::vector<int> v;
    for (int i = 1; i < TNpc::kCount; ++i)
      if (g_Npc[i].IsLive() && (g_Npc[i].m_wSpecialKind & kSpecialSpawned)) v.push_back(i);
    return v;
  }
};

TEST_F(SpawnTest, ADenMakesItsCountThenReplacesTheDeadWhenAlways) {
  TNpc& den = Den(3, 0, "wolf.ini");
  Run(den, 400);
  std::vector<int> wolves = Spawned();
  ASSERT_EQ(wolves.size(), 3u);
  EXPECT_EQ(den.m_nManaMax, 3);  // CreatureCreated
  std::vector<std::pair<int, int>> tiles;
  for (int i : wolves) {
    const TNpc& w = g_Npc[i];
    EXPECT_EQ(w.m_byDir, 0);
    EXPECT_EQ(w.m_byRelation, 1);
    EXPECT_EQ(w.m_nLife, 60);
    EXPECT_EQ(Map.GetNpcAt(w.m_MapX, w.m_MapY, 0), i);
    tiles.emplace_back(w.m_MapX, w.m_MapY);
  }
  // In front of the den: straight ahead first, then beside that.
  EXPECT_EQ(tiles[0], Stepped(10, 10, 0));
  // Killed ones are not replaced.
  g_Npc[wolves[0]].Remove();
  Run(den, 400);
  EXPECT_EQ(Spawned().size(), 2u);

  // CreateAlways: the den keeps three alive, counting every made creature.
  den.m_sLevel = 1;
  Run(den, 400);
  EXPECT_EQ(Spawned().size(), 3u);
  EXPECT_EQ(den.m_nManaMax, 4);
}

// No creature can be added (its template does not load): nothing is written anywhere and
// nothing is counted.
TEST_F(SpawnTest, ACreatureThatCannotBeAddedIsNotCounted) {
  TNpc& den = Den(3, 0, "missing.ini");
  Run(den, 200);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(den.m_nManaMax, 0);
  const TNpc& zero = g_Npc[0];
  EXPECT_EQ(zero.m_sIndex, 0);
  EXPECT_EQ(zero.m_byRelation, 0);
  EXPECT_EQ(zero.m_sTarget, 0);
  EXPECT_EQ(zero.m_dwThink, 0u);
  EXPECT_EQ(zero.m_wSpecialKind, 0);
}

}  // namespace
