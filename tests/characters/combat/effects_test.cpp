#include <gtest/gtest.h>

#include <cstdlib>

#include "characters/npc/npc.h"
#include "engine/effects/effectimage.h"
#include "tests/characters/fly/fly_root.h"
#include "game/play/game.h"
#include "tests/characters/fresh_player.h"

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::srand(1);
    FreshPlayer();
    // The effects run their course on the play state's update tick.
    gc_Game.m_bUpdateDue = 1;
    g_Npc[1].Init(1);
    g_Npc[1].m_byKind = 1;
    g_Npc[1].m_nLife = g_Npc[1].m_nLifeMax = 1000;
    g_Npc[1].m_nAttack = g_Npc[1].m_Attack[0].nAttack = 100;
    g_Npc[1].m_nDefend = 50;
    g_Npc[2].Init(2);
    g_Npc[2].m_byKind = 1;
    g_Npc[2].m_sEvade = 200;  // never resisted
  }
  void TearDown() override {
    FreshPlayer();
    g_Npc[1].Init(0);
    g_Npc[2].Init(0);
    gc_Game.m_bUpdateDue = 0;
  }
  TNpc& n = g_Npc[1];
};

TEST_F(EffectsTest, PoisonIsResistedThenHurtsOnItsIntervalAndEnds) {
  n.m_byDefendPoison = 128;
  n.ApplyEffects(kEffectPoison, 0, 10, 2, 3000, 0);  // length 90 ticks less half
  ASSERT_TRUE(n.m_byState & kEffectPoison);
  EXPECT_EQ(n.m_nEffectLength[1], 90 - 90 * 128 / 255);
  EXPECT_EQ(n.m_nEffectAmount[1], 10 - 10 * 128 / 255);
  EXPECT_EQ(n.m_sEffectInterval[1], 40);
  for (int i = 0; i < 40; ++i) n.TickEffects();  // no map: every update is a game tick
  EXPECT_EQ(n.m_nLife, 1000 - 5 * 1000 / 100);
  for (int i = 0; i < 10; ++i) n.TickEffects();
  EXPECT_FALSE(n.m_byState & kEffectPoison);
}

TEST_F(EffectsTest, LoweredAttackAndDefenceComeBackExactly) {
  struct Case {
    uint16_t weak;
    int32_t attackLost, defendLost;
  } cases[] = {{0, 30, 15}, {kEffectAttackDown | kEffectDefendDown, 20, 5}};
  for (const Case& c : cases) {
    SetUp();
    n.m_wDefendSpecialSub = c.weak;
    n.ApplyEffects(kEffectAttackDown | kEffectDefendDown, 0, 7, 2, 100, 0);
    EXPECT_EQ(n.m_nAttack, 100 - c.attackLost) << c.weak;
    EXPECT_EQ(n.m_Attack[0].nAttack, 100 - c.attackLost);
    EXPECT_EQ(n.m_nDefend, 50 - c.defendLost);
    for (int i = 0; i < 20; ++i) n.TickEffects();
    EXPECT_EQ(n.m_byState, 0);
    EXPECT_EQ(n.m_nAttack, 100);
    EXPECT_EQ(n.m_Attack[0].nAttack, 100);
    EXPECT_EQ(n.m_nDefend, 50);
  }
}

TEST_F(EffectsTest, SlowSkipsAllButEveryIntervalthUpdate) {
  n.ApplyEffects(kEffectSlow, 0, 0, 2, 1000, 75);  // length 30, interval 3
  ASSERT_EQ(n.m_nEffectLength[0], 30);
  ASSERT_EQ(n.m_sEffectInterval[0], 3);
  int moved = 0;
  for (int i = 0; i < 29; ++i) moved += !n.TickEffects();
  EXPECT_EQ(moved, 10);  // elapsed 2..30 from 1
  n.TickEffects();
  EXPECT_FALSE(n.m_byState & kEffectSlow);
}

