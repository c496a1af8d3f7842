// The player's equipment: weapons counting only in their mode, armour and its warning icons,
// wear and breaking, arrows merging or changing places, and what combat reads of the weapon.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "tests/characters/player/player_root.h"

namespace {

class PlayerEquipTest : public PlayerRootTest {
 protected:
  static constexpr int kUntouched = 9;  // no warning level: an icon nobody set or cleared

  void SetUp() override {
    PlayerRootTest::SetUp();
    writers::IniText texts;
    texts.Section("Message").Key("MessageNumber", 1).Key("Message0001", " broke");
    Write("ini/Message/Message.ini", texts.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
    LoadPlayer(writers::NpcKeys().Key("DefImgFile", "hero.ini"));
    ASSERT_NE(gc_Player.Npc(), nullptr);
    std::strcpy(gc_Player.m_szDefAttackFile, "fists.ini");
    gc_MsgQueue.Flush();
    MarkIcons();
  }
  void TearDown() override {
    gc_MessageList.Free();
    PlayerRootTest::TearDown();
  }

  static TGoodsItem& At(int slot) { return *gc_Player.m_Goods.Item(slot); }
  // The six warning icons marked untouched, and their levels.
  static void MarkIcons() {
    for (GuiWarnIcon::Icon& icon : gc_GuiWarnIcon.m_Icons) icon.level = kUntouched;
  }
  static std::vector<int> Levels() {
    std::vector<int> out;
    for (const GuiWarnIcon::Icon& icon : gc_GuiWarnIcon.m_Icons) out.push_back(icon.level);
    return out;
  }
  // Goods id into slot (empty before).
  static TGoodsItem& Give(int id, int slot) {
    const int s = gc_Player.m_Goods.Add(id, 0, 0);
    if (s != slot) gc_Player.MoveGoods(s, slot);
    return At(slot);
  }
  static std::vector<uint32_t> Posted() {
    std::vector<uint32_t> out;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) out.push_back(m.message);
    return out;
  }
  static writers::GoodsDefinition Def(std::vector<std::pair<std::string, long>> keys) {
    writers::GoodsDefinition d;
    for (auto& [k, v] : keys) d.Key(k, v);
    return d;
  }
};

TEST_F(PlayerEquipTest, AWeaponCountsOnlyInItsMode) {
  writers::GoodsDefinition sword = Def({{"Attack", 30}, {"FretPercent", 100}});
  sword.playerImage = "hero-sword.ini";
  sword.attackFile = "sword-attack.ini";
  AddGoods(1, 1, "sword", sword);
  writers::IniText attack;
  attack.Section("Default").Key("AttackRadius00", 2).Key("AttackFile00", "slash.ini");
  Write("ini/Attack/sword-attack.ini", attack.Text());
  TNpc& n = Hero0();
  const int32_t base = n.m_nAttack, slot0 = n.m_Attack[0].nAttack;

  // With the spear drawn the sword only moves in.
  gc_Player.m_sWeapon = 2;
  Give(1, 98);
  EXPECT_EQ(gc_Player.EquipGoods(98, 92), 0);  // not a spear
  EXPECT_EQ(gc_Player.EquipGoods(98, 91), 1);
  EXPECT_EQ(At(91).Slot, 91);
  EXPECT_TRUE(At(98).IsEmpty());
  EXPECT_EQ(n.m_nAttack, base);
  EXPECT_STREQ(n.m_szNpcIni, "hero.ini");
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{1000, 1002}));

  // Drawn, it adds its attack and changes the look and the attack set.
  EXPECT_EQ(gc_Player.ChangeWeapon(3, 1), 0);  // no bow
  gc_MsgQueue.Flush();
  gc_Player.m_sWeapon = 0;
  EXPECT_EQ(gc_Player.ChangeWeapon(1, 1), 1);
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{1001, 1002}));
  EXPECT_EQ(n.m_nAttack, base + 30);
  EXPECT_EQ(n.m_Attack[0].nAttack, slot0 + 30);
  EXPECT_EQ(gc_Player.GetAttackWithoutWeapon(), slot0);
  EXPECT_EQ(n.m_byAttackType, 1);
  EXPECT_STREQ(n.m_szNpcIni, "hero-sword.ini");
  EXPECT_EQ(gc_Player.m_sPartChanged, 91);
  EXPECT_STREQ(n.m_szAttackSetFile, "sword-attack.ini");
  EXPECT_STREQ(n.m_szFlyIni, "slash.ini");
  EXPECT_EQ(gc_Player.ChangeWeapon(1, 1), 1);  // already drawn: nothing more
  EXPECT_EQ(n.m_nAttack, base + 30);
  EXPECT_EQ(Levels(), std::vector<int>(6, kUntouched));  // a lasting weapon shows no wear

  // Taken off, everything is given back; the mode stays.
  EXPECT_EQ(gc_Player.UnequipGoods(91, 98), 1);
  EXPECT_EQ(n.m_nAttack, base);
  EXPECT_EQ(n.m_byAttackType, 0);
  EXPECT_STREQ(n.m_szNpcIni, "hero.ini");
  EXPECT_EQ(gc_Player.m_sPartChanged, 0);
  EXPECT_STREQ(n.m_szAttackSetFile, "fists.ini");
  EXPECT_EQ(gc_Player.m_sWeapon, 1);
  EXPECT_EQ(gc_Player.UnequipGoods(91, 98), 0);  // 98 is taken
  // Equipped again in its own mode it counts at once; put away it stops counting.
  EXPECT_EQ(gc_Player.EquipGoods(98, 91), 1);
  EXPECT_EQ(n.m_nAttack, base + 30);
  EXPECT_EQ(gc_Player.ChangeWeapon(1, 0), 1);
  EXPECT_EQ(n.m_nAttack, base);
  EXPECT_EQ(gc_Player.m_sWeapon, 0);
  EXPECT_EQ(gc_Player.ChangeWeapon(1, 0), 0);
}

