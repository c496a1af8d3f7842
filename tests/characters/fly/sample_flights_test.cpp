// The sample's flights: the hero's two spells from the new game's magic list fly from the hero
// and strike a bandit, the bandit's thunder strikes the hero, and the pictures draw.
#include <gtest/gtest.h>

#include <string>

#include "characters/magic/magiclist.h"
#include "tests/characters/fly/fly_root.h"
#include "tests/support/test_support.h"

namespace {

class SampleFlightsTest : public FlyRootTest {
 protected:
  void SetUp() override {
    FlyRootTest::SetUp();
    s_sample = testing_support::SampleTree();
    ASSERT_NE(s_sample, nullptr);
    Write("ini/GamePath.ini", s_sample->ReadFile("ini/GamePath.ini"));
    gc_GamePath.Load();
    for (const char* f : {"fireball", "icering", "thunder", "arrow"}) Take(std::string("ini/magic/") + f + ".ini");
    for (const char* f : {"fireball", "icering"}) {
      Take(std::string("ini/Magic/") + f + ".ini");
      Take(std::string("Gfx/Magic/") + f + ".rpc");
    }
    for (const char* f : {"fireball", "blast", "ice", "icebits", "bolt", "arrow"})
      Take(std::string("Gfx/Character/") + f + ".rpc");
    for (const char* f : {"fire", "boom", "frost", "zap", "whoosh"}) Take(std::string("sound/") + f + ".wav");
    Take("ini/GameInit/magic.ini", "Save/Game/magic.ini");
  }
  void TearDown() override {
    m_list.Clear();
    FlyRootTest::TearDown();
  }
  void Take(const std::string& from, const std::string& to = "") {
    Write(to.empty() ? from : to, s_sample->ReadFile(from));
  }

  const testing_support::TempDir* s_sample = nullptr;
  TMagicList m_list;
};

TEST_F(SampleFlightsTest, TheHerosSpellsFlyAndStrikeAndTheBanditsThunderStrikesBack) {
  ASSERT_EQ(m_list.Load("\\Save\\Game\\magic.ini"), 1);
  ASSERT_EQ(m_list.Count(), 1);
  ASSERT_EQ(m_list.Add(2, "icering.ini"), 2);  // as the new game's script gives it
  EXPECT_STREQ(m_list.Get(1)->Name, "\xA4\xF5\xB2\x79\xB3\x4E");  // 火球術
  EXPECT_NE(m_list.Get(2)->Icon, 0u);

  TNpc& hero = Put(1, 3, 0, 4, 10);
  gc_Player.SetNpcIndex(1);
  TNpc& bandit = Put(2, 1, 1, 4, 18);
  hero.m_nDestX = 4, hero.m_nDestY = 18;
  hero.m_byDir = 0;
  bandit.m_nDestX = 4, bandit.m_nDestY = 10;
  bandit.m_nAttack = 18;

  for (int slot = 1; slot <= 2; ++slot) {
    SCOPED_TRACE(m_list.Get(slot)->IniFile);
    m_hits.clear();
    ASSERT_EQ(gc_FlySet.Launch(m_list.Get(slot)->IniFile, m_list.Get(slot)->Level, 1, 0, 0, 0), 1);
    const int launched = gc_FlySet.CountLiving();
    EXPECT_GE(launched, 1);
    // They fly: within a few draw ticks every object has left the hero's tile.
    Run(8);
    for (int i : Live()) EXPECT_FALSE(gc_FlySet.Obj(i).MapX == 4 && gc_FlySet.Obj(i).MapY == 10);
    // And draw where they are.
    ClearScreen(0);
    for (int i : Live()) {
      gc_FlySet.DrawAtAfter(gc_FlySet.Obj(i).MapX, gc_FlySet.Obj(i).MapY);
    }
    int drawn = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) drawn += Px(x, y) != 0;
    EXPECT_GT(drawn, 20);
    Run(200);
    EXPECT_EQ(gc_FlySet.CountLiving(), 0);
    ASSERT_GE(HitsOf(2), 1);  // each of some damage
    EXPECT_EQ(HitsOf(1), 0);
  }
  m_hits.clear();
  ASSERT_EQ(gc_FlySet.Launch("thunder.ini", 1, 2, 0, 0, 0), 1);
  Run(60);
  EXPECT_EQ(Hits(1), std::vector<int32_t>{18});
}

}  // namespace
