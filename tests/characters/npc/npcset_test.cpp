// The character set: character files and partner.ini, what Clear keeps, characters added from
// the template, the library references they hold, the map's questions about a tile, and the
// operations by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/npc/npclayers.h"
#include "engine/shell/layers.h"
#include "tests/characters/npc/npc_root.h"
#include "tests/support/test_support.h"

namespace {

using writers::NpcKeys;
using writers::NpcRecord;

class NpcSetTest : public NpcRootTest {
 protected:
  // The player's partners, slot by slot.
  static std::vector<int> Partners() {
    std::vector<int> v;
    for (int32_t p : gc_Player.m_nPartner)
      if (p) v.push_back(p);
    return v;
  }
};

// However many sections a file claims, the set leaves one record free, for the player's own
// character that loads after it.
TEST_F(NpcSetTest, AFileClaimingMoreThanTheSetHoldsLeavesOneRecordFree) {
  std::vector<NpcKeys> records;
  for (int i = 0; i < 250; ++i)
    records.push_back(NpcRecord(testing_support::Cat("n", std::to_string(i)), 0, i % kMapW, i / kMapW));
  LoadFile(records);
  EXPECT_EQ(Live(), 198);
  EXPECT_STREQ(g_Npc[1].m_szName, "n0");
  EXPECT_STREQ(g_Npc[198].m_szName, "n197");
  EXPECT_EQ(gc_NpcSet.FindFree(), 199);
  EXPECT_STREQ(gc_NpcSet.GetFileName(), "t.npc");
  // Each stands on its tile.
  EXPECT_EQ(Map.GetNpcAt(5, 2, 0), 46);
  EXPECT_EQ(Map.GetBlock(5, 2), kNpcBlock);

  // A Count far beyond any file: the sections it lacks are records of defaults, up to the one
  // record left; and a negative one.
  LoadFile({NpcRecord("a", 0, 1, 1)}, 2147483647L);
  EXPECT_EQ(Live(), 198);
  EXPECT_STREQ(g_Npc[2].m_szName, kNamelessName);
  LoadFile({NpcRecord("a", 0, 1, 1)}, -3L);
  EXPECT_EQ(Live(), 0);
}

TEST_F(NpcSetTest, ThePlayerAndThePartnersStayOutOfTheFileAndThroughClear) {
  std::vector<NpcKeys> records;
  const int kinds[10] = {0, 3, 1, 5, 2, 5, 4, 6, 8, 13};
  for (int i = 0; i < 10; ++i)
    records.push_back(NpcRecord(testing_support::Cat("k", std::to_string(kinds[i])), kinds[i], i, 2 * i));
  LoadFile(records);
  ASSERT_EQ(Live(), 10);
  EXPECT_EQ(gc_NpcSet.CountSaved(), 7);
  EXPECT_EQ(gc_NpcSet.CountPartners(), 2);

  TIniFile& saved = SaveAndRead(1);
  EXPECT_EQ(Value(saved, "Head", "Count"), "7");
  EXPECT_EQ(Value(saved, "Head", "Map"), Map.GetName());
  const char* expected[7] = {"k0", "k1", "k2", "k4", "k6", "k8", "k13"};
  for (int i = 0; i < 7; ++i) {
    char section[16];
    std::snprintf(section, sizeof(section), "NPC%03d", i);
    EXPECT_EQ(Value(saved, section, "Name"), expected[i]) << section;
  }
  EXPECT_EQ(Value(saved, "NPC007", "Name"), "(missing)");
  // Saved again under the name it already holds (as a map change does): the name survives.
  gc_NpcSet.Save(gc_NpcSet.GetFileName(), 0);
  EXPECT_STREQ(gc_NpcSet.GetFileName(), "out.npc");
  TIniFile again;
  EXPECT_EQ(again.LoadPacked("\\Save\\Game\\out.npc"), 1);
  EXPECT_EQ(Value(again, "Head", "Count"), "7");

  gc_NpcSet.Clear();
  EXPECT_EQ(Live(), 3);
  EXPECT_TRUE(g_Npc[2].IsLive() && g_Npc[4].IsLive() && g_Npc[6].IsLive());
  EXPECT_STREQ(gc_NpcSet.GetFileName(), "");
  EXPECT_EQ(Map.GetNpcAt(0, 0, 0), 0);  // the removed ones are off their tiles
  EXPECT_EQ(Map.GetNpcAt(1, 2, 0), 2);

  // The partners through partner.ini: the list is emptied first, then each joins it.
  SetDataDir("\\Save\\Game");
  gc_NpcSet.SavePartners("partner.ini");
  EXPECT_EQ(ReadBack("Save/Game/partner.ini").substr(0, 4), "LZPK");
  gc_NpcSet.ClearPartners();
  EXPECT_TRUE(Partners().empty());
  gc_Player.m_nPartner[3] = 77;
  gc_NpcSet.LoadPartners("partner.ini");
  EXPECT_EQ(gc_NpcSet.CountPartners(), 2);
  EXPECT_EQ(Partners(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Map.GetNpcAt(3, 6, 0), 0);  // not placed: the player places them
  // Removing a partner that never stood on the map takes no other character's mark.
  Map.AddNpc(7, 7, 2);
  g_Npc[1].m_MapX = g_Npc[1].m_MapY = 7;
  g_Npc[1].Remove();
  EXPECT_EQ(Map.GetNpcAt(7, 7, 0), 2);
  EXPECT_EQ(Partners(), (std::vector<int>{3}));
}

TEST_F(NpcSetTest, AddCopiesTheTemplateOntoAFreeTile) {
  WriteRes("wolf.ini", {{"Stand", "wolfs"}, {"Walk", "wolfw"}, {"Run", "wolfr"}, {"StandFight", "wolff"}});
  Write("ini/npc/wolf.ini",
        writers::NpcTemplateIni(
            NpcRecord("wolf", 1, 0, 0).Key("NpcIni", "wolf.ini").Key("Relation", 1).Key("Action", 1).Key("Fight", 1)));
  EXPECT_EQ(gc_NpcSet.Add(3, 3), 0);  // nothing loaded yet
  gc_NpcTemplate.Load("wolf.ini");
  ASSERT_EQ(gc_NpcTemplate.IsLoaded(), 1);
  EXPECT_EQ(gc_NpcTemplate.m_sIndex, TNpcTemplate::kIndex);

  const int a = gc_NpcSet.Add(3, 3);
  ASSERT_EQ(a, 1);
  const TNpc& n = g_Npc[a];
  EXPECT_EQ(n.m_sIndex, 1);
  EXPECT_STREQ(n.m_szName, "wolf");
  EXPECT_EQ(n.m_byRelation, 1);
  EXPECT_EQ(std::make_pair(n.m_MapX, n.m_MapY), std::make_pair(3, 3));
  EXPECT_EQ(Map.GetNpcAt(3, 3, 0), a);
  // The copy loads its own pictures, in its fight stance; the template keeps its normal ones.
  EXPECT_STREQ(n.Res().GetPicture(NpcRes::kStand).image, "wolff.mpc");
  EXPECT_GT(n.Res().GetImage(NpcRes::kStand), 0);
  EXPECT_STREQ(gc_NpcTemplate.Res().GetPicture(NpcRes::kStand).image, "wolfs.mpc");
  EXPECT_EQ(gc_MpcLib.GetRefCount(gc_NpcTemplate.Res().GetImage(NpcRes::kStand)), 1);
  for (const TMapPoint& p : n.m_FixedPos) EXPECT_TRUE(Map.InMap(p.x, p.y));

  // An occupied tile: refused, nothing changes.
  const std::vector<int> counts = RefCounts();
  EXPECT_EQ(gc_NpcSet.Add(3, 3), 0);
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(RefCounts(), counts);
  EXPECT_EQ(Map.GetNpcCount(3, 3), 1);

  // A template of the player's Kind makes the player's character, its body numbered with the
  // player's state.
  WriteRes("wolfS00.ini", {{"Stand", "wolfs"}, {"Walk", "wolfw"}, {"Run", "wolfr"}});
  Write("ini/npc/hero.ini", writers::NpcTemplateIni(NpcRecord("hero", 3, 0, 0).Key("NpcIni", "wolf.ini")));
  gc_NpcTemplate.Load("hero.ini");
  EXPECT_EQ(gc_NpcSet.Add(4, 4), 2);
  EXPECT_EQ(gc_Player.m_sIndex, 2);

  // A full set refuses with its log line.
  gc_NpcTemplate.Load("wolf.ini");
  int added = 0;
  for (int y = 10; y < kMapH && added < 300; ++y)
    for (int x = 0; x < kMapW; ++x) added += gc_NpcSet.Add(x, y) > 0;
  EXPECT_EQ(Live(), 199);
  EXPECT_TRUE(LogHas("NpcSet Overflow !"));
}

TEST_F(NpcSetTest, LibraryReferencesReturnToTheirBaseline) {
  WriteRes("wolf.ini", {{"Stand", "wolfs"},
                        {"Walk", "wolfw"},
                        {"Run", "wolfr"},
                        {"Attack", "wolfa"},
                        {"Death", "wolfd"},
                        {"StandFight", "wolff"},
                        {"WalkFight", "wolfg"}});
  WriteRes("hen.ini", {{"Stand", "hens"}, {"Walk", "henw"}});
  Write("ini/npc/wolf.ini",
        writers::NpcTemplateIni(NpcRecord("wolf", 1, 0, 0).Key("NpcIni", "wolf.ini").Key("Fight", 1)));
  Write("ini/npc/hen.ini", writers::NpcTemplateIni(NpcRecord("hen", 2, 0, 0).Key("NpcIni", "hen.ini")));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    gc_NpcTemplate.Load("wolf.ini");
    std::vector<int> added;
    for (int i = 0; i < 5; ++i) added.push_back(gc_NpcSet.Add(i, 5));
    // A second template: the first one's pictures go, the copies keep theirs.
    gc_NpcTemplate.Load("hen.ini");
    for (int i = 0; i < 3; ++i) added.push_back(gc_NpcSet.Add(i, 7));
    EXPECT_EQ(Live(), 8);
    EXPECT_GT(gc_MpcLib.GetRefCount(g_Npc[added[0]].Res().GetImage(NpcRes::kStand)), 0);
    // A switch of stance and back, and a character taken out and loaded again from a file.
    g_Npc[added[1]].SetFight(0);
    g_Npc[added[1]].SetFight(1);
    for (int i : added) g_Npc[i].Remove();
    gc_NpcTemplate.Free();
    EXPECT_EQ(RefCounts(), m_baseline);
  }
  LoadFile({NpcRecord("w", 1, 2, 2).Key("NpcIni", "wolf.ini").Key("Fight", 1),
            NpcRecord("h", 2, 3, 3).Key("NpcIni", "hen.ini")});
  LoadFile({});
  EXPECT_EQ(RefCounts(), m_baseline);
  // A template without INIT: defaults, no pictures, nothing to add.
  Write("ini/npc/empty.ini", "[Other]\r\nKind=1\r\n");
  gc_NpcTemplate.Load("empty.ini");
  EXPECT_EQ(gc_NpcTemplate.IsLoaded(), 0);
  EXPECT_STREQ(gc_NpcTemplate.m_szName, kNamelessName);
  EXPECT_EQ(gc_NpcTemplate.m_byKind, 0);
  EXPECT_EQ(gc_NpcSet.Add(1, 1), 0);
}

TEST_F(NpcSetTest, TheMapAsksTheSetAboutATile) {
  LoadFile({NpcRecord("a", 0, 4, 4), NpcRecord("b", 1, 4, 4), NpcRecord("c", 0, 6, 6)});
  // Two on one tile: the finder skips the excluded and the dying.
  EXPECT_EQ(Map.GetNpcCount(4, 4), 2);
  EXPECT_EQ(gc_NpcSet.FindOtherAt(4, 4, 1), 2);
  g_Npc[1].m_byActState = 12;
  EXPECT_EQ(gc_NpcSet.FindOtherAt(4, 4, 2), 0);
  EXPECT_EQ(gc_NpcSet.GetBlockAt(4, 4), kNpcBlock);
  EXPECT_EQ(gc_NpcSet.GetBlockAt(5, 5), 0);
  // Any Kind blocks with 0x60, however high its number.
  g_Npc[3].m_byKind = 200;
  EXPECT_EQ(Map.GetBlock(6, 6), kNpcBlock);

  // A mark with nobody under it goes when the map draws the tile, whatever its count.
  for (int i = 0; i < 3; ++i) Map.AddNpc(9, 9, 150);
  gc_NpcSet.DrawAt(9, 9);
  EXPECT_EQ(Map.GetNpcCount(9, 9), 0);
  EXPECT_EQ(Map.GetTile(9, 9)->byFlags & kTileNpc, 0);
  gc_NpcSet.DrawAt(4, 4);
  EXPECT_EQ(Map.GetNpcCount(4, 4), 2);  // occupied marks stay
}

TEST_F(NpcSetTest, NamesFindRemoveAndChangeKinds) {
  LoadFile({NpcRecord("twin", 0, 1, 1), NpcRecord("solo", 1, 2, 2), NpcRecord("twin", 0, 3, 3)});
  g_Npc[1].m_sTarget = g_Npc[3].m_sTarget = 2;
  EXPECT_EQ(gc_NpcSet.FindByName("twin"), 1);
  EXPECT_EQ(gc_NpcSet.FindByName("Twin"), 0);

  gc_NpcSet.SetKindByName("twin", 5);
  EXPECT_EQ(Partners(), (std::vector<int>{1, 3}));
  EXPECT_EQ(g_Npc[1].m_sTarget, 0);
  gc_NpcSet.SetKindByName("twin", 0);
  EXPECT_TRUE(Partners().empty());
  gc_NpcSet.SetKindByName("solo", 3);
  EXPECT_EQ(gc_Player.m_sIndex, 2);
  gc_NpcSet.SetRelationByName("solo", 1);
  EXPECT_EQ(g_Npc[2].m_byRelation, 1);

  gc_NpcSet.RemoveByName("twin");
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(Map.GetNpcAt(1, 1, 0), 0);
  EXPECT_EQ(Map.GetNpcAt(3, 3, 0), 0);
}

TEST_F(NpcSetTest, TheGamesEndReleasesEveryCharacterAndTheTemplate) {
  WriteRes("wolf.ini", {{"Stand", "wolfs"}});
  Write("ini/npc/wolf.ini", writers::NpcTemplateIni(NpcRecord("wolf", 5, 0, 0).Key("NpcIni", "wolf.ini")));
  gc_NpcTemplate.Load("wolf.ini");
  gc_NpcSet.Add(2, 2);
  TGameLayers layers{};
  InstallCharacterLayers(layers);
  ASSERT_NE(layers.startup.charactersFree, nullptr);
  layers.startup.charactersFree();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(gc_NpcTemplate.IsLoaded(), 0);
  EXPECT_EQ(RefCounts(), m_baseline);
}

}  // namespace