TEST_F(PlayerEquipTest, ABowKeepsTheFirstAttackInTheSecondSlot) {
  AddGoods(3, 3, "bow", Def({{"Attack", 12}}));
  TNpc& n = Hero0();
  n.m_Attack[0].nAttack = 50;
  n.m_Attack[1].nAttack = 7;
  gc_Player.m_sWeapon = 3;
  Give(3, 98);
  ASSERT_EQ(gc_Player.EquipGoods(98, 93), 1);
  EXPECT_EQ(n.m_Attack[1].nAttack, 50);
  EXPECT_EQ(n.m_Attack[0].nAttack, 62);
  EXPECT_EQ(n.m_byAttackType, 4);
}

// The warning icons' levels: up to 15 % of the maximum 3, up to 35 % 2, up to 50 % 1.
TEST_F(PlayerEquipTest, ArmourWearsShowsItsWearAndBreaks) {
  AddGoods(4, 4, "helmet", Def({{"Defend", 6}, {"SolidityMax", 10}, {"Solidity", 5}, {"FretPercent", 1}}));
  AddGoods(5, 5, "mail", Def({{"Defend", 9}, {"SolidityMax", 20}, {"Solidity", 10}, {"FretPercent", 1}}));
  AddGoods(6, 6, "boots", Def({{"Defend", 2}, {"SolidityMax", 5}, {"Solidity", 5}, {"FretPercent", 100}}));
  TNpc& n = Hero0();
  const int32_t defend = n.m_nDefend;
  for (int id : {4, 5, 6}) {
    Give(id, 98);
    ASSERT_EQ(gc_Player.EquipGoods(98, 90 + id), 1);
  }
  EXPECT_EQ(n.m_nDefend, defend + 17);
  EXPECT_EQ(gc_Player.GetDefendWithoutEquip(), defend);
  // Each piece's icon shows its wear; the lasting boots' icon is cleared.
  EXPECT_EQ(Levels(), (std::vector<int>{kUntouched, kUntouched, kUntouched, 1, 1, 0}));

  // A hit of no damage: the wear runs on from piece to piece.
  MarkIcons();
  gc_Player.WearEquipment(2, 0);
  EXPECT_EQ(At(94).Solidity, 4);
  EXPECT_EQ(At(95).Solidity, 8);
  EXPECT_EQ(At(96).Solidity, 5);  // lasting boots never wear
  EXPECT_EQ(Levels(), (std::vector<int>{kUntouched, kUntouched, kUntouched, 1, 1, kUntouched}));
  // A real hit: (100 - FretPercent) / 10 held to 2, plus one, for each piece.
  gc_Player.WearEquipment(2, 40);
  EXPECT_EQ(At(94).Solidity, 1);
  EXPECT_EQ(At(95).Solidity, 5);
  EXPECT_EQ(Levels(), (std::vector<int>{kUntouched, kUntouched, kUntouched, 3, 2, kUntouched}));

  // Worn out, the helmet breaks and takes its defence along; the equipment screen lets go of it.
  gc_Equip.LoadEquipment();
  ASSERT_TRUE(Holds(EquipBox(4), 94));
  At(94).Solidity = 2;
  ClearShown();
  gc_Player.WearEquipment(2, 40);
  EXPECT_TRUE(At(94).IsEmpty());
  EXPECT_EQ(n.m_nDefend, defend + 11);
  EXPECT_EQ(Shown(), "helmet broke");
  EXPECT_FALSE(Holds(EquipBox(4), 94));
  EXPECT_TRUE(Holds(EquipBox(5), 95));
  EXPECT_EQ(Levels(), (std::vector<int>{kUntouched, kUntouched, kUntouched, 0, 3, kUntouched}));
  // The highest skill 4 still wears what wears at all.
  At(95).Solidity = 10;
  gc_Player.m_bySkill[4] = 5;
  gc_Player.WearEquipment(2, 40);
  EXPECT_EQ(At(95).Solidity, 7);
}

