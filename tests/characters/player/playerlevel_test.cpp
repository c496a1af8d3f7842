// The player's experience and levels from the level file, the skills' levels, the soldier kinds
// skill 10 allows, and the partners placed and turned behind the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "tests/characters/player/player_root.h"
#include "tools/writers/level_writer.h"

namespace {

// Level n reached with exp experience, adding LifeMax, ThewMax, ManaMax, Attack, Defend, Evade.
writers::PlayerLevel Lv(int level, long exp, std::vector<long> adds = {}) {
  writers::PlayerLevel l;
  l.level = level;
  l.levelUpExp = exp;
  std::optional<long>* keys[] = {&l.lifeMax, &l.thewMax, &l.manaMax, &l.attack, &l.defend, &l.evade};
  for (size_t i = 0; i < adds.size() && i < 6; ++i) *keys[i] = adds[i];
  return l;
}

class PlayerLevelTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    // The five level-up effects the level-up chooses from.
    for (int i = 1; i <= 5; ++i) WriteFlight("player-levelup-" + std::to_string(i) + ".ini");
    LoadMessageTexts(7);
    // A level's LevelUpExp is the experience that reaches it: level 2 at 100, 3 at 250, 4 at
    // 500, 5 at 900; level 6 has none.
    Write("ini/level/level-hard.ini",
          writers::PlayerLevelIni({Lv(2, 100, {50, 20, 10, 5, 3, 2}), Lv(3, 250, {60, 30, 20, 6, 4, 3}),
                                   Lv(4, 500, {70, 40, 30, 7, 5, 4}), Lv(5, 900)},
                                  6));
    LoadPlayer(writers::NpcKeys(), Hero().Key("LevelUpExp", 100).Key("Exp", 0).Key("Defend", 10).Key("Evade", 10));
    ASSERT_NE(gc_Player.Npc(), nullptr);
    ClearShown();
  }
  void TearDown() override {
    gc_MessageList.Free();
    PlayerRootTest::TearDown();
  }
};

TEST_F(PlayerLevelTest, ExperienceForTwoLevelsTakesBothForOneSkillPoint) {
  TNpc& n = Hero0();
  const int32_t lifeMax = n.m_nLifeMax, attack = n.m_nAttack, slot0 = n.m_Attack[0].nAttack;
  gc_Player.m_sSkills = 4;
  gc_Player.m_bySkill[8] = 2;  // experience + 10 %
  gc_Player.AddExp(280);
  EXPECT_EQ(n.m_nExp, 308);
  EXPECT_EQ(n.m_sLevel, 3);
  EXPECT_EQ(n.m_nLifeMax, lifeMax + 110);
  EXPECT_EQ(n.m_nLife, n.m_nLifeMax);
  EXPECT_EQ(n.m_nThew, n.m_nThewMax);
  EXPECT_EQ(n.m_nAttack, attack + 11);
  EXPECT_EQ(n.m_Attack[0].nAttack, slot0 + 11);
  EXPECT_EQ(n.m_nDefend, 10 + 7);
  EXPECT_EQ(n.m_sEvade, 10 + 5);
  EXPECT_EQ(n.m_nLevelUpExp, 500);  // what reaches level 4
  EXPECT_EQ(gc_Player.m_nExpPrevUp, 250);
  EXPECT_EQ(gc_Player.m_sSkills, 5);
  // One effect of level 1 flies from the player.
  const std::vector<std::string> flying = Flying();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0].substr(0, 15), "player-levelup-");
  EXPECT_EQ(flying[0].substr(16), ".ini 1 " + std::to_string(gc_Player.m_sIndex));
  EXPECT_EQ(Shown(), "m6");
  EXPECT_STREQ(n.m_FloatText[0].szText, "Level Up !");
  // Not enough for the next: nothing.
  gc_Player.AddExp(100);
  EXPECT_EQ(n.m_sLevel, 3);
}

