// The character record's keys: the text each record writes, byte by byte, for records that use
// every key of every Kind (stored saves must keep reading the same), and every key a record reads
// written by its save and read back as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "characters/npc/npckeys.h"
#include "tests/characters/npc/npc_root.h"

namespace {

// Two checks on how a character record turns into keys and back. Fill gives a record recognisable
// values that vary only with Kind, Action, State and special kind. The first test saves such a
// record through Saved and compares the whole text with a row of kCases. The second saves and
// loads every combination in its loops, then walks the NpcKeys table to compare fields and to hold
// each key that is read but absent, written but unread, or repeated to the flag on its row. Both
// set the player's default attack file first, since it is a global that Fill does not touch.
class NpcKeysTest : public NpcRootTest {};

// Every field a record's keys name, each with a value of its own.
void Fill(TNpc& n, uint8_t kind, uint8_t action, uint8_t state, uint16_t special) {
  n.Init(1);
  // The name carries the Kind, so the expected text must say Name=name4 for Kind 4.
  std::snprintf(n.m_szName, sizeof(n.m_szName), "name%d", kind);
  n.m_byKind = kind;
  std::strcpy(n.m_szNpcIni, "res.ini");
  n.m_byDir = 5;
  n.m_MapX = 11;
  n.m_MapY = 12;
  // Action 2 is what brings the FixedPos key into the expected texts of Kinds 0, 6 and 9; the
  // spawner, Kind 7, has Action 2 as well and writes no FixedPos.
  n.m_byAction = action;
  n.m_byWalkSpeed = 4;
  n.m_byPathFinder = 1;
  n.m_byDialogRadius = 3;
  std::strcpy(n.m_szScriptFile, "talk.txt");
  n.m_byLightColor = 2;
  n.m_byHurtTxtCor[0] = 201;
  n.m_byHurtTxtCor[1] = 202;
  n.m_byHurtTxtCor[2] = 203;
  n.m_wAIStyle = 6;
  n.m_byFaceIcon = 7;
  n.m_nMana = 300;
  // A spawner's text shows this number as CreatureCreated=301, while the fighters write it as
  // ManaMax.
  n.m_nManaMax = 301;
  std::strcpy(n.m_szDeathScript, "die.txt");
  n.m_byVisionRadius = 9;
  n.m_byState = state;
  n.m_byRelation = 1;
  n.m_dwFight = 1;
  n.m_nLife = 400;
  n.m_nLifeMax = 401;
  n.m_nThew = 500;
  n.m_nThewMax = 501;
  // No expected text contains 600: the Attack key comes from slot 0 below, as do AttackRadius (90,
  // not 25) and FlyIni (slot0.ini, not fly.ini). A save that took these from the plain fields
  // would fail the comparison.
  n.m_nAttack = 600;
  n.m_nDefend = 601;
  n.m_sEvade = 21;
  n.m_nExp = 700;
  n.m_nLevelUpExp = 701;
  // A spawner's text has this value under CreateAlways=22.
  n.m_sLevel = 22;
  // Written as 23 without the boost and as 21 with it, so the rows with kSpecialBoost expect
  // AttackLevel=21.
  n.m_sAttackLevel = 23;
  n.m_byLum = 24;
  n.m_byAttackRadius = 25;
  n.m_wAttackSpeed = 1500;
  std::strcpy(n.m_szBodyIni, "body.ini");
  std::strcpy(n.m_szFlyIni, "fly.ini");
  std::strcpy(n.m_szDuelFile, "duel.txt");
  n.m_byDefendIce = 31;
  n.m_byDefendFire = 32;
  n.m_byDefendPoison = 33;
  n.m_byDefendLighting = 34;
  n.m_byDefendNormalAdd = 35;
  n.m_byDefendNormalSub = 36;
  n.m_byAttackType = 37;
  n.m_wDefendSpecialSub = 38;
  std::strcpy(n.m_szAttackSetFile, "set.ini");
  // Negative, so the text must keep the sign: Goods=-41.
  n.m_sGoods = -41;
  n.m_wSpecialKind = special;
  // The last digit of each number is the effect's index and matches the key's suffix: for k = 1
  // the text has LastFrame1=51, PastFrame1=61 and SpDamage1=71.
  for (int k = 0; k < 4; ++k) {
    n.m_nEffectLength[k] = 50 + k;
    n.m_nEffectElapsed[k] = 60 + k;
    n.m_nEffectAmount[k] = 70 + k;
  }
  // Only effects 0 and 1 have an interval, hence SpInterval0 and SpInterval1 but no such key for 2
  // and 3.
  n.m_sEffectInterval[0] = 80;
  n.m_sEffectInterval[1] = 81;
  // Three points, (1,20), (2,21) and (3,22), then five of zeros. FixedPos writes each coordinate
  // as four bytes in hex, lowest byte first, so the first point reads 01000000 14000000 and all
  // eight take 128 digits.
  for (int i = 0; i < 8; ++i) n.m_FixedPos[i] = {i < 3 ? i + 1 : 0, i < 3 ? 20 + i : 0};  // on the 20 x 40 map
  // Slot 0 is what an odd Kind writes of its attack; a spawner keeps its settings in the slots.
  for (int i = 0; i < 3; ++i) {
    TAttackSlot& s = n.m_Attack[i];
    s.byRadius = static_cast<uint8_t>(90 + i);
    // Slot 0's 900 appears as Attack=900 in the unboosted fighter's text and as Attack=750 in the
    // boosted ones: the save takes the boost out of the figure.
    s.nAttack = 900 + i;
    s.wLevel = static_cast<uint16_t>(95 + i);
    s.wInterval = static_cast<uint16_t>(2100 + i);
    std::snprintf(s.szFlyIni, sizeof(s.szFlyIni), "slot%d.ini", i);
  }
}

// Starts from an empty ini, so the text returned is this one record: its section line, its keys in
// the order written, and the blank line that ends it.
std::string Saved(TNpc& n) {
  TIniFile ini;
  n.Save(ini, "NPC000");
  return ini.Text();
}

// The texts below are written with bare line ends; the file's lines end in CR LF.
struct Case {
  const char* what;
  // Passed to Fill together with special; everything else Fill sets is the same for each row,
  // apart from the name made from the Kind.
  uint8_t kind, action, state;
  uint16_t special;
  // The complete text, so a key added, dropped or moved in the table fails the row. It must start
  // right after the opening parenthesis and keep its closing blank line.
  const char* text;
};

// clang-format off
const Case kCases[] = {
    {"an ordinary person on patrol", 0, 2, 0, 0, R"([NPC000]
Name=name0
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
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
FixedPos=01000000140000000200000015000000030000001600000000000000000000000000000000000000000000000000000000000000000000000000000000000000

)"},
    {"a boosted fighter under two effects", 1, 0, 0x06, kSpecialBoost | kSpecialStun, R"([NPC000]
Name=name1
Kind=1
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
Action=0
WalkSpeed=4
PathFinder=1
DialogRadius=3
ScriptFile=talk.txt
LightColor=2
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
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
AttackRadius=90
BodyIni=body.ini
FlyIni=slot0.ini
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
AttackSetFile=set.ini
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

)"},
    {"a timid creature of a group", 2, 1, 0x02, 0, R"([NPC000]
Name=name2
Kind=2
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
Action=1
WalkSpeed=4
PathFinder=1
DialogRadius=3
ScriptFile=talk.txt
LightColor=2
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
Mana=300
DeathScript=die.txt
VisionRadius=9

)"},
    {"the player's character", 3, 0, 0, kSpecialBoost, R"([NPC000]
Name=name3
Kind=3
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
Action=0
WalkSpeed=4
PathFinder=1
DialogRadius=3
ScriptFile=talk.txt
LightColor=2
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
State=0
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
AttackRadius=90
BodyIni=body.ini
FlyIni=slot0.ini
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
AttackSetFile=set.ini
DefAttackFile=fists.ini

)"},
    {"a creature that can be hurt", 4, 0, 0x04, 0, R"([NPC000]
Name=name4
Kind=4
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
Action=0
WalkSpeed=4
PathFinder=1
DialogRadius=3
ScriptFile=talk.txt
LightColor=2
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
Mana=300
DeathScript=die.txt
VisionRadius=9
BodyIni=body.ini

)"},
    {"a hopping creature", 6, 2, 0, 0, R"([NPC000]
Name=name6
Kind=6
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
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
Mana=300
DeathScript=die.txt
VisionRadius=9
FixedPos=01000000140000000200000015000000030000001600000000000000000000000000000000000000000000000000000000000000000000000000000000000000

)"},
    {"a spawner", 7, 2, 0x04, kSpecialBoost, R"([NPC000]
Name=name7
Kind=7
NpcIni=res.ini
Dir=5
MapX=11
MapY=12
DeathScript=die.txt
BodyIni=body.ini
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
Creature1=slot0.ini
Creature2=slot1.ini
Creature3=slot2.ini
CreatureCount=90
CreatureInterval=93
CreateAlways=22
CreatureCreated=301

)"},
    {"a fighter variant on patrol", 9, 2, 0, kSpecialStiff, R"([NPC000]
Name=name9
Kind=9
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
HurtTxtCorR=201
HurtTxtCorG=202
HurtTxtCorB=203
AIStyle=6
FaceIcon=7
State=0
AttackSpeed=4
Relation=1
Fight=1
Life=400
LifeMax=401
Thew=500
ThewMax=501
Mana=300
ManaMax=301
Attack=900
Defend=601
Evade=21
Exp=700
LevelUpExp=701
Level=22
AttackLevel=23
Lum=24
VisionRadius=9
AttackRadius=90
BodyIni=body.ini
FlyIni=slot0.ini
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
AttackSetFile=set.ini
Goods=-41
SpecialKind=128
FixedPos=01000000140000000200000015000000030000001600000000000000000000000000000000000000000000000000000000000000000000000000000000000000

)"},
};
// clang-format on

TEST_F(NpcKeysTest, EachRecordWritesTheTextItAlwaysWrote) {
  // Only the Kind 3 row expects this, as DefAttackFile=fists.ini.
  std::strcpy(gc_Player.m_szDefAttackFile, "fists.ini");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TNpc n;
    Fill(n, c.kind, c.action, c.state, c.special);
    EXPECT_EQ(Saved(n), Crlf(c.text));
    n.Init(0);
  }
}