TEST_F(PlayerEquipTest, WearDrawsOneChanceForEachPieceThatWears) {
  AddGoods(4, 4, "helmet", Def({{"SolidityMax", 900}, {"Solidity", 900}, {"FretPercent", 100}}));
  AddGoods(5, 5, "mail", Def({{"SolidityMax", 900}, {"Solidity", 900}, {"FretPercent", 50}}));
  AddGoods(6, 6, "boots", Def({{"SolidityMax", 900}, {"Solidity", 900}, {"FretPercent", 30}}));
  for (int id : {4, 5, 6}) {
    Give(id, 98);
    ASSERT_EQ(gc_Player.EquipGoods(98, 90 + id), 1);
  }
  gc_Player.m_bySkill[4] = 2;  // a piece wears when its draw below FretPercent is under 4
  // The same seed drawn by hand: the lasting helmet draws nothing, then mail and boots in
  // order, each worn by 3 (its share of a hit, 2, plus one) when it wears.
  std::srand(11);
  int32_t mail = 900, boots = 900;
  for (int hit = 0; hit < 60; ++hit) {
    if (std::rand() % 50 < 4) mail -= 3;
    if (std::rand() % 30 < 4) boots -= 3;
  }
  std::srand(11);
  for (int hit = 0; hit < 60; ++hit) gc_Player.WearEquipment(2, 10);
  EXPECT_EQ(At(94).Solidity, 900);
  EXPECT_EQ(At(95).Solidity, mail);
  EXPECT_EQ(At(96).Solidity, boots);
  EXPECT_LT(mail, 900);
  EXPECT_LT(boots, 900);
}

TEST_F(PlayerEquipTest, ABrokenWeaponPutsTheWeaponAway) {
  writers::GoodsDefinition spear = Def({{"Attack", 20}, {"SolidityMax", 4}, {"Solidity", 1}, {"FretPercent", 1}});
  spear.playerImage = "hero-spear.ini";
  AddGoods(2, 2, "spear", spear);
  TNpc& n = Hero0();
  const int32_t base = n.m_nAttack;
  Give(2, 92);
  ASSERT_EQ(gc_Player.ChangeWeapon(2, 1), 1);
  EXPECT_STREQ(n.m_szNpcIni, "hero-spear.ini");
  gc_Player.WearEquipment(1, 0);  // the attack that wears it out
  EXPECT_TRUE(At(92).IsEmpty());
  EXPECT_EQ(gc_Player.m_sWeapon, 0);
  EXPECT_EQ(n.m_byAttackType, 0);
  EXPECT_EQ(n.m_nAttack, base);
  EXPECT_STREQ(n.m_szNpcIni, "hero.ini");
  EXPECT_STREQ(n.m_szAttackSetFile, "fists.ini");
  gc_Player.WearEquipment(1, 0);  // no weapon: nothing
}

