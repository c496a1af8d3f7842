// The character record's keys: the one table that TNpc::Load and TNpc::Save walk.
#include "characters/npc/npckeys.h"

#include <cstdint>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/iniint.h"

int32_t TNpcField::Get() const {
  switch (type) {
    case kU8: return *static_cast<uint8_t*>(p);
    case kI16: return *static_cast<int16_t*>(p);
    case kU16: return *static_cast<uint16_t*>(p);
    case kI32: return *static_cast<int32_t*>(p);
    case kU32: return static_cast<int32_t>(*static_cast<uint32_t*>(p));
    default: return 0;
  }
}

void TNpcField::Set(int32_t v) const {
  switch (type) {
    case kU8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
    case kI16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case kU16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case kI32: *static_cast<int32_t*>(p) = v; break;
    case kU32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v); break;
    default: break;
  }
}

int32_t TNpcField::Min() const {
  switch (type) {
    case kI16: return kIniFieldMin<int16_t>;
    case kI32: return kIniFieldMin<int32_t>;
    default: return 0;
  }
}

int32_t TNpcField::Max() const {
  switch (type) {
    case kU8: return kIniFieldMax<uint8_t>;
    case kI16: return kIniFieldMax<int16_t>;
    case kU16: return kIniFieldMax<uint16_t>;
    case kI32: return kIniFieldMax<int32_t>;
    case kU32: return kIniFieldMax<uint32_t>;
    default: return 0;
  }
}

