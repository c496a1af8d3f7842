// The commands of the player's numbers, skills, money, goods and magic, run as script files over
// a loaded player on the empty map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/messagelist.h"
#include "tests/game/script/player_script_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/level_writer.h"
#include "tools/writers/magic_writer.h"
#include "world/map/map.h"

namespace {

class NumberCommandTest : public PlayerScriptTest {
 protected:
  void SetUp() override {
    PlayerScriptTest::SetUp();
    // Message texts 0 to 10: text 2 "got ", text 10 "coins", the rest their number.
    writers::IniText texts;
    auto& m = texts.Section("Message").Key("MessageNumber", 11);
    for (int i = 0; i < 11; ++i) {
      char key[16];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      m.Key(key, i == 2 ? "got " : i == 10 ? "coins" : testing_support::Cat("t", std::to_string(i)));
    }
    Write("ini/Message/Message.ini", texts.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
    LoadPlayer();
    ClearShown();
    gc_MsgQueue.Flush();
  }
  void TearDown() override {
    gc_MessageList.Free();
    PlayerScriptTest::TearDown();
  }
  // The goods lying on the map, by their Attack (a money item's amount).
  static std::vector<int32_t> LyingGoods() {
    std::vector<int32_t> v;
    for (int slot = 1; slot < Map::kGoodsSlots; ++slot)
      if (const TGoodsItem* item = Map.GetGoods().Item(slot); item && !item->IsEmpty()) v.push_back(item->Attack);
    return v;
  }
  static bool Posted(uint32_t message) {
    TMessage m;
    bool seen = false;
    while (gc_MsgQueue.Pop(&m)) seen |= m.message == message;
    return seen;
  }
};

TEST_F(NumberCommandTest, MoneyAboveTheCapIsDroppedAndTheLineShowsWhatWasKept) {
  AddGoods(13, 13, "gold");
  struct Case {
    const char* statement;
    int32_t before;
    int skill7;
    int32_t after;
    const char* line;
    std::vector<int32_t> dropped;
  } cases[] = {
      {"AddMoney(30);", 4990, 0, 5000, "got 10 coins", {20}},
      {"AddMoney(20);", 49990, 1, 50000, "got 10 coins", {10}},
      {"AddMoney(10);", 4990, 0, 5000, "got 10 coins", {}},
      {"AddMoney(-50);", 30, 0, 0, "got -50 coins", {}},
      {"AddRandMoney(57, 57);", 0, 0, 51, "got 51 coins", {}},
      {"AddRandMoney(60, 60);", 0, 0, 61, "got 61 coins", {}},
      {"AddRandMoney(5, 5);", 0, 0, 1, "got 1 coins", {}},
      {"ClearMoney;", 700, 0, 0, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    gc_Player.m_nMoney = c.before;
    gc_Player.m_bySkill[7] = static_cast<uint8_t>(c.skill7);
    ClearShown();
    RunScript(c.statement);
    EXPECT_EQ(gc_Player.m_nMoney, c.after);
    EXPECT_EQ(Shown(), c.line ? c.line : "");  // the message line
    EXPECT_EQ(LyingGoods(), c.dropped);
    Map.GetGoods().Clear();
    Map.ClearGoods();
  }
}

TEST_F(NumberCommandTest, RandomMoneyEndsInOneWithinItsRange) {
  for (int i = 0; i < 20; ++i) {
    gc_Player.m_nMoney = 0;
    RunScript("AddRandMoney(100, 200);");
    EXPECT_EQ(gc_Player.m_nMoney % 10, 1);
    EXPECT_GE(gc_Player.m_nMoney, 101);
    EXPECT_LE(gc_Player.m_nMoney, 191);
  }
}

TEST_F(NumberCommandTest, LifeThewAndManaFillUpAndAreCutAtTheirMaximum) {
  TNpc& h = Hero0();
  h.m_nLife = h.m_nThew = h.m_nMana = 1;
  RunScript("AddLife(50); AddThew(500); AddMana(-1);");
  EXPECT_EQ(h.m_nLife, 51);
  EXPECT_EQ(h.m_nThew, h.m_nThewMax);
  EXPECT_EQ(h.m_nMana, 0);
  struct Case {
    const char* statement;
    int32_t TNpcData::*value;
    int32_t TNpcData::*max;
  } cases[] = {{"FullLife;", &TNpcData::m_nLife, &TNpcData::m_nLifeMax},
               {"FullThew;", &TNpcData::m_nThew, &TNpcData::m_nThewMax},
               {"FullMana;", &TNpcData::m_nMana, &TNpcData::m_nManaMax}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    h.*c.value = 3;
    gc_MsgQueue.Flush();
    RunScript(c.statement);
    EXPECT_EQ(h.*c.value, h.*c.max);
    EXPECT_TRUE(Posted(1002));
  }
}

TEST_F(NumberCommandTest, SkillPointsAndSkills) {
  gc_Player.m_sSkills = 4;
  RunScript("AddSkillsPoint(3);");
  EXPECT_EQ(gc_Player.m_sSkills, 7);
  RunScript("AddSkillsPoint(-10);");
  EXPECT_EQ(gc_Player.m_sSkills, -3);  // lowered; the play state's guard keeps it at 0 or more
  gc_Player.m_sSkills = 32000;
  RunScript("AddSkillsPoint(1000);");
  EXPECT_EQ(gc_Player.m_sSkills, 32767);  // the 16-bit count stays at its end, never wraps

  RunScript("SetSkillsLevel(2, 3);");
  EXPECT_EQ(gc_Player.m_bySkill[2], 3);
  EXPECT_EQ(gc_Player.m_sBowBonus, 15);
  EXPECT_EQ(gc_Player.m_sMaxArrowNum, 125);
  RunScript("SetLevelFile(\"level-easy.ini\");");
  EXPECT_STREQ(gc_Player.m_szLevelIni, "level-easy.ini");
}

TEST_F(NumberCommandTest, SaveGoodsThenLoadGoodsRoundTripsTheBag) {
  AddGoods(1, 1, "sword");
  AddGoods(9, 9, "potion");
  TGoodsList& bag = gc_Player.m_Goods;
  const int a = bag.Add(1, 0, 0), b = bag.Add(9, 0, 0), c = bag.Add(9, 0, 0);
  ASSERT_TRUE(a && b && c);
  bag.Item(b)->Attack = 77;
  bag.Remove(a);  // a hole before the others
  RunScript("SaveGoods(\"bag.itm\");");
  ASSERT_TRUE(Exists("Save/Game/bag.itm"));
  const std::vector<uint8_t> saved = [&] {
    std::vector<uint8_t> v;
    for (int s = 1; s < TPlayer::kBagSlots; ++s) v.push_back(bag.Item(s)->IsEmpty() ? 0 : 1);
    return v;
  }();
  bag.Clear();
  ASSERT_TRUE(bag.Item(b)->IsEmpty());
  RunScript("LoadGoods(\"bag.itm\");");
  for (int s = 1; s < TPlayer::kBagSlots; ++s) EXPECT_EQ(bag.Item(s)->IsEmpty() ? 0 : 1, saved[size_t(s - 1)]) << s;
  EXPECT_EQ(bag.Item(b)->Attack, 77);
  EXPECT_EQ(gc_Player.CountGoods(9), 2);
  EXPECT_EQ(gc_Player.CountGoods(1), 0);

  // Names that leave the working directory are refused: nothing written, the bag kept.
  for (const char* s : {"SaveGoods(\"..\\bag.itm\");", "SaveGoods(\"\\Ini\\bag.itm\");",
                        "LoadGoods(\"..\\..\\Save\\Game\\bag.itm\");"}) {
    SCOPED_TRACE(s);
    ClearDebugLog();
    bag.Item(b)->Attack = 5;
    RunScript(s);
    EXPECT_TRUE(LogHas("file name refused"));
    EXPECT_EQ(bag.Item(b)->Attack, 5);
  }
  EXPECT_FALSE(Exists("Save/bag.itm"));
  EXPECT_FALSE(Exists("Ini/bag.itm"));
}

// LoadGoods changes the bag for another: what the old bag's worn goods (the armour, the drawn
// weapon) and the charms the goods screen carries gave the record goes with them, and the new
// bag's armour and drawn weapon count at once. Put off again, everything is back where it began.
TEST_F(NumberCommandTest, LoadGoodsTradesTheBonusesOfTheWornAndCarriedGoods) {
  const auto def = [](const char* key, long value) { return writers::GoodsDefinition{}.Key(key, value); };
  AddGoods(2, 2, "spear", def("Attack", 20).Key("FretPercent", 100));
  AddGoods(4, 4, "mail", def("Defend", 10).Key("FretPercent", 100));
  AddGoods(5, 5, "cap", def("Defend", 4).Key("FretPercent", 100));
  AddGoods(16, 16, "charm", def("Evade", 3));
  TNpc& h = Hero0();
  const int32_t attack = h.m_nAttack, defend = h.m_nDefend;
  const int16_t evade = h.m_sEvade;
  TGoodsList& bag = gc_Player.m_Goods;
  const auto wear = [&](int id, int slot) {
    gc_Player.MoveGoods(bag.Add(id, 0, 0), TPlayer::kHeldSlot);
    ASSERT_EQ(gc_Player.EquipGoods(TPlayer::kHeldSlot, slot), 1);
  };
  // Worn: the cap and the drawn spear, saved as the script would.
  wear(5, 95);
  wear(2, 92);
  ASSERT_EQ(gc_Player.ChangeWeapon(2, 1), 1);
  ASSERT_EQ(h.m_nAttack, attack + 20);
  RunScript("SaveGoods(\"cap.itm\");");
  // Another bag: the mail and a charm in the bag.
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> mail(99);
  writers::GoodsRecord m = Item(94);
  m.defend = 10;
  mail[93] = {4, m};
  mail[2] = {16, Item(3)};
  Write("Save/Game/mail.itm", writers::GoodsStream(mail));
  // A charm the goods screen carries counts.
  ASSERT_EQ(gc_GuiGoods.PutItem(bag.Add(16, 0, 0)), 1);
  ASSERT_EQ(h.m_sEvade, evade + 3);

  RunScript("LoadGoods(\"mail.itm\");");
  EXPECT_EQ(h.m_nDefend, defend + 10) << "the mail, not the cap";
  EXPECT_EQ(h.m_nAttack, attack) << "no spear";
  EXPECT_EQ(h.m_sEvade, evade) << "no charm carried";
  RunScript("LoadGoods(\"cap.itm\");");
  EXPECT_EQ(h.m_nDefend, defend + 4);
  EXPECT_EQ(h.m_nAttack, attack + 20);
  EXPECT_EQ(h.m_sEvade, evade);
  ASSERT_EQ(gc_Player.UnequipGoods(95, TPlayer::kHeldSlot), 1);
  ASSERT_EQ(gc_Player.ChangeWeapon(2, 0), 1);
  EXPECT_EQ(h.m_nDefend, defend);
  EXPECT_EQ(h.m_nAttack, attack);
}

TEST_F(NumberCommandTest, MagicByName) {
  for (const char* f : {"fire.ini", "ice.ini"}) {
    Write(std::string("ini/magic/") + f, writers::FlightIni(writers::FlightDef().Key("MoveKind", 2)));
    writers::MagicInfo m;
    m.name = std::string("N-") + f;
    for (int l = 1; l <= 14; ++l) m.levels.push_back({l, 10L * l, l + 1L, 20L + l});
    Write(std::string("ini/Magic/") + f, writers::MagicInfoIni(m));
  }
  Write("ini/up.ini", ReadBack("ini/Magic/fire.ini"));
  TMagicList& list = gc_Player.m_MagicList;
  RunScript("AddMagic(3, \"fire.ini\"); AddMagic(5, \"ice.ini\");");
  EXPECT_EQ(list.FindByName("fire.ini"), 3);
  EXPECT_EQ(list.FindByName("ice.ini"), 5);
  RunScript("SetMagicLevel(\"fire.ini\", 4); SetMagicLevel(\"ice.ini\");");
  EXPECT_EQ(list.Get(3)->Level, 4);
  EXPECT_EQ(list.Get(5)->Level, 1);
  RunScript("DelMagic(\"fire.ini\");");
  EXPECT_EQ(list.FindByName("fire.ini"), 0);

  // A name that climbs out of the magic directory is refused and takes no slot.
  ClearDebugLog();
  RunScript("AddMagic(7, \"..\\up.ini\");");
  EXPECT_TRUE(LogHas("file name refused"));
  EXPECT_EQ(list.Get(7)->IniFile[0], 0);
  EXPECT_EQ(list.Count(), 1);

  gc_Player.m_nMagicSelect = 5;
  gc_Player.m_byMagicLink[1] = 5;
  RunScript("ClearMagic;");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(gc_Player.m_nMagicSelect, -1);
  EXPECT_EQ(gc_Player.m_byMagicLink[1], 0);
}

}  // namespace

namespace {

TEST_F(NumberCommandTest, StatAddersRaiseTheRecordsNumbers) {
  TNpc& h = Hero0();
  const int32_t lifeMax = h.m_nLifeMax, thewMax = h.m_nThewMax, manaMax = h.m_nManaMax;
  const int32_t attack = h.m_nAttack, attack0 = h.m_Attack[0].nAttack, defend = h.m_nDefend;
  const int evade = h.m_sEvade;
  RunScript("AddLifeMax(10); AddThewMax(-20); AddManaMax(30); AddAttack(5); AddDefend(7); AddEvade(-3);");
  EXPECT_EQ(h.m_nLifeMax, lifeMax + 10);
  EXPECT_EQ(h.m_nThewMax, thewMax - 20);
  EXPECT_EQ(h.m_nManaMax, manaMax + 30);
  EXPECT_EQ(h.m_nAttack, attack + 5);
  EXPECT_EQ(h.m_Attack[0].nAttack, attack0 + 5);
  EXPECT_EQ(h.m_nDefend, defend + 7);
  EXPECT_EQ(h.m_sEvade, evade - 3);
}

// The numbers a script adds stay within their fields as AddSkillsPoint's and AddNpcLife's do: a
// sum beyond the field's range stays at its end (and Life, Thew and Mana at their maximum).
TEST_F(NumberCommandTest, StatAddersHoldTheirSumsWithinTheField) {
  TNpc& h = Hero0();
  const int32_t lifeMax = h.m_nLifeMax, thewMax = h.m_nThewMax, manaMax = h.m_nManaMax;
  struct Row {
    const char* statement;
    int32_t TNpcData::*value;
    int32_t before, after;
  } rows[] = {
      {"AddLife(2147483647);", &TNpcData::m_nLife, 100, lifeMax},
      {"AddLife(-2147483647);", &TNpcData::m_nLife, -10, 0},  // Life taken away stops at 0
      {"AddThew(2147483647);", &TNpcData::m_nThew, 100, thewMax},
      {"AddMana(2147483647);", &TNpcData::m_nMana, 50, manaMax},
      {"AddLifeMax(2147483647);", &TNpcData::m_nLifeMax, lifeMax, INT32_MAX},
      {"AddThewMax(2147483647);", &TNpcData::m_nThewMax, thewMax, INT32_MAX},
      {"AddManaMax(-2147483647);", &TNpcData::m_nManaMax, -5, INT32_MIN},
      {"AddAttack(2147483647);", &TNpcData::m_nAttack, 40, INT32_MAX},
      {"AddDefend(2147483647);", &TNpcData::m_nDefend, 10, INT32_MAX},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.statement);
    h.m_nLifeMax = lifeMax, h.m_nThewMax = thewMax, h.m_nManaMax = manaMax;
    h.*r.value = r.before;
    RunScript(r.statement);
    EXPECT_EQ(h.*r.value, r.after);
  }
  EXPECT_EQ(h.m_Attack[0].nAttack, INT32_MAX) << "the first slot's attack with it";
  h.m_sEvade = 32000;
  RunScript("AddEvade(1000);");
  EXPECT_EQ(h.m_sEvade, 32767);
  h.m_sEvade = -32000;
  RunScript("AddEvade(-1000);");
  EXPECT_EQ(h.m_sEvade, -32768);
}

TEST_F(NumberCommandTest, Goods407IsALevelOfHealingAndOtherGoodsComeAndGo) {
  for (auto [from, to] : {std::pair{0, 1}, std::pair{4, 5}, std::pair{5, 5}}) {
    SCOPED_TRACE(from);
    gc_Player.m_bySkill[9] = static_cast<uint8_t>(from);
    RunScript("AddGoods(407);");
    EXPECT_EQ(gc_Player.m_bySkill[9], to);
    for (int s = 1; s < TPlayer::kBagSlots; ++s) EXPECT_TRUE(gc_Player.m_Goods.Item(s)->IsEmpty()) << s;
  }

  AddGoods(1, 1, "sword");
  AddGoods(9, 9, "potion");
  AddGoods(12, 12, "token");
  RunScript("AddGoods(9); AddGoods(1); AddGoods(12); AddGoods(12);");
  EXPECT_FALSE(gc_Player.m_Goods.Item(TPlayer::kQuickFirst)->IsEmpty());  // the potion on key 1
  EXPECT_EQ(gc_Player.CountGoods(9), 1);
  EXPECT_EQ(gc_Player.CountGoods(1), 1);
  EXPECT_EQ(gc_Player.CountGoods(12), 2);
  RunScript("DelGoods(12);");  // forced: a token goes too
  EXPECT_EQ(gc_Player.CountGoods(12), 0);
  RunScript("ThrowGoods(1);");
  EXPECT_EQ(gc_Player.CountGoods(1), 0);
  EXPECT_EQ(LyingGoods().size(), 1u);  // the sword lies beside the player
  RunScript("ClearGoods;");
  EXPECT_EQ(gc_Player.CountGoods(9), 0);
}

// A charm thrown away by the script command leaves the goods screen's box and takes its bonus
// with it, so that picking it up again and again counts it once.
TEST_F(NumberCommandTest, AThrownCharmTakesItsBonusAlongAndCountsOnceWhenPickedUp) {
  writers::GoodsDefinition charm;
  charm.Key("Evade", 3);
  AddGoods(2, 16, "charm", charm);
  const int16_t evade = Hero0().m_sEvade;
  RunScript("AddGoods(2);");
  const int slot = gc_Player.m_Goods.FindById(2);
  ASSERT_GT(slot, 0);
  ASSERT_TRUE(Holds(GoodsBox(0), slot));
  ASSERT_EQ(Hero0().m_sEvade, evade + 3);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    RunScript("ThrowGoods(2);");
    EXPECT_EQ(gc_Player.CountGoods(2), 0);
    EXPECT_FALSE(Holds(GoodsBox(0), slot));
    EXPECT_EQ(Hero0().m_sEvade, evade);
    int lying = 0;
    for (int s = 1; s < Map::kGoodsSlots; ++s)
      if (!Map.GetGoods().Item(s)->IsEmpty()) lying = s;
    ASSERT_GT(lying, 0);
    ASSERT_EQ(gc_Player.PickUpMapGoods(lying), 1);
    EXPECT_EQ(Hero0().m_sEvade, evade + 3);
  }
}

TEST_F(NumberCommandTest, GetGoodsNumAndGetMoneyNumReadThePlayer) {
  AddGoods(12, 12, "token");
  RunScript("AddGoods(12); AddGoods(12); GetGoodsNum(12);");
  EXPECT_EQ(Var("GoodsNum"), 2);
  RunScript("GetGoodsNum(21);");
  EXPECT_EQ(Var("GoodsNum"), 0);
  gc_Player.m_nMoney = 750;
  RunScript("GetMoneyNum;");
  EXPECT_EQ(Var("MoneyNum"), 750);
}

TEST_F(NumberCommandTest, LevelsAndSkillLevels) {
  std::vector<writers::PlayerLevel> table;
  for (int l = 1; l <= 3; ++l) {
    writers::PlayerLevel row;
    row.level = l;
    row.levelUpExp = 100L * l;
    row.lifeMax = 10L * l;
    table.push_back(row);
  }
  Write("ini/level/level-hard.ini", writers::PlayerLevelIni(table, 3));
  RunScript("SetPlayerLevel(3);");
  EXPECT_EQ(Hero0().m_sLevel, 3);
  RunScript("SetPlayerLevel;");
  EXPECT_EQ(Hero0().m_sLevel, 1);
  // SetNpcLevel gives the player's own character to the player: its level from the player's table
  // (no level-npc.ini here, which a character's level would need), 1 without a level.
  ASSERT_EQ(Hero0().m_byKind, 3);
  const std::string hero = Hero0().m_szName;
  const int32_t lifeMax = Hero0().m_nLifeMax;
  RunScript("SetNpcLevel(\"" + hero + "\", 2);");
  EXPECT_EQ(Hero0().m_sLevel, 2);
  EXPECT_EQ(Hero0().m_nLifeMax, lifeMax + 20);
  RunScript("SetNpcLevel(\"" + hero + "\");");
  EXPECT_EQ(Hero0().m_sLevel, 1);

  gc_Player.m_bySkill[2] = 1;
  gc_Player.m_bySkill[4] = 4;
  RunScript("AddSkillsLevel(2, 2); AddSkillsLevel(4, 3);");
  EXPECT_EQ(gc_Player.m_bySkill[2], 3);
  EXPECT_EQ(gc_Player.m_sBowBonus, 15);
  EXPECT_EQ(gc_Player.m_bySkill[4], 5);  // at most 5
  RunScript("ClearSkills;");
  for (int s = 0; s < TPlayer::kSkills; ++s) EXPECT_EQ(gc_Player.m_bySkill[s], 0) << s;
}

}  // namespace