TEST_F(PlayerEquipTest, ArrowsMergeByGoodsAndSpecailOrChangePlaces) {
  AddGoods(7, 7, "arrows");
  AddGoods(8, 7, "bolts");
  struct Row {
    const char* name;
    int id;
    uint32_t specail;
    int32_t count, cost;
    int32_t quiver, quiverCost;  // slot 97 after
    int32_t left, leftCost;      // the source after (-1: emptied)
  } rows[] = {
      {"merged", 7, 0, 5, 100, 45, 900, -1, 0},
      {"merged up to the capacity", 7, 0, 20, 100, 50, 250, 10, 50},
      {"a bundle of no arrows", 7, 0, 0, 100, 40, 0, -1, 0},
      {"other Specail: exchanged", 7, 4, 5, 100, 5, 100, 40, 400},
      {"other goods: exchanged", 8, 0, 5, 100, 5, 100, 40, 400},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    gc_Player.m_Goods.Clear();
    TGoodsItem& quiver = Give(7, 97);
    quiver.Defend = 40;
    quiver.Cost = 400;
    gc_Player.m_nArrowNum = 40;
    TGoodsItem& source = Give(r.id, 98);
    source.Specail = r.specail;
    source.Defend = r.count;
    source.Cost = r.cost;
    ASSERT_EQ(gc_Player.EquipGoods(98, 97), 1);
    EXPECT_EQ(At(97).Defend, r.quiver);
    EXPECT_EQ(At(97).Cost, r.quiverCost);
    EXPECT_EQ(gc_Player.m_nArrowNum, r.quiver);
    EXPECT_EQ(At(98).IsEmpty() ? -1 : At(98).Defend, r.left);
    if (r.left >= 0) {
      EXPECT_EQ(At(98).Cost, r.leftCost);
    }
  }
  // The first arrows of a drawn bow take the shot from the first attack slot.
  gc_Player.m_Goods.Clear();
  gc_Player.m_nArrowNum = 0;
  gc_Player.m_sWeapon = 3;
  TNpc& n = Hero0();
  n.m_Attack[0] = {5, 77, 3, 0, "arrow.ini"};
  Give(7, 98).Defend = 30;
  ASSERT_EQ(gc_Player.EquipGoods(98, 97), 1);
  EXPECT_EQ(n.m_nAttack, 77);
  EXPECT_EQ(n.m_byAttackRadius, 5);
  EXPECT_EQ(n.m_sAttackLevel, 3);
  EXPECT_STREQ(n.m_szFlyIni, "arrow.ini");
  EXPECT_EQ(gc_Player.HasArrows(30), 1);
  EXPECT_EQ(gc_Player.HasArrows(31), 0);
  EXPECT_EQ(gc_Player.AddArrows(0), 0);
  EXPECT_EQ(gc_Player.UnequipGoods(97, 5), 1);
  EXPECT_EQ(gc_Player.m_nArrowNum, 0);
  EXPECT_EQ(gc_Player.UnequipGoods(97, 6), 0);  // nothing left in the quiver
}

// The hero armed with a bow (its attack set: arrows far, a punch near for the second slot) and a
// quiver of two arrows.
class BowTest : public PlayerEquipTest {
 protected:
  // withSecond: the hero has the second slot's (Attack1) picture.
  void ArmBow(bool withSecond = true) {
    writers::MpcFile body;
    body.width = body.height = 8;
    body.directions = 8;
    body.interval = 80;
    body.palette = {{60, 60, 200}};
    for (int f = 0; f < 8 * 4; ++f) body.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    WriteSprite("body8.mpc", writers::BuildMpc(body));
    if (withSecond)
      WriteRes("heroS00.ini",
               {{"Stand", "body8.mpc"}, {"Attack", "body8.mpc"}, {"Attack1", "body8.mpc"}, {"Death", "body8.mpc"}});
    else
      WriteRes("heroS00.ini", {{"Stand", "body8.mpc"}, {"Attack", "body8.mpc"}, {"Death", "body8.mpc"}});
    WriteFlight("arrow.ini");
    WriteFlight("punch.ini");
    writers::IniText set;
    set.Section("Default")
        .Key("AttackRadius00", 6)
        .Key("AttackFile00", "arrow.ini")
        .Key("AttackRadius01", 1)
        .Key("AttackFile01", "punch.ini")
        .Key("AttackRadius02", 1)
        .Key("AttackFile02", "punch.ini");
    Write("ini/Attack/bow-attack.ini", set.Text());
    writers::GoodsDefinition bowDef = Def({{"Attack", 12}, {"FretPercent", 1}, {"SolidityMax", 10}, {"Solidity", 10}});
    bowDef.attackFile = "bow-attack.ini";
    AddGoods(3, 3, "bow", bowDef);
    AddGoods(7, 7, "arrows", Def({{"FretPercent", 100}}));
    LoadPlayer(writers::NpcKeys().Key("DefImgFile", "hero.ini"));
    TNpc& n = Hero0();
    ASSERT_EQ(n.Res().GetImage(NpcRes::kAttack1) != 0, withSecond);
    Give(3, 93);
    ASSERT_EQ(gc_Player.ChangeWeapon(3, 1), 1);
    Give(7, 98).Defend = 2;
    ASSERT_EQ(gc_Player.EquipGoods(98, 97), 1);
    ASSERT_EQ(gc_Player.m_nArrowNum, 2);
    gc_Equip.LoadEquipment();
    ASSERT_TRUE(Holds(EquipBox(7), 97));
    ASSERT_STREQ(n.m_szFlyIni, "arrow.ini");
  }
  // The flight files of what flies.
  static std::vector<std::string> FlyingFiles() {
    std::vector<std::string> files;
    for (const std::string& f : Flying()) files.push_back(f.substr(0, f.find(' ')));
    return files;
  }
};