namespace {

bool Applies(TNpcKinds kinds, int kind) {
  const bool odd = (kind & 1) && kind != 7;
  switch (kinds) {
    case TNpcKinds::kNone: return false;
    case TNpcKinds::kAll: return true;
    case TNpcKinds::kRecord: return kind != 7;
    case TNpcKinds::kOdd: return odd;
    case TNpcKinds::kGroup: return kind == 2 || kind == 4 || kind == 6;
    case TNpcKinds::kPlayer: return kind == 3;
    case TNpcKinds::kOddNotPlayer: return odd && kind != 3;
    case TNpcKinds::kKind4: return kind == 4;
    case TNpcKinds::kSpawner: return kind == 7;
  }
  return false;
}

bool Holds(TNpcWhen when, const TNpcData& d) {
  switch (when) {
    case TNpcWhen::kAlways: return true;
    case TNpcWhen::kEffects: return d.m_byState != 0;
    case TNpcWhen::kPatrol: return d.m_byAction == 2;
  }
  return false;
}

using K = TNpcKinds;
using V = TNpcValue;
constexpr int32_t kLo = INT32_MIN, kHi = INT32_MAX;  // the field's own range
constexpr int32_t kNum = TNpc::kNumberMax;

// A number held to its field's type.
constexpr TNpcKey Int(const char* key, K read, K write, uint8_t step, int32_t def, TNpcField (*field)(TNpcData&),
                      uint8_t uneven = kNpcEven) {
  return {key, read, write, TNpcWhen::kAlways, step, V::kInt, kLo, kHi, def, "", field, uneven, TNpcThen::kNothing};
}
// Life, thew, mana, attack, defence and experience: two of them, or one and a step of its size,
// still sum within 32 bits.
constexpr TNpcKey Num(const char* key, K read, K write, uint8_t step, int32_t def, TNpcField (*field)(TNpcData&),
                      uint8_t uneven = kNpcEven) {
  return {key, read, write, TNpcWhen::kAlways, step, V::kInt, -kNum, kNum, def, "", field, uneven, TNpcThen::kNothing};
}
constexpr TNpcKey Text(const char* key, K read, K write, uint8_t step, TNpcField (*field)(TNpcData&),
                       const char* def = "") {
  return {key, read, write, TNpcWhen::kAlways, step, V::kText, 0, 0, 0, def, field, kNpcEven, TNpcThen::kNothing};
}
constexpr TNpcKey Effect(const char* key, uint8_t step, TNpcField (*field)(TNpcData&)) {
  return {key, K::kOdd, K::kOdd,  TNpcWhen::kEffects, step, V::kInt, kLo, kHi, 0,
          "",  field,   kNpcEven, TNpcThen::kNothing};
}
constexpr TNpcKey Value(const char* key, K kinds, uint8_t step, V value, int32_t def, TNpcField (*field)(TNpcData&),
                        uint8_t uneven = kNpcEven) {
  return {key, kinds, kinds, TNpcWhen::kAlways, step, value, kLo, kHi, def, "", field, uneven, TNpcThen::kNothing};
}
constexpr TNpcKey Then(TNpcKey row, TNpcThen then) {
  row.then = then;
  return row;
}
// A key whose number attack slot 0 holds as well; back: a save takes it back from the slot.
constexpr TNpcKey Slot0(TNpcKey row, TNpcField (*slot0)(TAttackSlot&), bool back) {
  row.slot0 = slot0;
  row.slot0Back = back;
  return row;
}

#define FIELD(member) [](TNpcData& d) -> TNpcField { return d.member; }
#define SLOT0(member) [](TAttackSlot& s) -> TNpcField { return s.member; }
#define PLAYER(member) [](TNpcData&) -> TNpcField { return gc_Player.member; }

// The odd Kinds' keys are the fighters' (and the player's and partners'); the even Kinds keep
// their defaults for them. The spawner's keys are its own: the same names for other uses, in
// slot 0..2 and Level and ManaMax, and read in another order than written.
// clang-format off
const TNpcKey kKeys[] = {
    Text("Name",             K::kAll,     K::kAll,     1, FIELD(m_szName), kNamelessName),
    Int("Kind",              K::kAll,     K::kAll,     2, 0, FIELD(m_byKind)),
    // ---- Every Kind but the spawner.
    Text("NpcIni",           K::kRecord,  K::kRecord,  3, FIELD(m_szNpcIni)),
    Value("Dir",             K::kRecord,  4, V::kDir, 0, FIELD(m_byDir)),
    Int("MapX",              K::kRecord,  K::kRecord,  5, 0, FIELD(m_MapX)),
    Then(Int("MapY",         K::kRecord,  K::kRecord,  6, 0, FIELD(m_MapY)), TNpcThen::kHoldToMap),
    Int("Action",            K::kRecord,  K::kRecord,  7, 0, FIELD(m_byAction)),
    // Written as it is: a speed read raised stays raised.
    Value("WalkSpeed",       K::kRecord,  9, V::kWalkSpeed, 1, FIELD(m_byWalkSpeed)),
    Int("PathFinder",        K::kRecord,  K::kRecord, 10, 0, FIELD(m_byPathFinder)),
    Int("DialogRadius",      K::kRecord,  K::kRecord, 11, 1, FIELD(m_byDialogRadius)),
    Text("ScriptFile",       K::kRecord,  K::kRecord, 12, FIELD(m_szScriptFile)),
    Int("LightColor",        K::kRecord,  K::kRecord, 13, 0, FIELD(m_byLightColor)),
    // The player's riding state: the player's own keys write it, into the same section.
    Int("PlayerState",       K::kPlayer,  K::kNone,   14, 0, PLAYER(m_sPlayerState), kNpcNotWritten),
    // Written by every Kind; read with the odd Kinds' keys, and by Kind 4 (below).
    Int("HurtTxtCorR",       K::kOdd,     K::kRecord, 52, 255, FIELD(m_byHurtTxtCor[0]), kNpcNotRead),
    Int("HurtTxtCorG",       K::kOdd,     K::kRecord, 53, 0, FIELD(m_byHurtTxtCor[1]), kNpcNotRead),
    Int("HurtTxtCorB",       K::kOdd,     K::kRecord, 54, 0, FIELD(m_byHurtTxtCor[2]), kNpcNotRead),
    Int("AIStyle",           K::kRecord,  K::kRecord,  8, 5, FIELD(m_wAIStyle)),
    Int("FaceIcon",          K::kRecord,  K::kRecord, 18, 0, FIELD(m_byFaceIcon)),
    // ---- Kinds 2, 4, 6.
    Num("Mana",              K::kGroup,   K::kGroup,  15, 100, FIELD(m_nMana)),
    Text("DeathScript",      K::kGroup,   K::kGroup,  17, FIELD(m_szDeathScript)),
    Int("VisionRadius",      K::kGroup,   K::kGroup,  16, 10, FIELD(m_byVisionRadius)),
    // ---- The odd Kinds. Save first takes AttackRadius, Attack, AttackSpeed and FlyIni back
    // from attack slot 0, and a boosted record's numbers are written unboosted.
    Int("State",             K::kOdd,     K::kOdd,    22, 0, FIELD(m_byState)),
    // Milliseconds divided by 500: the remainder is not written.
    Slot0(Value("AttackSpeed", K::kOdd,   24, V::kAttackSpeed, 0, FIELD(m_wAttackSpeed), kNpcChanged),
          SLOT0(wInterval), true),
    Int("Relation",          K::kOdd,     K::kOdd,    23, 0, FIELD(m_byRelation)),
    Int("Fight",             K::kOdd,     K::kOdd,    49, 0, FIELD(m_dwFight)),
    // Read by every Kind, written by the odd ones only.
    Num("Life",              K::kRecord,  K::kOdd,    19, 100, FIELD(m_nLife), kNpcNotWritten),
    Num("LifeMax",           K::kRecord,  K::kOdd,    20, 100, FIELD(m_nLifeMax), kNpcNotWritten),
    Num("Thew",              K::kOdd,     K::kOdd,    25, 100, FIELD(m_nThew)),
    Num("ThewMax",           K::kOdd,     K::kOdd,    26, 100, FIELD(m_nThewMax)),
    Num("Mana",              K::kOdd,     K::kOdd,    27, 100, FIELD(m_nMana)),
    Num("ManaMax",           K::kOdd,     K::kOdd,    28, 100, FIELD(m_nManaMax)),
    Slot0(Num("Attack",      K::kOdd,     K::kOdd,    29, 10, FIELD(m_nAttack)), SLOT0(nAttack), true),
    Num("Defend",            K::kRecord,  K::kOdd,    21, 10, FIELD(m_nDefend), kNpcNotWritten),
    Int("Evade",             K::kOdd,     K::kOdd,    30, 10, FIELD(m_sEvade)),
    Num("Exp",               K::kOdd,     K::kOdd,    39, 10, FIELD(m_nExp)),
    Num("LevelUpExp",        K::kOdd,     K::kOdd,    40, 100, FIELD(m_nLevelUpExp)),
    Int("Level",             K::kOdd,     K::kOdd,    41, 10, FIELD(m_sLevel)),
    // The slot's level is the flight's: the record keeps its own.
    Slot0(Int("AttackLevel", K::kOdd,     K::kOdd,    42, 1, FIELD(m_sAttackLevel)), SLOT0(wLevel), false),
    Int("Lum",               K::kOdd,     K::kOdd,    43, 0, FIELD(m_byLum)),
    Int("VisionRadius",      K::kOdd,     K::kOdd,    44, 10, FIELD(m_byVisionRadius)),
    Slot0(Int("AttackRadius", K::kOdd,    K::kOdd,    45, 1, FIELD(m_byAttackRadius)), SLOT0(byRadius), true),
    Text("BodyIni",          K::kOdd,     K::kOdd,    46, FIELD(m_szBodyIni)),
    Slot0(Text("FlyIni",     K::kOdd,     K::kOdd,    47, FIELD(m_szFlyIni)), SLOT0(szFlyIni), true),
    Text("DeathScript",      K::kOdd,     K::kOdd,    51, FIELD(m_szDeathScript)),
    Text("DuelFile",         K::kOdd,     K::kOdd,    48, FIELD(m_szDuelFile)),
    Int("DefendIce",         K::kOdd,     K::kOdd,    31, 0, FIELD(m_byDefendIce)),
    Int("DefendFire",        K::kOdd,     K::kOdd,    32, 0, FIELD(m_byDefendFire)),
    Int("DefendPoison",      K::kOdd,     K::kOdd,    33, 0, FIELD(m_byDefendPoison)),
    Int("DefendLighting",    K::kOdd,     K::kOdd,    34, 0, FIELD(m_byDefendLighting)),
    Int("DefendNormalAdd",   K::kOdd,     K::kOdd,    35, 0, FIELD(m_byDefendNormalAdd)),
    Int("DefendNormalSub",   K::kOdd,     K::kOdd,    36, 0, FIELD(m_byDefendNormalSub)),
    Int("AttackType",        K::kOdd,     K::kOdd,    38, 0, FIELD(m_byAttackType)),
    Int("DefendSpecialSub",  K::kOdd,     K::kOdd,    37, 0, FIELD(m_wDefendSpecialSub)),
    // Read last of the odd Kinds' keys; the player's default attack set is its default.
    Value("AttackSetFile",   K::kOdd,     71, V::kAttackSet, 0, FIELD(m_szAttackSetFile)),
    Text("DefAttackFile",    K::kPlayer,  K::kPlayer, 50, PLAYER(m_szDefAttackFile)),
    Int("Goods",             K::kOddNotPlayer, K::kOddNotPlayer, 55, 0, FIELD(m_sGoods)),
    Then(Int("SpecialKind",  K::kOddNotPlayer, K::kOddNotPlayer, 56, 0, FIELD(m_wSpecialKind)), TNpcThen::kBoost),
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
    Text("BodyIni",          K::kKind4,   K::kKind4,  72, FIELD(m_szBodyIni)),
    Int("HurtTxtCorR",       K::kKind4,   K::kKind4,  73, 255, FIELD(m_byHurtTxtCor[0]), kNpcRepeat),
    Int("HurtTxtCorG",       K::kKind4,   K::kKind4,  74, 0, FIELD(m_byHurtTxtCor[1]), kNpcRepeat),
    Int("HurtTxtCorB",       K::kKind4,   K::kKind4,  75, 0, FIELD(m_byHurtTxtCor[2]), kNpcRepeat),
    // ---- Action 2: the patrol points.
    {"FixedPos", K::kRecord, K::kRecord, TNpcWhen::kPatrol, 76, V::kPoints, kLo, kHi, 0, "", FIELD(m_FixedPos), kNpcEven, TNpcThen::kNothing},
    // ---- The spawner, Kind 7; its read steps are its own order.
    Text("NpcIni",           K::kSpawner, K::kSpawner,  3, FIELD(m_szNpcIni)),
    Value("Dir",             K::kSpawner,  4, V::kDir, 0, FIELD(m_byDir)),
    Int("MapX",              K::kSpawner, K::kSpawner,  5, 0, FIELD(m_MapX)),
    Then(Int("MapY",         K::kSpawner, K::kSpawner,  6, 0, FIELD(m_MapY)), TNpcThen::kHoldToMap),
    Text("DeathScript",      K::kSpawner, K::kSpawner,  7, FIELD(m_szDeathScript)),
    Text("BodyIni",          K::kSpawner, K::kSpawner,  8, FIELD(m_szBodyIni)),
    Int("VisionRadius",      K::kSpawner, K::kSpawner,  9, 10, FIELD(m_byVisionRadius)),
    Num("Life",              K::kSpawner, K::kSpawner, 10, 100, FIELD(m_nLife)),
    Num("LifeMax",           K::kSpawner, K::kSpawner, 11, 100, FIELD(m_nLifeMax)),
    Num("Defend",            K::kSpawner, K::kSpawner, 12, 10, FIELD(m_nDefend)),
    Int("Goods",             K::kSpawner, K::kSpawner, 14, 0, FIELD(m_sGoods)),
    Int("Lum",               K::kSpawner, K::kSpawner, 15, 0, FIELD(m_byLum)),
    Num("Exp",               K::kSpawner, K::kSpawner, 13, 10, FIELD(m_nExp)),
    Int("AttackLevel",       K::kSpawner, K::kSpawner, 16, 1, FIELD(m_sAttackLevel)),
    Int("Relation",          K::kSpawner, K::kSpawner, 20, 0, FIELD(m_byRelation)),
    Int("HurtTxtCorR",       K::kSpawner, K::kSpawner, 17, 255, FIELD(m_byHurtTxtCor[0])),
    Int("HurtTxtCorG",       K::kSpawner, K::kSpawner, 18, 0, FIELD(m_byHurtTxtCor[1])),
    Int("HurtTxtCorB",       K::kSpawner, K::kSpawner, 19, 0, FIELD(m_byHurtTxtCor[2])),
    Int("DefendIce",         K::kSpawner, K::kSpawner, 26, 100, FIELD(m_byDefendIce)),
    Int("DefendFire",        K::kSpawner, K::kSpawner, 27, 100, FIELD(m_byDefendFire)),
    Int("DefendPoison",      K::kSpawner, K::kSpawner, 28, 100, FIELD(m_byDefendPoison)),
    Int("DefendLighting",    K::kSpawner, K::kSpawner, 29, 100, FIELD(m_byDefendLighting)),
    // The creatures' template files, how many it makes at once and the ticks between.
    Text("Creature1",        K::kSpawner, K::kSpawner, 21, FIELD(m_Attack[0].szFlyIni)),
    Text("Creature2",        K::kSpawner, K::kSpawner, 22, FIELD(m_Attack[1].szFlyIni)),
    Text("Creature3",        K::kSpawner, K::kSpawner, 23, FIELD(m_Attack[2].szFlyIni)),
    Int("CreatureCount",     K::kSpawner, K::kSpawner, 24, 0, FIELD(m_Attack[0].byRadius)),
    Int("CreatureInterval",  K::kSpawner, K::kSpawner, 25, 0, FIELD(m_Attack[0].wLevel)),
    Int("CreateAlways",      K::kSpawner, K::kSpawner, 30, 1, FIELD(m_sLevel)),
    Int("CreatureCreated",   K::kSpawner, K::kSpawner, 31, 0, FIELD(m_nManaMax)),
};
// clang-format on

#undef FIELD
#undef SLOT0
#undef PLAYER

}  // namespace

bool TNpcKey::ReadBy(const TNpcData& d) const { return Applies(read, d.m_byKind) && Holds(when, d); }
bool TNpcKey::WrittenBy(const TNpcData& d) const { return Applies(write, d.m_byKind) && Holds(when, d); }

std::span<const TNpcKey> NpcKeys() { return kKeys; }