TEST_F(PlayerLevelTest, ANextLevelOfNoExperienceEndsTheLevelUp) {
  TNpc& n = Hero0();
  n.m_sLevel = 3;
  n.m_nLevelUpExp = 500;
  gc_Player.m_sSkills = 2;
  gc_Player.AddExp(600);
  EXPECT_EQ(n.m_sLevel, 4);
  EXPECT_EQ(n.m_nLevelUpExp, 900);
  EXPECT_EQ(gc_Player.m_sSkills, 3);
  // Level 5's next is missing: the level comes, but no point, no effect and no message.
  gc_FlySet.Clear();
  ClearShown();
  gc_Player.AddExp(400);
  EXPECT_EQ(n.m_sLevel, 5);
  EXPECT_EQ(n.m_nLevelUpExp, 0);
  EXPECT_EQ(gc_Player.m_sSkills, 3);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Shown(), "");
  // [Head] Levels ends the climb.
  gc_Player.AddExp(1);
  EXPECT_EQ(n.m_sLevel, 6);
  gc_Player.AddExp(1);
  EXPECT_EQ(n.m_sLevel, 6);
  // No level file: nothing.
  std::snprintf(gc_Player.m_szLevelIni, sizeof(gc_Player.m_szLevelIni), "missing.ini");
  n.m_sLevel = 1;
  gc_Player.AddExp(1);
  gc_Player.SetLevel(4);
  EXPECT_EQ(n.m_sLevel, 1);
}

// Experience stops at the ends of a record's numbers, the player's with the bonus of skill 8 and
// the ridden horse's alike, instead of wrapping round: the bottom bar's experience less the last
// level's still fits in 32 bits.
TEST_F(PlayerLevelTest, ExperienceStaysWithinARecordsNumbers) {
  constexpr int32_t kMax = TNpc::kNumberMax, kMin = -TNpc::kNumberMax;
  struct Case {
    int32_t exp, n;
    uint8_t skill8;
    int32_t after, horseAfter;
  } cases[] = {
      {100, 40, 2, 144, 140},         {kMax - 10, 100, 0, kMax, kMax},  {INT32_MAX, 100, 0, kMax, kMax},
      {0, 2000000000, 5, kMax, kMax}, {kMin + 10, -100, 0, kMin, kMin}, {INT32_MIN, -100, 0, kMin, kMin},
  };
  // No level file: the experience alone is looked at.
  std::snprintf(gc_Player.m_szLevelIni, sizeof(gc_Player.m_szLevelIni), "missing.ini");
  TNpc& n = Hero0();
  THorse& horse = gc_Player.m_Horse[0];
  horse.wId = 1;
  horse.sLevel = 1;
  horse.sMaxLevel = 5;
  horse.nExpNext = INT32_MAX;
  gc_Player.m_sHorseIdx = 0;
  gc_Player.m_sPlayerState = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exp << " + " << c.n);
    n.m_nExp = c.exp;
    horse.nExp = c.exp;
    gc_Player.m_bySkill[8] = c.skill8;
    gc_Player.AddExp(c.n);
    EXPECT_EQ(n.m_nExp, c.after);
    EXPECT_EQ(horse.nExp, c.horseAfter);
  }
}

TEST_F(PlayerLevelTest, ALevelTeachesItsMagicOnlyIntoAMagicSlot) {
  writers::IniText magic;
  magic.Section("Init").Key("Name", "Bolt");
  magic.Section("Level1").Key("ManaCost", 5);
  Write("ini/Magic/bolt.ini", magic.Text());
  writers::PlayerLevel good, bad;
  good.level = 7;
  good.newMagic = "bolt.ini";
  good.newMagicKind = 3;
  bad.level = 8;
  bad.newMagic = "bolt.ini";
  bad.newMagicKind = 15;
  Write("ini/level/level-hard.ini", writers::PlayerLevelIni({good, bad}));
  gc_Player.SetLevel(7);
  EXPECT_STREQ(gc_Player.m_MagicList.Get(3)->IniFile, "bolt.ini");
  EXPECT_EQ(Hero0().m_sLevel, 7);
  gc_Player.m_MagicList.Clear();
  gc_Player.SetLevel(8);
  EXPECT_EQ(gc_Player.m_MagicList.Count(), 0);
  EXPECT_TRUE(LogHas("NewMagicKind 15"));
  // Missing keys add the defaults.
  TNpc& n = Hero0();
  const int32_t lifeMax = n.m_nLifeMax, defend = n.m_nDefend;
  gc_Player.SetLevel(8);
  EXPECT_EQ(n.m_nLifeMax, lifeMax + 100);
  EXPECT_EQ(n.m_nDefend, defend + 10);
}