// The bow through the right button: each shot spends an arrow of the quiver and wears the bow;
// the shot that spends the last one still flies an arrow, empties the arrow slot and its box and
// then leaves the record on the bow's second slot, with which the next attack is made (its
// Attack1 animation).
TEST_F(BowTest, BowShotsSpendTheArrowsAndThenTheSecondSlotIsUsed) {
  ArmBow();
  TNpc& n = Hero0();
  // A right click on the map, then frames until the hero stands again: the state the attack
  // began in and what flew.
  const auto shoot = [&](int* state) {
    gc_Player.OnEvent(TMessage{0, 25, 300, 200, 0});
    *state = -1;
    for (int f = 0; f < 200; ++f) {
      Wait(31);
      n.Update();
      if (*state < 0 && n.m_byActState != 0) *state = n.m_byActState;
      gc_FlySet.Update();
      if (*state >= 0 && n.m_byActState == 0) break;
    }
    std::vector<std::string> files = FlyingFiles();
    gc_FlySet.Clear();
    return files;
  };
  int state = 0;
  EXPECT_EQ(shoot(&state), std::vector<std::string>{"arrow.ini"});
  EXPECT_EQ(state, 5);
  EXPECT_EQ(gc_Player.m_nArrowNum, 1);
  EXPECT_EQ(At(97).Defend, 1);
  EXPECT_TRUE(Holds(EquipBox(7), 97));
  EXPECT_EQ(At(93).Solidity, 9) << "the shot wore the bow";

  // The last arrow flies; the quiver and its box empty, the record on the second slot.
  EXPECT_EQ(shoot(&state), std::vector<std::string>{"arrow.ini"});
  EXPECT_EQ(state, 5);
  EXPECT_EQ(gc_Player.m_nArrowNum, 0);
  EXPECT_TRUE(At(97).IsEmpty());
  EXPECT_FALSE(Holds(EquipBox(7), 97));
  EXPECT_STREQ(n.m_szFlyIni, "punch.ini");
  EXPECT_EQ(n.m_byAttackRadius, 1);
  EXPECT_EQ(n.m_nAttack, n.m_Attack[1].nAttack);

  EXPECT_EQ(shoot(&state), std::vector<std::string>{"punch.ini"});
  EXPECT_EQ(state, 6);
  EXPECT_EQ(gc_Player.m_nArrowNum, 0);
  EXPECT_EQ(At(93).Solidity, 7);
}

// The held attack (a weapon of the always-attack kind) launches on every frame of its cycle from
// a third on: with the last arrow the first launch is an arrow, and the record goes on with the
// second slot after it.
TEST_F(BowTest, TheHeldAttacksLastArrowFliesBeforeTheSecondSlot) {
  ArmBow();
  TNpc& n = Hero0();
  gc_Player.m_nArrowNum = 1;
  gc_Player.m_bAlwaysAttack = 1;
  gc_Player.OnEvent(TMessage{0, 25, 300, 200, 0});
  int state = -1;
  std::vector<std::string> first;
  for (int f = 0; f < 200 && first.empty(); ++f) {
    Wait(31);
    n.Update();
    if (state < 0 && n.m_byActState != 0) state = n.m_byActState;
    first = FlyingFiles();
  }
  EXPECT_EQ(state, 5);
  EXPECT_EQ(gc_Player.m_nArrowNum, 0);
  EXPECT_EQ(first, std::vector<std::string>{"arrow.ini"});
  EXPECT_STREQ(n.m_szFlyIni, "punch.ini");
  EXPECT_EQ(n.m_byAttackRadius, 1);
  gc_Player.m_bAlwaysAttack = 0;
  gc_FlySet.Clear();
}