// The effects as the play state runs them: laid by a flight, kept by a saved game, counted by
// the characters' update on the game tick.
class EffectFrameTest : public FlyRootTest {
 protected:
  void SetUp() override {
    FlyRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic").Key("Effect", "Effect");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    m_characters = true;
  }
  void TearDown() override {
    gc_SpecialImage.Clear();
    FlyRootTest::TearDown();
  }
  // A special image of 4 frames, 50 ms each.
  void WriteImage(int slot, const std::string& name) {
    writers::RpcFile r;
    r.width = r.height = 4;
    r.interval = 50;
    for (int i = 0; i < 4; ++i)
      r.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0x001F})));
    Write("Gfx/Effect/" + name, writers::BuildRpc(r));
    ASSERT_EQ(gc_SpecialImage.SetImage(slot, name.c_str()), 1);
  }
};

// A strike that lowers the defence shows the weakness image, which runs on its own clock: it
// advances every 50 ms from the strike and starts again after its last frame, and the hurt icon
// shown at the same time keeps its own pace.
TEST_F(EffectFrameTest, TheWeaknessImageRunsOnItsOwnClock) {
  WriteImage(1, "hurt.rpc");
  WriteImage(5, "weak.rpc");
  TNpc& caster = Put(1, 1, 0, 4, 10);
  caster.m_nAttack = 0;  // the strike lays the effect and takes no life
  caster.m_sEvade = 200;
  caster.m_nDestX = 4, caster.m_nDestY = 14;
  TNpc& victim = Put(2, 1, 1, 4, 14);
  victim.m_sEvade = 0;
  victim.m_nDefend = 50;
  victim.m_byIcon = 1;  // the hurt icon, started now
  victim.m_sIconFrame = 0;
  victim.m_dwEffectTicks[1] = m_tick;
  WriteFlight("weak.ini", writers::FlightDef().Key("MoveKind", 1).Key("SpecialKind", 16));
  ASSERT_EQ(gc_FlySet.Launch("weak.ini", 1, 1, 0, 0, 0), 1);
  std::vector<int> weak, icon;
  for (int i = 0; i < 10; ++i) {
    Run(1);  // 40 ms
    weak.push_back(victim.m_sWeakFrame);
    icon.push_back(victim.m_sIconFrame);
  }
  ASSERT_TRUE(victim.m_byState & kEffectDefendDown);
  EXPECT_LT(victim.m_nDefend, 50);
  // Struck at 40 ms: the weakness steps at 120, 200, 280 and starts again at 360.
  EXPECT_EQ(weak, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0}));
  // The icon, from 0 ms: 80, 160, 240, and its end at 320.
  EXPECT_EQ(icon, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 0}));
}

// Lengths above what 16 bits count: a saved game whose effects run 40,000 ticks, 40 of them
// left, ends each of them on time and gives back what they took.
TEST_F(EffectFrameTest, EffectsLongerThan32767TicksEnd) {
  writers::NpcKeys r = writers::NpcRecord("long", 1, 5, 20);
  r.Key("Relation", 1).Key("Attack", 80).Key("Defend", 30).Key("State", 2 | 4 | 8 | 16);
  for (int k = 0; k < 4; ++k) r.Key("LastFrame" + std::to_string(k), 40000).Key("PastFrame" + std::to_string(k), 39960);
  r.Key("SpInterval0", 1).Key("SpInterval1", 40).Key("SpDamage2", 20).Key("SpDamage3", 20);
  LoadFile({r});
  TNpc& n = g_Npc[1];
  ASSERT_EQ(n.m_byState, 30);
  ASSERT_EQ(n.m_nAttack, 80);
  Run(39);
  EXPECT_EQ(n.m_byState, 30);
  Run(3);
  EXPECT_EQ(n.m_byState, 0);
  EXPECT_EQ(n.m_nAttack, 100);
  EXPECT_EQ(n.m_nDefend, 50);
}

}  // namespace
