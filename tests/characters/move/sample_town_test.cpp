// The sample town's people on the move: a minute of game time in which the wanderers go from
// wander point to wander point (as their AI tells them when they stand) round the town's walls,
// houses and pond, never standing on a tile that is walled or under water.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "tests/characters/move/move_root.h"
#include "tests/support/sample_root.h"

namespace {

class SampleTownTest : public MoveRootTest {
 protected:
  void SetUp() override {
    MoveRootTest::SetUp();
    // The sample tree itself is the root: nothing here writes to it.
    ASSERT_NE(testing_support::UseSampleTreeAsRoot(), nullptr);
    ASSERT_EQ(Map.Load("town.map", 0), 1);
    SetDataDir("\\ini\\GameInit");
    gc_NpcSet.Load("town.npc");
    ASSERT_FALSE(LogHas("TNpcSet::Load")) << DebugLogText();
  }
  void TearDown() override {
    gc_NpcSet.FreeAll();
    MoveRootTest::TearDown();
    SetRootPath(Root() + "\\game");
  }
};

TEST_F(SampleTownTest, PeopleWalkRoundTheWallsForAMinute) {
  std::map<int, std::set<std::pair<int, int>>> visited;
  int wanderers = 0;
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& n = g_Npc[i];
    if (!n.IsLive()) continue;
    ASSERT_TRUE(n.Res().IsLoaded()) << n.m_szNpcIni;
    wanderers += n.m_byAction != 0 && n.m_byKind != 7;
  }
  ASSERT_GE(wanderers, 4);
  const int frames = 60000 / static_cast<int>(kFrameMs);
  for (int f = 0; f < frames; ++f) {
    Frame();
    for (int i = 1; i < TNpc::kCount; ++i) {
      const TNpc& n = g_Npc[i];
      if (!n.IsLive()) continue;
      ASSERT_EQ(Map.GetBarrier(n.m_MapX, n.m_MapY) & 0xC0, 0)
          << n.m_szNpcIni << " at " << n.m_MapX << "," << n.m_MapY << " in frame " << f;
      ASSERT_EQ(Map.GetNpcCount(n.m_MapX, n.m_MapY) > 0, true) << "its tile is marked";
      visited[i].insert({n.m_MapX, n.m_MapY});
    }
  }
  // Everyone who wanders went places; nobody else moved.
  for (const auto& [i, tiles] : visited) {
    const TNpc& n = g_Npc[i];
    SCOPED_TRACE(n.m_szNpcIni);
    if (n.m_byAction && n.m_byKind != 7)
      EXPECT_GE(tiles.size(), 4u);
    else
      EXPECT_EQ(tiles.size(), 1u);
  }
}

}  // namespace
