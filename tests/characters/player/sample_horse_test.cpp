// The sample's pony and level table: the new game's hero takes the pony, rides it and climbs
// the levels the table gives.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/rle16.h"
#include "tests/characters/player/player_root.h"

namespace {

class SampleHorseTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    TakeSample("ini/GamePath.ini");
    gc_GamePath.Load();
    for (const char* f : {"ini/Horse.ini", "ini/Horse/pony.ini", "ini/Horse/pony.rpc", "ini/level/level-hard.ini"})
      TakeSample(f);
    for (const char* f : {"player.ini", "magic.ini", "partner.ini", "Goods.dat"})
      TakeSample(std::string("ini/GameInit/") + f, std::string("Save/Game/") + f);
    gc_Player.Load("player.ini");
    ASSERT_NE(gc_Player.Npc(), nullptr);
  }
};

TEST_F(SampleHorseTest, TheHeroRidesThePonyAndClimbsTheLevels) {
  ASSERT_EQ(gc_Player.AddHorse(1), 1);
  const THorse& pony = gc_Player.m_Horse[0];
  EXPECT_STREQ(pony.szName, "\xA4\x70\xB0\xA8");  // 小馬
  EXPECT_EQ(pony.sDefend, 30);
  EXPECT_EQ(pony.nExpNext, 200);
  ASSERT_GT(pony.wImage, 0);
  EXPECT_EQ(gc_Rle16Lib.GetWidth(pony.wImage), 48);
  EXPECT_EQ(gc_Player.ToggleMount(), 1);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(gc_Player.HorseAbsorbDamage(100), 70);
  // Saved and loaded again, the pony finds its picture.
  ASSERT_EQ(gc_Player.SaveGoodsFile("Goods.dat"), 1);
  ASSERT_EQ(gc_Player.LoadGoodsFile("Goods.dat"), 1);
  ASSERT_GT(pony.wImage, 0);
  EXPECT_EQ(gc_Rle16Lib.GetWidth(pony.wImage), 48);

  TNpc& hero = Hero0();
  ASSERT_EQ(hero.m_sLevel, 1);
  const int32_t lifeMax = hero.m_nLifeMax;
  gc_Player.AddExp(350);  // past levels 2 (100) and 3 (300)
  EXPECT_EQ(hero.m_sLevel, 3);
  EXPECT_EQ(hero.m_nLifeMax, lifeMax + 40);
  EXPECT_EQ(hero.m_nLevelUpExp, 600);
  EXPECT_EQ(gc_Player.m_sSkills, 1);
  EXPECT_EQ(pony.sLevel, 2);  // the pony shared the experience
}

}  // namespace