// A character file of every Kind the file keeps, each record as its save writes it, loaded into
// the set and saved again: the same bytes. The keys a Kind writes but does not read hold their
// what a new record holds here (the colour of the hurt text but for the fighters and Kind 4).
TEST_F(NpcSetTest, ACharacterFileComesBackByteForByte) {
  // clang-format off
  const char* const kFile = R"([Head]
Map=
Count=6

[NPC000]
Name=walker
Kind=0
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
Action=2
WalkSpeed=4
PathFinder=1
DialogRadius=3
ScriptFile=talk.txt
LightColor=2
HurtTxtCorR=0
HurtTxtCorG=0
HurtTxtCorB=0
AIStyle=6
FaceIcon=7
FixedPos=01000000140000000200000015000000030000001600000000000000000000000000000000000000000000000000000000000000000000000000000000000000

[NPC001]
Name=fighter
Kind=1
NpcIni=res.ini
Dir=3
MapX=2
MapY=3
Action=0
WalkSpeed=2
PathFinder=0
DialogRadius=1
ScriptFile=
LightColor=0
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=5
FaceIcon=1
State=6
AttackSpeed=4
Relation=1
Fight=1
Life=400
LifeMax=401
Thew=500
ThewMax=501
Mana=300
ManaMax=301
Attack=750
Defend=601
Evade=21
Exp=700
LevelUpExp=701
Level=22
AttackLevel=21
Lum=24
VisionRadius=9
AttackRadius=3
BodyIni=body.ini
FlyIni=arrow.ini
DeathScript=die.txt
DuelFile=duel.txt
DefendIce=31
DefendFire=32
DefendPoison=33
DefendLighting=34
DefendNormalAdd=35
DefendNormalSub=36
AttackType=37
DefendSpecialSub=38
AttackSetFile=
Goods=-41
SpecialKind=5
LastFrame0=50
PastFrame0=60
SpInterval0=80
SpDamage0=70
LastFrame1=51
PastFrame1=61
SpInterval1=81
SpDamage1=71
LastFrame2=52
PastFrame2=62
SpDamage2=72
LastFrame3=53
PastFrame3=63
SpDamage3=73

[NPC002]
Name=deer
Kind=2
NpcIni=deer.ini
Dir=0
MapX=4
MapY=5
Action=0
WalkSpeed=1
PathFinder=0
DialogRadius=1
ScriptFile=
LightColor=0
HurtTxtCorR=0
HurtTxtCorG=0
HurtTxtCorB=0
AIStyle=5
FaceIcon=0
Mana=3
DeathScript=
VisionRadius=10

[NPC003]
Name=boar
Kind=4
NpcIni=boar.ini
Dir=7
MapX=6
MapY=7
Action=0
WalkSpeed=2
PathFinder=1
DialogRadius=1
ScriptFile=
LightColor=0
HurtTxtCorR=10
HurtTxtCorG=20
HurtTxtCorB=30
AIStyle=5
FaceIcon=0
Mana=4
DeathScript=boar.txt
VisionRadius=8
BodyIni=boar_body.ini

[NPC004]
Name=frog
Kind=6
NpcIni=frog.ini
Dir=1
MapX=8
MapY=9
Action=2
WalkSpeed=6
PathFinder=0
DialogRadius=1
ScriptFile=
LightColor=0
HurtTxtCorR=0
HurtTxtCorG=0
HurtTxtCorB=0
AIStyle=5
FaceIcon=0
Mana=1
DeathScript=
VisionRadius=10
FixedPos=08000000090000000A0000000B000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000

[NPC005]
Name=nest
Kind=7
NpcIni=nest.ini
Dir=2
MapX=10
MapY=30
DeathScript=nest.txt
BodyIni=nest_body.ini
VisionRadius=9
Life=400
LifeMax=401
Defend=601
Goods=-41
Lum=24
Exp=700
AttackLevel=21
Relation=1
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
DefendIce=31
DefendFire=32
DefendPoison=33
DefendLighting=34
Creature1=wolf.ini
Creature2=bat.ini
Creature3=
CreatureCount=2
CreatureInterval=93
CreateAlways=0
CreatureCreated=5

)";
  // clang-format on
  Write("Save/Game/t.npc", Crlf(kFile));
  SetDataDir("\\Save\\Game");
  gc_NpcSet.Load("t.npc");
  ASSERT_EQ(Live(), 6);
  EXPECT_TRUE(g_Npc[2].m_wSpecialKind & kSpecialBoost);  // loaded boosted, saved unboosted
  EXPECT_EQ(g_Npc[2].m_nAttack, 900);
  ASSERT_EQ(gc_NpcSet.Save("out.npc", 0), 1);
  EXPECT_EQ(ReadBack("Save/Game/out.npc"), Crlf(kFile));
}
