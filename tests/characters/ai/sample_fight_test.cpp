// The sample town's enemies and the hero: set down near the bandits by the south gate, the hero
// is noticed, the enemies come for him and strike him with their flights; struck down, the
// bandit leaves his body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/player/player.h"
#include "tests/characters/move/move_root.h"
#include "tests/support/sample_root.h"
#include "world/objects/objset.h"

namespace {

class SampleFightTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    // The sample tree itself is the root: nothing here writes to it.
    ASSERT_NE(testing_support::UseSampleTreeAsRoot(), nullptr);
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    ASSERT_EQ(Map.Load("town.map", 0), 1);
    SetDataDir("\\ini\\GameInit");
    gc_NpcSet.Load("town.npc");
    ASSERT_FALSE(LogHas("TNpcSet::Load")) << DebugLogText();
  }
  void TearDown() override {
    gc_Player.m_sIndex = 0;
    gc_ObjSet.Clear();
    gc_ObjSet.Template().LoadIni("");
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_NpcSet.FreeAll();
    MoveRootTest::TearDown();
    SetRootPath(Root() + "\\game");
  }
  static bool Enemy(const TNpc& n) { return n.IsLive() && n.m_byRelation == 1 && (n.m_byKind & 1); }
};

TEST_F(SampleFightTest, TheEnemiesNoticeChaseAndFightTheHero) {
  // The hero on the free tile nearest the bandit's patrol, a few tiles north of it.
  int hx = -1, hy = -1;
  for (int y = 56; y >= 40 && hx < 0; --y)
    if (Map.GetBlock(19, y) == 0) hx = 19, hy = y;
  ASSERT_GE(hx, 0);
  const int hero = gc_NpcSet.FindFree();
  ASSERT_GT(hero, 0);
  TNpc& h = g_Npc[hero];
  h.Init(static_cast<uint16_t>(hero));
  h.m_byKind = 3;
  std::snprintf(h.m_szNpcIni, sizeof(h.m_szNpcIni), "%s", "heroS00.ini");
  h.m_nLife = h.m_nLifeMax = 100000;
  h.LoadBody();
  ASSERT_TRUE(h.Res().IsLoaded());
  h.PlaceAt(hx, hy);
  gc_Player.m_sIndex = static_cast<int16_t>(hero);

  std::map<int, int> firstDistance, nearest;
  for (int i = 1; i < TNpc::kCount; ++i)
    if (Enemy(g_Npc[i]) && g_Npc[i].m_byKind != 7)
      firstDistance[i] = nearest[i] = Map::GetDistance(g_Npc[i].m_MapX, g_Npc[i].m_MapY, hx, hy);
  ASSERT_GE(firstDistance.size(), 2u);
  bool noticed = false, flew = false;
  const int frames = 20000 / static_cast<int>(kFrameMs);
  for (int f = 0; f < frames; ++f) {
    Frame();
    gc_FlySet.Update();
    flew = flew || gc_FlySet.CountLiving() > 0;
    for (auto& [i, d] : nearest) {
      const TNpc& n = g_Npc[i];
      if (!Enemy(n)) continue;
      noticed = noticed || n.m_sTarget == hero;
      d = std::min(d, Map::GetDistance(n.m_MapX, n.m_MapY, h.m_MapX, h.m_MapY));
    }
  }
  EXPECT_TRUE(noticed);
  int closer = 0;
  for (const auto& [i, d] : nearest) closer += d < firstDistance[i] && d <= 2;
  EXPECT_GE(closer, 1) << "an enemy came within reach";
  EXPECT_TRUE(flew);
  EXPECT_LT(h.m_nLife, h.m_nLifeMax) << "the hero was struck";
  // The hero strikes the bandit down: he falls and leaves his body where he lay.
  const int bandit = gc_NpcSet.FindByName("\xA4\x73\xB8\xE9");  // 山賊
  ASSERT_GT(bandit, 0);
  TNpc& b = g_Npc[bandit];
  const int bx = b.m_MapX, by = b.m_MapY;
  b.BeHit(100000, hero, 0, 0x100, 0, 0);
  for (int f = 0; f < 200 && b.IsLive(); ++f) {
    Frame();
    gc_FlySet.Update();
  }
  EXPECT_FALSE(b.IsLive());
  const TObj* body = gc_ObjSet.GetLive(gc_ObjSet.FindAt(bx, by));
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetName(), "body");
  // Nobody stands on a wall, and every live character's tile is marked.
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& n = g_Npc[i];
    if (!n.IsLive()) continue;
    EXPECT_EQ(Map.GetBarrier(n.m_MapX, n.m_MapY) & 0xC0, 0) << n.m_szNpcIni;
    EXPECT_GT(Map.GetNpcCount(n.m_MapX, n.m_MapY), 0) << n.m_szNpcIni;
  }
}

}  // namespace