TEST_F(PlayerLevelTest, SkillLevelsAddClearAndApply) {
  struct Row {
    const char* name;
    void (*act)();
    int skill;
    int level;
  } rows[] = {
      {"added", [] { gc_Player.AddSkillLevel(2, 3); }, 2, 3},
      {"added up to 5", [] { gc_Player.AddSkillLevel(2, 4); }, 2, 5},
      {"n above 5 is refused", [] { gc_Player.AddSkillLevel(10, 6); }, 10, 0},
      {"skill 11 does not exist", [] { gc_Player.AddSkillLevel(11, 1); }, 2, 5},
      {"cleared", [] { gc_Player.ClearSkills(); }, 2, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.act();
    EXPECT_EQ(gc_Player.m_bySkill[r.skill], r.level);
  }
  // Cleared, the bow keeps the bonus and capacity of its last level of 2 or more.
  EXPECT_EQ(gc_Player.m_sBowBonus, 30);
  EXPECT_EQ(gc_Player.m_sMaxArrowNum, 175);
  EXPECT_EQ(gc_Player.m_sMaxPartners, 2);
}

TEST_F(PlayerLevelTest, SoldierKindsFollowSkillTen) {
  writers::IniText levels;
  levels.Section("Level00").Key("Kind00", "spearman").Key("Kind01", "archer");
  levels.Section("Level02").Key("Kind00", "knight");
  Write("ini/SoldierBuySell/Level.ini", levels.Text());
  struct Row {
    const char* kind;
    int skill10, allowed;
  } rows[] = {
      {"spearman", 0, 1}, {"archer", 0, 1}, {"knight", 1, 0}, {"knight", 2, 1}, {"", 5, 0}, {"dragon", 5, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.kind) + std::to_string(r.skill10));
    gc_Player.m_bySkill[10] = static_cast<uint8_t>(r.skill10);
    EXPECT_EQ(gc_Player.LoadSoldierLevels(r.kind), r.allowed);
  }
  std::remove((Root() + "/ini/SoldierBuySell/Level.ini").c_str());
  EXPECT_EQ(gc_Player.LoadSoldierLevels("spearman"), 0);
  EXPECT_TRUE(LogHas("Open \\ini\\SoldierBuySell\\Level.ini failed!"));
}

TEST_F(PlayerLevelTest, PartnersStandInARowBehindAndTurnWithThePlayer) {
  const auto partner = [](int kind) {
    const int i = gc_NpcSet.FindFree();
    g_Npc[i].Init(static_cast<uint16_t>(i));
    g_Npc[i].m_byKind = static_cast<uint8_t>(kind);
    return i;
  };
  const int a = partner(5), b = partner(1), c = partner(5);
  for (int i : {a, b, c}) ASSERT_EQ(gc_Player.AddPartner(i), 1);
  Hero0().m_byDir = 0;  // facing down: behind is up
  gc_Player.PlacePartners();
  int x = kHeroX, y = kHeroY;
  Map::Step(x, y, 4);
  EXPECT_EQ(std::make_pair(g_Npc[a].m_MapX, g_Npc[a].m_MapY), std::make_pair(x, y));
  Map::Step(x, y, 4);
  EXPECT_EQ(std::make_pair(g_Npc[c].m_MapX, g_Npc[c].m_MapY), std::make_pair(x, y));
  EXPECT_EQ(g_Npc[b].m_MapX, 0);  // only partners of Kind 5 follow
  gc_Player.SetDir(6);
  EXPECT_EQ(g_Npc[a].m_byDir, 6);
  EXPECT_EQ(g_Npc[c].m_byDir, 6);
  EXPECT_EQ(g_Npc[b].m_byDir, 0);
}

}  // namespace
