// One character record through its INI keys: what Load makes of them by Kind, what Save writes
// back, attack sets and their order by reach, the level table, and file names that stay inside
// the game's root.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "tests/characters/npc/npc_root.h"

namespace {

using writers::NpcKeys;
using writers::NpcRecord;

class NpcFileTest : public NpcRootTest {};

TEST_F(NpcFileTest, RecordsComeBackFromWhatSaveWrites) {
  struct Row {
    const char* what;
    NpcKeys keys;
    std::function<void(TNpc&)> change;           // applied after the first load
    std::map<std::string, std::string> written;  // keys of the saved section
    std::function<void(const TNpc&)> check;      // the first load and the reload alike
  } rows[] = {
      {"WalkSpeed 3 walks at 4",
       NpcRecord("a", 0, 3, 4).Key("WalkSpeed", 3),
       nullptr,
       {{"WalkSpeed", "4"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_byWalkSpeed, 4); }},
      {"WalkSpeed 2 stays",
       NpcRecord("a", 0, 3, 4).Key("WalkSpeed", 2),
       nullptr,
       {{"WalkSpeed", "2"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_byWalkSpeed, 2); }},
      {"WalkSpeed 0 stays",
       NpcRecord("a", 0, 3, 4).Key("WalkSpeed", 0),
       nullptr,
       {{"WalkSpeed", "0"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_byWalkSpeed, 0); }},
      {"an odd 255 does not wrap to 0",
       NpcRecord("a", 0, 3, 4).Key("WalkSpeed", 255),
       nullptr,
       {{"WalkSpeed", "254"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_byWalkSpeed, 254); }},
      {"AttackSpeed 1700 ms is saved as 3",
       NpcRecord("f", 1, 3, 4).Key("AttackSpeed", 3),
       [](TNpc& n) { n.m_Attack[0].wInterval = 1700; },
       {{"AttackSpeed", "3"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_wAttackSpeed, 1500); }},
      {"AttackSpeed 132 keeps to 16 bits",
       NpcRecord("f", 1, 3, 4).Key("AttackSpeed", 132),
       nullptr,
       {{"AttackSpeed", "131"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_wAttackSpeed, 65500); }},
      // Slot 0 holds the record's attack keys; a save takes them back from it, but the level.
      {"attack slot 0 and the record",
       NpcRecord("f", 1, 3, 4)
           .Key("AttackRadius", 2)
           .Key("Attack", 60)
           .Key("AttackLevel", -2)
           .Key("AttackSpeed", 2)
           .Key("FlyIni", "bolt.ini"),
       [](TNpc& n) {
         n.m_Attack[0].byRadius = 4;
         n.m_Attack[0].wLevel = 9;
         std::strcpy(n.m_Attack[0].szFlyIni, "arc.ini");
       },
       {{"AttackRadius", "4"}, {"Attack", "60"}, {"AttackLevel", "-2"}, {"AttackSpeed", "2"}, {"FlyIni", "arc.ini"}},
       [](const TNpc& n) {
         const TAttackSlot& s0 = n.m_Attack[0];
         EXPECT_EQ(s0.byRadius, n.m_byAttackRadius);
         EXPECT_EQ(s0.nAttack, 60);
         EXPECT_EQ(s0.wInterval, 1000);
         EXPECT_STREQ(s0.szFlyIni, n.m_szFlyIni);
         EXPECT_EQ(n.m_sAttackLevel, -2);
         EXPECT_EQ(s0.wLevel, 0);  // held to the slot's 16 bits, not wrapped to 65534
       }},
      {"a boosted record",
       NpcRecord("b", 1, 3, 4).Key("SpecialKind", 4 | 1).Key("Attack", 100).Key("AttackSpeed", 3),
       nullptr,
       {{"Attack", "100"}, {"AttackSpeed", "3"}, {"AttackLevel", "1"}, {"SpecialKind", "5"}},
       [](const TNpc& n) {
         EXPECT_EQ(n.m_wSpecialKind, 5);
         EXPECT_EQ(n.m_nAttack, 120);
         EXPECT_EQ(n.m_Attack[0].nAttack, 120);
         EXPECT_EQ(n.m_wAttackSpeed, 1000);
         EXPECT_EQ(n.m_sAttackLevel, 3);
       }},
      {"a boost that took nothing off AttackSpeed 500 gives nothing back",
       NpcRecord("b", 1, 3, 4).Key("SpecialKind", 4).Key("AttackSpeed", 1),
       nullptr,
       {{"AttackSpeed", "1"}},
       [](const TNpc& n) { EXPECT_EQ(n.m_wAttackSpeed, 500); }},
      // Held to the 20 x 40 map.
      {"a spawner with a negative MapX",
       NpcRecord("s", 7, -5, 70000)
           .Key("Creature1", "wolf.ini")
           .Key("CreatureCount", 3)
           .Key("CreatureInterval", 40)
           .Key("CreateAlways", 0)
           .Key("CreatureCreated", 2)
           .Key("Dir", 9),
       nullptr,
       {{"MapX", "0"}, {"MapY", "39"}, {"CreatureCreated", "2"}, {"Creature1", "wolf.ini"}, {"Dir", "0"}},
       [](const TNpc& n) {
         EXPECT_EQ(n.m_MapX, 0);
         EXPECT_EQ(n.m_MapY, kMapH - 1);
         EXPECT_STREQ(n.m_Attack[0].szFlyIni, "wolf.ini");
         EXPECT_EQ(n.m_Attack[0].byRadius, 3);
         EXPECT_EQ(n.m_Attack[0].wLevel, 40);
         EXPECT_EQ(n.m_sLevel, 0);
         EXPECT_EQ(n.m_nManaMax, 2);
         EXPECT_EQ(n.m_byDefendIce, 100);
       }},
      // A point off the map stands on its nearest tile.
      {"patrol points",
       NpcRecord("p", 0, 3, 4).Key("Action", 2).Key("FixedPos", writers::FixedPosHex({{5, 6}, {70, -8}})),
       nullptr,
       {{"FixedPos", writers::FixedPosHex({{5, 6}, {19, 0}})}},
       [](const TNpc& n) {
         EXPECT_EQ(n.m_FixedPos[0].x, 5);
         EXPECT_EQ(n.m_FixedPos[1].x, kMapW - 1);
         EXPECT_EQ(n.m_FixedPos[1].y, 0);
         EXPECT_EQ(n.m_FixedPos[2].x, 0);
       }},
      {"an even Kind keeps the defaults of the combat keys",
       NpcRecord("e", 2, 3, 4).Key("Attack", 77).Key("Mana", 3),
       nullptr,
       {{"Mana", "3"}, {"Attack", "(missing)"}},
       [](const TNpc& n) {
         EXPECT_EQ(n.m_nAttack, 10);
         EXPECT_EQ(n.m_nMana, 3);
         EXPECT_STREQ(n.m_szName, "e");
       }},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    LoadFile({r.keys});
    ASSERT_TRUE(g_Npc[1].IsLive());
    r.check(g_Npc[1]);
    if (r.change) r.change(g_Npc[1]);
    const int32_t attack = g_Npc[1].m_nAttack;
    TIniFile& saved = SaveAndRead();
    for (const auto& [key, value] : r.written) EXPECT_EQ(Value(saved, "NPC000", key.c_str()), value) << key;
    EXPECT_EQ(g_Npc[1].m_nAttack, attack);  // saving leaves the record as it was
    gc_NpcSet.Load("out.npc");
    ASSERT_TRUE(g_Npc[1].IsLive());
    r.check(g_Npc[1]);
  }
}

TEST_F(NpcFileTest, AttackSlotsAreOrderedByReach) {
  struct Row {
    int reach[3];
    uint8_t order[3];
  } rows[] = {
      {{1, 3, 3}, {1, 1, 0}},
      {{2, 2, 2}, {0, 1, 2}},
      {{3, 1, 2}, {0, 2, 1}},
      {{1, 2, 5}, {2, 1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.reach[0] << r.reach[1] << r.reach[2]);
    Write("ini/Attack/set.ini", writers::AttackSetIni({{"Default",
                                                        {{0, {}, r.reach[0], {}, {}, "a.ini"},
                                                         {1, {}, r.reach[1], {}, {}, "b.ini"},
                                                         {2, {}, r.reach[2], {}, {}, "c.ini"}}}}));
    LoadFile({NpcRecord("f", 1, 3, 4).Key("AttackSetFile", "set.ini")});
    const TNpc& n = g_Npc[1];
    EXPECT_EQ(std::vector<uint8_t>(n.m_byAttackOrder, n.m_byAttackOrder + 3),
              std::vector<uint8_t>(r.order, r.order + 3));
    EXPECT_EQ(n.m_byAttackRadius, r.reach[0]);  // the record takes slot 0
  }
}

TEST_F(NpcFileTest, AttackSetsTakeTheLevelsSectionAndFillEmptySlotsFromSlotZero) {
  Write("ini/Attack/set.ini",
        writers::AttackSetIni({
            {"Default", {{0, 999, 2, 4, 3, "a.ini"}, {1, 120, 5, {}, 2, "b.ini"}, {2, {}, 6, {}, {}, ""}}},
            {"Level4", {{1, 130, {}, {}, 1700, {}}}},
        }));
  LoadFile({NpcRecord("f", 1, 3, 4)
                .Key("Level", 4)
                .Key("Attack", 50)
                .Key("AttackLevel", 2)
                .Key("AttackSpeed", 1)
                .Key("FlyIni", "own.ini")
                .Key("AttackSetFile", "set.ini")});
  const TNpc& n = g_Npc[1];
  // Slot 0's attack never comes from the set; the rest of slot 0 does and goes to the record.
  EXPECT_EQ(n.m_Attack[0].nAttack, 50);
  EXPECT_EQ(n.m_Attack[0].byRadius, 2);
  EXPECT_EQ(n.m_Attack[0].wLevel, 4);
  EXPECT_STREQ(n.m_Attack[0].szFlyIni, "a.ini");
  // A level's speeds default to the record's own, in milliseconds (AttackSpeed 1).
  EXPECT_EQ(n.m_Attack[0].wInterval, 500);
  EXPECT_EQ(n.m_wAttackSpeed, 500);
  EXPECT_EQ(n.m_sAttackLevel, 4);
  EXPECT_STREQ(n.m_szFlyIni, "a.ini");
  // Slot 1: Default, then the level's section (its speed in milliseconds).
  EXPECT_EQ(n.m_Attack[1].nAttack, 130);
  EXPECT_EQ(n.m_Attack[1].byRadius, 5);
  EXPECT_EQ(n.m_Attack[1].wLevel, 2);
  EXPECT_EQ(n.m_Attack[1].wInterval, 1700);
  // Slot 2 has no flight file: a copy of slot 0 at 107 per cent.
  EXPECT_EQ(n.m_Attack[2].nAttack, 107);
  EXPECT_EQ(n.m_Attack[2].byRadius, 2);
  EXPECT_STREQ(n.m_Attack[2].szFlyIni, "a.ini");

  // Keeping slot 1 copies slot 0's attack into it.
  g_Npc[1].LoadAttackSet("set.ini", 1);
  EXPECT_EQ(g_Npc[1].m_Attack[1].nAttack, 50);
}

TEST_F(NpcFileTest, TheLevelTableSetsTheNumbersOfALevel) {
  Write("ini/level/level-npc.ini", writers::LevelNpcIni({{3, 40, 300, 33, 22, 11}}));
  Write("ini/Attack/set.ini", writers::AttackSetIni({{"Level3", {{1, 150, 4, {}, {}, "x.ini"}}}}));
  LoadFile({NpcRecord("f", 1, 3, 4).Key("AttackSetFile", "set.ini").Key("Life", 5)});
  TNpc& n = g_Npc[1];
  n.SetLevel(3);
  EXPECT_EQ(n.m_sLevel, 3);
  EXPECT_EQ(n.m_nExp, 40);
  EXPECT_EQ(n.m_nLife, 300);
  EXPECT_EQ(n.m_nLifeMax, 300);
  EXPECT_EQ(n.m_nAttack, 33);
  EXPECT_EQ(n.m_nDefend, 22);
  EXPECT_EQ(n.m_sEvade, 11);
  EXPECT_EQ(n.m_Attack[1].nAttack, 150);  // the attack set of the new level

  // Without the table nothing changes.
  std::remove((Root() + "/ini/level/level-npc.ini").c_str());
  n.SetLevel(5);
  EXPECT_EQ(n.m_sLevel, 3);
  EXPECT_EQ(n.m_nLife, 300);
}

TEST_F(NpcFileTest, FileNamesFromARecordStayInsideTheRoot) {
  // \ini\up.ini is an attack set; a name that climbs ("..") or names a drive is refused even
  // where it would land on that file, as a missing file would be.
  Write("ini/up.ini", writers::AttackSetIni({{"Default", {{1, 150, 9, {}, {}, "x.ini"}}}}));
  for (const char* name : {"..\\up.ini", "\\ini\\Attack\\..\\..\\ini\\up.ini", "C:\\ini\\up.ini"}) {
    SCOPED_TRACE(name);
    LoadFile({NpcRecord("f", 1, 3, 4).Key("AttackSetFile", name)});
    EXPECT_EQ(g_Npc[1].m_Attack[1].byRadius, 1);  // a copy of slot 0: nothing was read
    EXPECT_EQ(g_Npc[1].m_Attack[1].nAttack, 107);
  }
  LoadFile({NpcRecord("f", 1, 3, 4).Key("AttackSetFile", "\\ini\\up.ini")});
  EXPECT_EQ(g_Npc[1].m_Attack[1].nAttack, 150);
}

TEST_F(NpcFileTest, ThePlayersCharacterReadsAndWritesThePlayersFields) {
  Write("ini/Attack/fists.ini", writers::AttackSetIni({{"Default", {{1, 115, 2, {}, {}, "kick.ini"}}}}));
  LoadFile(
      {NpcRecord("hero", 3, 5, 6).Key("PlayerState", 1).Key("DefAttackFile", "fists.ini").Key("NpcIni", "hero.ini")});
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_STREQ(gc_Player.m_szDefAttackFile, "fists.ini");
  EXPECT_STREQ(gc_Player.m_szDefImgFile, "hero.ini");
  EXPECT_EQ(g_Npc[1].m_Attack[1].nAttack, 115);  // the default attack set stands in for AttackSetFile

  // The player's character stays in the set's file out of Count; its own file writes it.
  TIniFile ini;
  ini.SetPath("\\Save\\Game\\player.ini");
  g_Npc[1].Save(ini, "Init");
  EXPECT_EQ(Value(ini, "Init", "DefAttackFile"), "fists.ini");
  EXPECT_EQ(Value(ini, "Init", "Goods"), "(missing)");
  EXPECT_EQ(Value(SaveAndRead(), "Head", "Count"), "0");
}

}  // namespace
