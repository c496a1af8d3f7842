// The character record's keys: the one table that TNpc::Load and TNpc::Save walk.
#include "characters/npc/npckeys.h"

#include <cstdint>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/inifile.h"
#include "world/map/map.h"

// The steps of reading that need the record's own calls.
struct TNpcRows {
  // AttackSetFile: slot 0 takes the attack just read (the record's keys that it holds too), then
  // the set is read over it and the empty slots filled from slot 0.
  static void TakeAttackSet(TNpc& n) {
    CopyIniTwins(NpcKeys(), n, false);
    n.LoadAttackSet(n.m_szAttackSetFile, 0);
    if (n.m_byKind == 3) gc_Player.SetDefImgIfEmpty(n.m_szNpcIni);
    n.CheckAttackSlots();
  }
};

namespace {

using Key = TIniKey<TNpc>;
using Field = TIniField (*)(TNpc&);
using Test = bool (*)(const TNpc&);

// Which records a row is for, by Kind (a spawner is Kind 7).
constexpr Test kAll = nullptr;  // every record, the spawner too
bool Never(const TNpc&) { return false; }
bool Record(const TNpc& n) { return n.m_byKind != 7; }  // every Kind but the spawner
bool Odd(const TNpc& n) { return (n.m_byKind & 1) && n.m_byKind != 7; }
bool Group(const TNpc& n) { return n.m_byKind == 2 || n.m_byKind == 4 || n.m_byKind == 6; }  // Mana: the group
bool Player(const TNpc& n) { return n.m_byKind == 3; }
bool OddNotPlayer(const TNpc& n) { return Odd(n) && n.m_byKind != 3; }
bool Kind4(const TNpc& n) { return n.m_byKind == 4; }  // the creature that can be hurt
bool Spawner(const TNpc& n) { return n.m_byKind == 7; }
bool UnderEffects(const TNpc& n) { return Odd(n) && n.m_byState != 0; }
bool OnPatrol(const TNpc& n) { return Record(n) && n.m_byAction == 2; }  // Action 2

constexpr int32_t kNum = TNpc::kNumberMax;

// A number held to its field's type.
constexpr Key Int(const char* key, Test read, Test write, uint8_t step, int32_t def, Field field,
                  uint8_t uneven = kIniEven) {
  Key k{key, field, def};
  k.step = step;
  k.reads = read;
  k.writes = write;
  k.uneven = uneven;
  return k;
}
// Life, thew, mana, attack, defence and experience: two of them, or one and a step of its size,
// still sum within 32 bits.
constexpr Key Num(const char* key, Test read, Test write, uint8_t step, int32_t def, Field field,
                  uint8_t uneven = kIniEven) {
  Key k = Int(key, read, write, step, def, field, uneven);
  k.lo = -kNum;
  k.hi = kNum;
  return k;
}
// At most 31 characters.
constexpr Key Text(const char* key, Test read, Test write, uint8_t step, Field field, const char* def = "") {
  Key k = Int(key, read, write, step, 0, field);
  k.defText = def;
  return k;
}
constexpr Key Effect(const char* key, uint8_t step, Field field) {
  return Int(key, UnderEffects, UnderEffects, step, 0, field);
}
// A direction 0..7; any other reads as 0 (directions index the step tables).
constexpr Key Dir(Test kinds, uint8_t step, Field field) {
  Key k = Int("Dir", kinds, kinds, step, 0, field);
  k.read = TIniRead::kOrDefault;
  k.lo = 0;
  k.hi = 7;
  return k;
}
constexpr Key Then(Key row, void (*then)(TNpc&)) {
  row.then = then;
  return row;
}
// A key whose number attack slot 0 holds as well; back: a save takes it back from the slot.
constexpr Key Slot0(Key row, Field slot0, bool back) {
  row.twin = slot0;
  row.twinBack = back;
  return row;
}

// A step of 0 to 255 pixels; an odd speed above 2 moves up to the even one above it (255, which
// has none, goes down to 254). Written as it is: a speed read raised stays raised.
void TakeWalkSpeed(TNpc& n, int32_t v) {
  if (v > 2 && (v & 1)) v = v == 255 ? 254 : v + 1;
  n.m_byWalkSpeed = static_cast<uint8_t>(v);
}
constexpr Key WalkSpeed() {
  Key k = Int("WalkSpeed", Record, Record, 9, 1, [](TNpc& n) -> TIniField { return n.m_byWalkSpeed; });
  k.take = TakeWalkSpeed;
  return k;
}
// Milliseconds in the field, units of 500 ms in the file (as many as 16 bits hold): the remainder
// is not written.
constexpr Key AttackSpeed() {
  Key k = Int("AttackSpeed", Odd, Odd, 24, 0, [](TNpc& n) -> TIniField { return n.m_wAttackSpeed; });
  k.scale = 500;
  return k;
}
void HoldToMap(TNpc& n) { Map.ClampToMap(n.m_MapX, n.m_MapY); }
// SpecialKind with the boost bit: the stored numbers are the unboosted ones, the boost is applied
// to them.
void Boost(TNpc& n) {
  if (!(n.m_wSpecialKind & kSpecialBoost)) return;
  n.m_byBoostFrames = 0;
  n.m_wSpecialKind &= static_cast<uint16_t>(~kSpecialBoost);
  n.SetBoost(1);
}
// FixedPos: eight x, y pairs of 32-bit numbers as 64 hex bytes, each point held to the map.
constexpr Key FixedPos() {
  Key k = Int("FixedPos", OnPatrol, OnPatrol, 76, 0, [](TNpc& n) { return TIniField::Bytes(n.m_FixedPos); });
  k.then = [](TNpc& n) {
    for (TMapPoint& p : n.m_FixedPos)
      if (p.x) Map.ClampToMap(p.x, p.y);
  };
  return k;
}
// Read last of the odd Kinds' keys; the player's default attack set is its default.
constexpr Key AttackSetFile() {
  Key k = Text("AttackSetFile", Odd, Odd, 71, [](TNpc& n) -> TIniField { return n.m_szAttackSetFile; });
  k.defTextOf = [](const TNpc& n) -> const char* { return n.m_byKind == 3 ? gc_Player.m_szDefAttackFile : ""; };
  k.then = TNpcRows::TakeAttackSet;
  return k;
}

#define FIELD(member) [](TNpc& n) -> TIniField { return n.member; }
#define SLOT0(member) [](TNpc& n) -> TIniField { return n.m_Attack[0].member; }
#define PLAYER(member) [](TNpc&) -> TIniField { return gc_Player.member; }

// The odd Kinds' keys are the fighters' (and the player's and partners'); the even Kinds keep
// their defaults for them. The spawner's keys are its own: the same names for other uses, in
// slot 0..2 and Level and ManaMax, and read in another order than written.
// clang-format off
const Key kKeys[] = {
    Text("Name",              kAll,         kAll,          1, FIELD(m_szName), kNamelessName),
    Int("Kind",               kAll,         kAll,          2, 0, FIELD(m_byKind)),
    // ---- Every Kind but the spawner.
    Text("NpcIni",            Record,       Record,        3, FIELD(m_szNpcIni)),
    Dir(Record, 4, FIELD(m_byDir)),
    Int("MapX",               Record,       Record,        5, 0, FIELD(m_MapX)),
    Then(Int("MapY",          Record,       Record,        6, 0, FIELD(m_MapY)), HoldToMap),
    Int("Action",             Record,       Record,        7, 0, FIELD(m_byAction)),
    WalkSpeed(),
    Int("PathFinder",         Record,       Record,       10, 0, FIELD(m_byPathFinder)),
    Int("DialogRadius",       Record,       Record,       11, 1, FIELD(m_byDialogRadius)),
    Text("ScriptFile",        Record,       Record,       12, FIELD(m_szScriptFile)),
    Int("LightColor",         Record,       Record,       13, 0, FIELD(m_byLightColor)),
    // The player's riding state, which the player's body loads with: its row is the player's own
    // (PlayerKeys), which reads and writes it in the same section; read here first.
    Int("PlayerState",        Player,       Never,        14, 0, PLAYER(m_sPlayerState), kIniNotWritten),
    // Written by every Kind; read with the odd Kinds' keys, and by Kind 4 (below).
    Int("HurtTxtCorR",        Odd,          Record,       52, 255, FIELD(m_byHurtTxtCor[0]), kIniNotRead),
    Int("HurtTxtCorG",        Odd,          Record,       53, 0, FIELD(m_byHurtTxtCor[1]), kIniNotRead),
    Int("HurtTxtCorB",        Odd,          Record,       54, 0, FIELD(m_byHurtTxtCor[2]), kIniNotRead),
    Int("AIStyle",            Record,       Record,        8, 5, FIELD(m_wAIStyle)),
    Int("FaceIcon",           Record,       Record,       18, 0, FIELD(m_byFaceIcon)),
    // ---- Kinds 2, 4, 6.
    Num("Mana",               Group,        Group,        15, 100, FIELD(m_nMana)),
    Text("DeathScript",       Group,        Group,        17, FIELD(m_szDeathScript)),
    Int("VisionRadius",       Group,        Group,        16, 10, FIELD(m_byVisionRadius)),
    // ---- The odd Kinds. Save first takes AttackRadius, Attack, AttackSpeed and FlyIni back
    // from attack slot 0, and a boosted record's numbers are written unboosted.
    Int("State",              Odd,          Odd,          22, 0, FIELD(m_byState)),
    Slot0(AttackSpeed(), SLOT0(wInterval), true),
    Int("Relation",           Odd,          Odd,          23, 0, FIELD(m_byRelation)),
    Int("Fight",              Odd,          Odd,          49, 0, FIELD(m_dwFight)),
    // Read by every Kind, written by the odd ones only.
    Num("Life",               Record,       Odd,          19, 100, FIELD(m_nLife), kIniNotWritten),
    Num("LifeMax",            Record,       Odd,          20, 100, FIELD(m_nLifeMax), kIniNotWritten),
    Num("Thew",               Odd,          Odd,          25, 100, FIELD(m_nThew)),
    Num("ThewMax",            Odd,          Odd,          26, 100, FIELD(m_nThewMax)),
    Num("Mana",               Odd,          Odd,          27, 100, FIELD(m_nMana)),
    Num("ManaMax",            Odd,          Odd,          28, 100, FIELD(m_nManaMax)),
    Slot0(Num("Attack",       Odd,          Odd,          29, 10, FIELD(m_nAttack)), SLOT0(nAttack), true),
    Num("Defend",             Record,       Odd,          21, 10, FIELD(m_nDefend), kIniNotWritten),
    Int("Evade",              Odd,          Odd,          30, 10, FIELD(m_sEvade)),
    Num("Exp",                Odd,          Odd,          39, 10, FIELD(m_nExp)),
    Num("LevelUpExp",         Odd,          Odd,          40, 100, FIELD(m_nLevelUpExp)),
    Int("Level",              Odd,          Odd,          41, 10, FIELD(m_sLevel)),
    // The slot's level is the flight's: the record keeps its own.
    Slot0(Int("AttackLevel",  Odd,          Odd,          42, 1, FIELD(m_sAttackLevel)), SLOT0(wLevel), false),
    Int("Lum",                Odd,          Odd,          43, 0, FIELD(m_byLum)),
    Int("VisionRadius",       Odd,          Odd,          44, 10, FIELD(m_byVisionRadius)),
    Slot0(Int("AttackRadius", Odd,          Odd,          45, 1, FIELD(m_byAttackRadius)), SLOT0(byRadius), true),
    Text("BodyIni",           Odd,          Odd,          46, FIELD(m_szBodyIni)),
    Slot0(Text("FlyIni",      Odd,          Odd,          47, FIELD(m_szFlyIni)), SLOT0(szFlyIni), true),
    Text("DeathScript",       Odd,          Odd,          51, FIELD(m_szDeathScript)),
    Text("DuelFile",          Odd,          Odd,          48, FIELD(m_szDuelFile)),
    Int("DefendIce",          Odd,          Odd,          31, 0, FIELD(m_byDefendIce)),
    Int("DefendFire",         Odd,          Odd,          32, 0, FIELD(m_byDefendFire)),
    Int("DefendPoison",       Odd,          Odd,          33, 0, FIELD(m_byDefendPoison)),
    Int("DefendLighting",     Odd,          Odd,          34, 0, FIELD(m_byDefendLighting)),
    Int("DefendNormalAdd",    Odd,          Odd,          35, 0, FIELD(m_byDefendNormalAdd)),
    Int("DefendNormalSub",    Odd,          Odd,          36, 0, FIELD(m_byDefendNormalSub)),
    Int("AttackType",         Odd,          Odd,          38, 0, FIELD(m_byAttackType)),
    Int("DefendSpecialSub",   Odd,          Odd,          37, 0, FIELD(m_wDefendSpecialSub)),
    AttackSetFile(),
    Text("DefAttackFile",     Player,       Player,       50, PLAYER(m_szDefAttackFile)),
    Int("Goods",              OddNotPlayer, OddNotPlayer, 55, 0, FIELD(m_sGoods)),
    Then(Int("SpecialKind",   OddNotPlayer, OddNotPlayer, 56, 0, FIELD(m_wSpecialKind)), Boost),
    Effect("LastFrame0",  57, FIELD(m_nEffectLength[0])),
    Effect("PastFrame0",  58, FIELD(m_nEffectElapsed[0])),
    Effect("SpInterval0", 59, FIELD(m_sEffectInterval[0])),
    Effect("SpDamage0",   60, FIELD(m_nEffectAmount[0])),
    Effect("LastFrame1",  61, FIELD(m_nEffectLength[1])),
    Effect("PastFrame1",  62, FIELD(m_nEffectElapsed[1])),
    Effect("SpInterval1", 63, FIELD(m_sEffectInterval[1])),
    Effect("SpDamage1",   64, FIELD(m_nEffectAmount[1])),
    Effect("LastFrame2",  65, FIELD(m_nEffectLength[2])),
    Effect("PastFrame2",  66, FIELD(m_nEffectElapsed[2])),
    Effect("SpDamage2",   67, FIELD(m_nEffectAmount[2])),
    Effect("LastFrame3",  68, FIELD(m_nEffectLength[3])),
    Effect("PastFrame3",  69, FIELD(m_nEffectElapsed[3])),
    Effect("SpDamage3",   70, FIELD(m_nEffectAmount[3])),
    // ---- Kind 4: its text colour once more, where every Kind wrote it.
    Text("BodyIni",           Kind4,        Kind4,        72, FIELD(m_szBodyIni)),
    Int("HurtTxtCorR",        Kind4,        Kind4,        73, 255, FIELD(m_byHurtTxtCor[0]), kIniRepeat),
    Int("HurtTxtCorG",        Kind4,        Kind4,        74, 0, FIELD(m_byHurtTxtCor[1]), kIniRepeat),
    Int("HurtTxtCorB",        Kind4,        Kind4,        75, 0, FIELD(m_byHurtTxtCor[2]), kIniRepeat),
    // ---- Action 2: the patrol points.
    FixedPos(),
    // ---- The spawner, Kind 7; its read steps are its own order.
    Text("NpcIni",            Spawner,      Spawner,       3, FIELD(m_szNpcIni)),
    Dir(Spawner, 4, FIELD(m_byDir)),
    Int("MapX",               Spawner,      Spawner,       5, 0, FIELD(m_MapX)),
    Then(Int("MapY",          Spawner,      Spawner,       6, 0, FIELD(m_MapY)), HoldToMap),
    Text("DeathScript",       Spawner,      Spawner,       7, FIELD(m_szDeathScript)),
    Text("BodyIni",           Spawner,      Spawner,       8, FIELD(m_szBodyIni)),
    Int("VisionRadius",       Spawner,      Spawner,       9, 10, FIELD(m_byVisionRadius)),
    Num("Life",               Spawner,      Spawner,      10, 100, FIELD(m_nLife)),
    Num("LifeMax",            Spawner,      Spawner,      11, 100, FIELD(m_nLifeMax)),
    Num("Defend",             Spawner,      Spawner,      12, 10, FIELD(m_nDefend)),
    Int("Goods",              Spawner,      Spawner,      14, 0, FIELD(m_sGoods)),
    Int("Lum",                Spawner,      Spawner,      15, 0, FIELD(m_byLum)),
    Num("Exp",                Spawner,      Spawner,      13, 10, FIELD(m_nExp)),
    Int("AttackLevel",        Spawner,      Spawner,      16, 1, FIELD(m_sAttackLevel)),
    Int("Relation",           Spawner,      Spawner,      20, 0, FIELD(m_byRelation)),
    Int("HurtTxtCorR",        Spawner,      Spawner,      17, 255, FIELD(m_byHurtTxtCor[0])),
    Int("HurtTxtCorG",        Spawner,      Spawner,      18, 0, FIELD(m_byHurtTxtCor[1])),
    Int("HurtTxtCorB",        Spawner,      Spawner,      19, 0, FIELD(m_byHurtTxtCor[2])),
    Int("DefendIce",          Spawner,      Spawner,      26, 100, FIELD(m_byDefendIce)),
    Int("DefendFire",         Spawner,      Spawner,      27, 100, FIELD(m_byDefendFire)),
    Int("DefendPoison",       Spawner,      Spawner,      28, 100, FIELD(m_byDefendPoison)),
    Int("DefendLighting",     Spawner,      Spawner,      29, 100, FIELD(m_byDefendLighting)),
    // The creatures' template files, how many it makes at once and the ticks between.
    Text("Creature1",         Spawner,      Spawner,      21, FIELD(m_Attack[0].szFlyIni)),
    Text("Creature2",         Spawner,      Spawner,      22, FIELD(m_Attack[1].szFlyIni)),
    Text("Creature3",         Spawner,      Spawner,      23, FIELD(m_Attack[2].szFlyIni)),
    Int("CreatureCount",      Spawner,      Spawner,      24, 0, FIELD(m_Attack[0].byRadius)),
    Int("CreatureInterval",   Spawner,      Spawner,      25, 0, FIELD(m_Attack[0].wLevel)),
    Int("CreateAlways",       Spawner,      Spawner,      30, 1, FIELD(m_sLevel)),
    Int("CreatureCreated",    Spawner,      Spawner,      31, 0, FIELD(m_nManaMax)),
};
// clang-format on

#undef FIELD
#undef SLOT0
#undef PLAYER

}  // namespace

std::span<const TIniKey<TNpc>> NpcKeys() { return kKeys; }
