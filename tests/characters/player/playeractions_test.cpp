// What the player does beside its input: recovering over time, gradual healing, spending Thew
// and Mana, the selected magic, the partners' slots and the skills.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "tests/characters/player/player_root.h"

namespace {

class PlayerActionsTest : public PlayerRootTest {
 protected:
  void SetUp() override {
    PlayerRootTest::SetUp();
    LoadPlayer();
    ASSERT_NE(gc_Player.Npc(), nullptr);
  }
  static int Posted(uint32_t code) {
    int n = 0;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) n += m.message == code;
    return n;
  }
};

TEST_F(PlayerActionsTest, RecoveryEachSecondByLevel) {
  struct Row {
    const char* name;
    int level, duel, action;
    int32_t thew, mana;  // gained in each second
  } rows[] = {
      {"level 12 regains 5 Thew a second", 12, 0, 0, 5, 0},
      // The duel's frame never calls Recover, so a game never takes this path; the row keeps
      // the rule as Recover has it.
      {"in a duel it is Mana", 12, 1, 0, 0, 5},
      {"level 4 regains 3", 4, 0, 2, 3, 0},
      {"attacking regains nothing", 12, 0, 5, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FreshPlayer();
    LoadPlayer();
    TNpc& n = Hero0();
    n.m_sLevel = static_cast<int16_t>(r.level);
    n.m_byActState = static_cast<uint8_t>(r.action);
    n.m_nThew = 10;
    n.m_nMana = 10;
    g_dwDuelMode = static_cast<uint32_t>(r.duel);
    gc_MsgQueue.Flush();
    gc_Player.Recover();  // a new timer is due at once
    EXPECT_EQ(std::make_pair(n.m_nThew, n.m_nMana), std::make_pair(10 + r.thew, 10 + r.mana));
    EXPECT_EQ(Posted(1002), r.thew + r.mana ? 1 : 0);
    Wait(999);
    gc_Player.Recover();
    EXPECT_EQ(n.m_nThew, 10 + r.thew);
    Wait(1);
    gc_Player.Recover();
    EXPECT_EQ(std::make_pair(n.m_nThew, n.m_nMana), std::make_pair(10 + 2 * r.thew, 10 + 2 * r.mana));
  }
  // A dead character recovers nothing.
  Hero0().m_byActState = 12;
  Wait(1000);
  const int32_t thew = Hero0().m_nThew;
  gc_Player.Recover();
  EXPECT_EQ(Hero0().m_nThew, thew);
}

TEST_F(PlayerActionsTest, HealingComesBackInSteps) {
  TNpc& n = Hero0();
  n.m_nLife = 50;
  gc_Player.AddBlood(400);  // cut to what fills Life
  EXPECT_EQ(gc_Player.m_nAddBlood, 150);
  EXPECT_EQ(gc_Player.m_sAddBloodStep, 2);  // 150 / 100 = 1, but at least 2
  gc_Player.Recover();
  EXPECT_EQ(n.m_nLife, 50);  // not 20 ms yet
  Wait(21);
  gc_Player.Recover();
  EXPECT_EQ(n.m_nLife, 52);
  EXPECT_EQ(gc_Player.m_nAddBlood, 148);
  // Skill 9 makes the step bigger; at level 5 the life comes at once.
  n.m_nLife = 0;
  n.m_nLifeMax = 1000;
  gc_Player.m_nAddBlood = 0;
  gc_Player.m_bySkill[9] = 4;
  gc_Player.AddBlood(800);
  EXPECT_EQ(gc_Player.m_sAddBloodStep, 8 + 8 * 4 / 5);
  n.m_nLife = 100;
  gc_Player.m_nAddBlood = 0;
  gc_Player.m_bySkill[9] = 5;
  gc_Player.AddBlood(300);
  EXPECT_EQ(n.m_nLife, 400);
  EXPECT_EQ(gc_Player.m_nAddBlood, 300);
  // The last step stops at LifeMax.
  n.m_nLife = 995;
  gc_Player.m_nAddBlood = 20;
  gc_Player.m_sAddBloodStep = 10;
  Wait(21);
  gc_Player.Recover();
  EXPECT_EQ(n.m_nLife, 1000);
  EXPECT_EQ(gc_Player.m_nAddBlood, 0);
}

TEST_F(PlayerActionsTest, SpendingThewAndMana) {
  struct Row {
    const char* name;
    int mana;  // 0: Thew
    int32_t have, amount;
    void (*setup)();
    int result;
    int32_t left;
    const char* message;
  } rows[] = {
      {"Thew spent", 0, 30, 20, [] {}, 1, 10, nullptr},
      {"too little Thew", 0, 10, 20, [] {}, 0, 10, "seven"},
      {"Thew spent to nothing", 0, 20, 20, [] {}, 1, 0, nullptr},
      {"Thew free of cost", 0, 10, 20, [] { gc_Player.m_bCanExpendThew = 0; }, 1, 10, nullptr},
      {"riding costs no Thew", 0, 10, 20, [] { gc_Player.m_sPlayerState = 1; }, 1, 10, nullptr},
      {"a script costs nothing", 0, 10, 20, [] { gc_ScriptRunner.SetState(1); }, 1, 10, nullptr},
      {"Mana spent", 1, 30, 20, [] {}, 1, 10, nullptr},
      {"too little Mana", 1, 10, 20, [] {}, 0, 10, "eight"},
      {"Mana in a script", 1, 10, 20, [] { gc_ScriptRunner.SetState(1); }, 1, 10, nullptr},
  };
  writers::IniText texts;
  auto& m = texts.Section("Message").Key("MessageNumber", 9);
  for (int i = 0; i < 9; ++i) m.Key("Message000" + std::to_string(i + 1), i == 7 ? "seven" : i == 8 ? "eight" : "-");
  Write("ini/Message/Message.ini", texts.Text());
  ASSERT_EQ(gc_MessageList.Load(), 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    gc_ScriptRunner.SetState(0);
    gc_Player.m_bCanExpendThew = 1;
    gc_Player.m_sPlayerState = 0;
    ClearShown();
    r.setup();
    int32_t& value = r.mana ? Hero0().m_nMana : Hero0().m_nThew;
    value = r.have;
    EXPECT_EQ(r.mana ? gc_Player.UseMana(r.amount) : gc_Player.UseThew(r.amount), r.result);
    EXPECT_EQ(value, r.left);
    EXPECT_EQ(Shown(), r.message ? r.message : "");
  }
  gc_ScriptRunner.SetState(0);
  gc_MessageList.Free();
}

TEST_F(PlayerActionsTest, TheSelectedMagicCastsAndFlies) {
  // The hero's body with the four magic variants.
  std::vector<Section> res = {{"Stand"}};
  for (const char* v : {"Magic", "Magic1", "Magic2", "Magic3"})
    res.push_back({v, std::string(v) + ".mpc", "", "", std::string(v) + ".wav"});
  WriteRes("heroS00.ini", res);
  FreshPlayer();
  // The magic's file is its flight too: one object toward the aim point.
  writers::IniText magic;
  magic.Section("Init").Key("Name", "Bolt").Key("Action", 9).Key("MoveKind", 2).Key("MouseDir", 1);
  magic.Section("Level1").Key("ManaCost", 25).Key("Effect", 12).Key("LifeFrame", 6);
  Write("ini/Magic/bolt.ini", magic.Text());
  Write("Save/Game/magic.ini", writers::Lzpk(writers::MagicListIni({{5, "bolt.ini", 1}})));
  LoadPlayer(writers::NpcKeys().Key("EquipAttack", 1));
  TNpc& n = Hero0();
  EXPECT_EQ(gc_Player.m_nMagicSelect, 0);
  EXPECT_STREQ(gc_Player.m_szMagicRes[4], "Magic1.mpc");

  gc_Player.SelectMagic(5, 1);
  EXPECT_EQ(gc_Player.m_byMagicLink[0], 5);                              // the sword remembers it
  EXPECT_STREQ(n.Res().GetPicture(NpcRes::kMagic).image, "Magic1.mpc");  // variant 5 % 4
  EXPECT_STREQ(n.Res().GetSound(NpcRes::kMagic).sound, "Magic1.wav");
  gc_Player.SelectMagic(3, 1);
  EXPECT_STREQ(n.Res().GetPicture(NpcRes::kMagic).image, "Magic3.mpc");
  gc_Player.SelectMagic(5, 1);

  // A right click orders the cast with the magic's Action; the cast spends its Mana and flies.
  gc_Player.OnEvent(TMessage{0, 25, 300, 200, 0});
  EXPECT_EQ(n.m_Order.nOrder, 9);
  EXPECT_EQ(n.m_Order.wParam, 9);
  n.m_nMana = 30;
  EXPECT_EQ(gc_Player.CanCastSelected(), 1);
  EXPECT_EQ(n.m_nMana, 5);
  EXPECT_EQ(gc_Player.CanCastSelected(), 0);
  EXPECT_EQ(gc_Player.LaunchSelectedMagic(), 1);
  EXPECT_EQ(Flying(), (std::vector<std::string>{"bolt.ini 1 " + std::to_string(gc_Player.m_sIndex)}));
  EXPECT_EQ(gc_FlySet.Obj(1).DesX, 300 + Map.GetCameraX());  // toward the point clicked
  EXPECT_EQ(gc_Player.GetMagicAttack(), 40 + 12);
  EXPECT_EQ(gc_Player.GetSelectedLifeFrame(), 6);
  n.m_byActState = 26;
  EXPECT_EQ(gc_Player.GetMagicAttack(), 0);
  // An empty slot casts nothing.
  gc_Player.SelectMagic(2, 1);
  EXPECT_EQ(gc_Player.CanCastSelected(), 0);
  EXPECT_EQ(gc_Player.LaunchSelectedMagic(), 0);
}

TEST_F(PlayerActionsTest, PartnerSlotsFollowTheLimit) {
  const auto partner = [](uint16_t special = 0) {
    const int i = gc_NpcSet.FindFree();
    g_Npc[i].Init(static_cast<uint16_t>(i));
    g_Npc[i].m_byKind = 5;
    g_Npc[i].m_byWalkSpeed = 1;
    g_Npc[i].m_wSpecialKind = special;
    return i;
  };
  Hero0().m_byWalkSpeed = 4;
  const int a = partner(), b = partner(kSpecialNever), c = partner();
  int d = partner();
  EXPECT_EQ(gc_Player.AddPartner(a), 1);
  EXPECT_EQ(g_Npc[a].m_byWalkSpeed, 4);  // walks with the hero
  EXPECT_EQ(gc_Player.AddPartner(b), 1);
  EXPECT_EQ(gc_Player.AddPartner(c), 1);  // a third, with the limit 2, into a free slot
  EXPECT_EQ(gc_Player.AddPartner(d), 0);  // a fourth is refused
  EXPECT_EQ(g_Npc[d].m_byKind, 1);
  EXPECT_EQ(gc_Player.AddPartner(a), 1);  // already there
  EXPECT_EQ(gc_Player.CountPartners(), 3);
  gc_Player.DelPartner(a);
  EXPECT_EQ(g_Npc[a].m_byWalkSpeed, 1);
  EXPECT_EQ(gc_Player.FindPartnerSlot(a), -1);
  // Full slots: the replacement skips one that is never replaced.
  gc_Player.m_sMaxPartners = 4;
  gc_Player.AddPartner(a);
  const int e = partner();
  EXPECT_EQ(gc_Player.AddPartner(d = partner()), 1);
  EXPECT_EQ(gc_Player.AddPartner(e), 1);
  EXPECT_NE(gc_Player.FindPartnerSlot(b), -1);
  gc_Player.ClearPartners();
  EXPECT_EQ(gc_Player.CountPartners(), 0);
  EXPECT_EQ(g_Npc[b].m_byWalkSpeed, 1);
}

TEST_F(PlayerActionsTest, SkillsSetTheirValues) {
  struct Row {
    int skill, level;
    int16_t TPlayer::*member;
    int16_t want;
  } rows[] = {
      {0, 3, &TPlayer::m_sSwordBonus, 15},  {1, 5, &TPlayer::m_sSpearBonus, 30},
      {2, 3, &TPlayer::m_sBowBonus, 15},    {2, 3, &TPlayer::m_sMaxArrowNum, 125},
      {2, 1, &TPlayer::m_sBowBonus, 15},    {2, 1, &TPlayer::m_sMaxArrowNum, 125},
      {10, 1, &TPlayer::m_sMaxPartners, 3}, {10, 5, &TPlayer::m_sMaxPartners, 4},
      {6, 4, &TPlayer::m_sDefendBonus, 2},  {2, 6, &TPlayer::m_sBowBonus, 15},  // above 5: nothing
  };
  Hero0().m_nDefend = 10;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.skill * 10 + r.level);
    gc_Player.SetSkill(r.skill, r.level);
    EXPECT_EQ(gc_Player.*r.member, r.want);
  }
  EXPECT_EQ(gc_Player.m_bySkill[2], 1);
  // The guard: a raise of several points gives one.
  gc_Player.m_sSkills = 4;
  gc_Player.RaiseSkills(3);
  EXPECT_EQ(gc_Player.m_sSkills, 5);
  gc_Player.m_sSkills = 9;
  gc_Player.GuardSkills();
  EXPECT_EQ(gc_Player.m_sSkills, 5);
}

}  // namespace