// Each Kind on patrol or not, under effects or not: every key its load reads is in what its save
// wrote, unless its row says the record leaves it out, and comes back into its field.
TEST_F(NpcKeysTest, EveryKeyARecordReadsIsWrittenAndComesBack) {
  std::strcpy(gc_Player.m_szDefAttackFile, "fists.ini");
  // Goes past the Kinds in kCases, to numbers such as 5, 8 and 10 to 15, giving 64 records with
  // the two Actions and two States.
  for (int kind = 0; kind < 16; ++kind) {
    for (uint8_t action : {0, 2}) {
      for (uint8_t state : {0, 0x06}) {
        SCOPED_TRACE(::testing::Message() << "Kind " << kind << ", Action " << int{action} << ", State " << int{state});
        TNpc n, back;
        // The boost is left out here: under it the saved Attack (750) differs from the slot's
        // value (900).
        Fill(n, static_cast<uint8_t>(kind), action, state, kSpecialStun);
        TIniFile ini;
        n.Save(ini, "NPC000");
        // back is not copied from n, so what Fill put there can reach it only through the ini.
        back.Init(1);
        back.Load(ini, "NPC000");
        for (const TIniKey<TNpc>& k : NpcKeys()) {
          // Whether a row applies is asked of n, the record that was saved, both here and in the
          // checks below.
          if (!k.ReadBy(n)) continue;
          // Has to hold the longest value looked up; FixedPos alone needs 128 characters and the
          // terminator.
          char value[256];
          if (!ini.Lookup("NPC000", k.key, value, sizeof(value))) {
            // An absent key is accepted only if its row carries kIniNotWritten, and its field is
            // then not compared, since the ini had nothing to bring back.
            EXPECT_TRUE(k.uneven & kIniNotWritten) << k.key << " is read but not written";
            continue;
          }
          const TIniField was = k.field(n), is = k.field(back);
          // Text is compared up to its terminator, so leftover characters behind it do not matter;
          // byte fields are compared over their full size, and the rest as numbers.
          if (was.type == TIniField::kText)
            EXPECT_STREQ(is.Text(), was.Text()) << k.key;
          else if (was.type == TIniField::kBytes)
            EXPECT_EQ(std::memcmp(is.Data(), was.Data(), was.size), 0) << k.key;
          else
            EXPECT_EQ(is.Get(), was.Get()) << k.key;
        }
        // The rows say where the record is uneven: a key this record writes but does not read,
        // and a key written a second time.
        std::set<std::string> read, written;
        // The read keys are gathered by name before the written ones are checked, because one row
        // may write a key that another row reads.
        for (const TIniKey<TNpc>& k : NpcKeys())
          if (k.ReadBy(n)) read.insert(k.key);
        for (const TIniKey<TNpc>& k : NpcKeys()) {
          if (!k.WrittenBy(n)) continue;
          EXPECT_TRUE(read.count(k.key) || (k.uneven & kIniNotRead)) << k.key << " is written but not read";
          // insert reports false when the name is already in the set, so kIniRepeat is needed on
          // the later row of a pair, not on the first.
          EXPECT_TRUE(written.insert(k.key).second || (k.uneven & kIniRepeat)) << k.key << " is written twice";
        }
        n.Init(0);
        back.Init(0);
      }
    }
  }
}

}  // namespace