// What an order or a script does to the bow and to the hero's Life. The bow wears by one with
// every attack that starts, and only then: an order that starts none (no arrows, and no picture
// for the second slot) leaves it. AddLife adds up to LifeMax; Life it takes away stops at 0,
// and a hero brought below 1 dies.
struct WearAndLifeCase {
  const char* what;
  int32_t arrows;
  bool withSecond;   // the Attack1 picture
  bool attack;       // an attack order, else AddLife(amount)
  int32_t amount;    // from Life 100 of 120
  int32_t solidity;  // the bow's, from 10
  int32_t life;
  int state;  // 5 shooting, 12 dead
};

void PrintTo(const WearAndLifeCase& c, std::ostream* os) { *os << c.what; }

class WearAndLifeTest : public BowTest, public ::testing::WithParamInterface<WearAndLifeCase> {};

TEST_P(WearAndLifeTest, OnlyAStartedAttackWearsAndLifeTakenAwayStopsAtZero) {
  const WearAndLifeCase& c = GetParam();
  ArmBow(c.withSecond);
  TNpc& n = Hero0();
  gc_Player.m_nArrowNum = c.arrows;
  n.m_nLifeMax = 120;
  n.m_nLife = 100;
  if (c.attack)
    n.BeginAttackWithSlot(-1, 0);
  else
    gc_Player.AddLife(c.amount);
  EXPECT_EQ(At(93).Solidity, c.solidity);
  EXPECT_EQ(n.m_nLife, c.life);
  EXPECT_EQ(n.m_byActState, c.state);
}

INSTANTIATE_TEST_SUITE_P(Cases, WearAndLifeTest,
                         ::testing::Values(WearAndLifeCase{"a shot", 2, true, true, 0, 9, 100, 5},
                                           WearAndLifeCase{"a blow of the second slot", 0, true, true, 0, 9, 100, 6},
                                           WearAndLifeCase{"an order that starts nothing", 0, false, true, 0, 10, 100,
                                                           0},
                                           WearAndLifeCase{"life up to its maximum", 2, true, false, 50, 10, 120, 0},
                                           WearAndLifeCase{"life taken, some left", 2, true, false, -99, 10, 1, 0},
                                           WearAndLifeCase{"life taken to 0", 2, true, false, -100, 10, 0, 12},
                                           WearAndLifeCase{"life taken beyond 0", 2, true, false, -900, 10, 0, 12}),
                         [](const ::testing::TestParamInfo<WearAndLifeCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(PlayerEquipTest, WhatCombatReadsOfTheWeapon) {
  AddGoods(1, 1, "sword");
  AddGoods(2, 2, "spear");
  AddGoods(3, 3, "bow");
  AddGoods(7, 7, "arrows");
  gc_Player.m_sSwordBonus = 15;
  gc_Player.m_sSpearBonus = 30;
  gc_Player.m_sBowBonus = 10;
  Give(1, 91).Specail = 0;
  TGoodsItem& spear = Give(2, 92);
  TGoodsItem& bow = Give(3, 93);
  bow.Specail = 8;
  bow.SpAttack = 2;
  bow.SpLifeTime = 100;
  bow.SpInterval = 5;
  TGoodsItem& arrows = Give(7, 97);
  arrows.Attack = 7;
  arrows.Specail = 4;
  arrows.SpAttack = 3;
  arrows.SpLifeTime = 50;
  arrows.SpInterval = 1;
  spear.Specail = 0;
  struct Row {
    int weapon;
    int32_t damage, boosted;
    int special;
    uint32_t flags;
    int32_t sp, life, interval;
  } rows[] = {
      {0, 100, 100, 0, 1, 0, 0, 0},      // no weapon: nothing changes
      {1, 100, 115, 0, 1, 0, 0, 0},      // a plain sword
      {1, -55, -63, 0, 1, 0, 0, 0},      // divisions truncate toward zero
      {2, 99, 128, 0, 1 | 32, 0, 0, 0},  // the spear always pierces
      {3, 55, 67, 1, 1 | 4 | 8, 5, 150, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.weapon * 1000 + r.damage);
    gc_Player.m_sWeapon = static_cast<int16_t>(r.weapon);
    int32_t d = r.damage;
    gc_Player.ApplyWeaponSkillBonus(&d);
    EXPECT_EQ(d, r.boosted);
    uint32_t flags = 1;
    int32_t sp = 0, life = 0, interval = 0;
    EXPECT_EQ(gc_Player.GetWeaponSpecial(&flags, &sp, &life, &interval), r.special);
    EXPECT_EQ(flags, r.flags);
    EXPECT_EQ(std::vector<int32_t>({sp, life, interval}), std::vector<int32_t>({r.sp, r.life, r.interval}));
  }
}

}  // namespace
