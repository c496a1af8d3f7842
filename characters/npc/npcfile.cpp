// The record's INI keys: reading and writing one section by walking the rows of NpcKeys, attack
// sets and the level table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npckeys.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "platform/system.h"
#include "screens/hud/column.h"
#include "world/map/map.h"

namespace {

// Integers are held to the range of their field.
template <class T>
void Read(const TIniFile& ini, const char* section, const char* key, int32_t def, T& field) {
  ReadIniIntIn(ini, section, key, def, field);
}
// The record's life, thew, mana, attack, defence and experience: two of them, or one and a
// step of its size, still sum within 32 bits.
void ReadNumber(const TIniFile& ini, const char* section, const char* key, int32_t def, int32_t& field) {
  ReadIniIntIn(ini, section, key, def, field, -TNpc::kNumberMax, TNpc::kNumberMax);
}
// Into a text field of 32 bytes.
void Str(const TIniFile& ini, const char* section, const char* key, const char* def, char* out) {
  const std::string d = def;  // def may be out itself
  ini.GetString(section, key, d.c_str(), out, 32);
}

// Attack speeds in units of 500 ms, as many as 16 bits of milliseconds hold.
constexpr int32_t kMaxSpeedUnits = 65535 / 500;
uint16_t SpeedUnits(int32_t units) { return static_cast<uint16_t>(std::clamp(units, 0, kMaxSpeedUnits) * 500); }
uint16_t SpeedMs(int32_t ms) { return static_cast<uint16_t>(std::clamp(ms, 0, 65535)); }

std::string Key(const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof(key), format, n);
  return key;
}

std::string SetPathDir() {
  const char* dir = gc_GamePath.Get("Set");
  return dir ? dir : "";
}

bool IsOdd(int kind) { return kind & 1; }

}  // namespace

// ---- Reading and writing: the rows of NpcKeys ----------------------------------------------------

void TNpc::Load(const TIniFile& ini, const char* sec) {
  // Name and Kind come first; each row after them is for the Kinds it names.
  ReadIniKeys(ini, sec, NpcKeys(), *this);
  const bool spawner = m_byKind == 7;
  if (!spawner && m_byAction == 1) MakeWanderPoints(m_MapX, m_MapY);
  if (!spawner && (m_byState & kEffectPoison)) TintColumnLifeBar(m_sIndex, 0, 255, 0);
  m_Res.SetKind(m_byKind);
  m_byTurnMode = 0;
  if (!spawner) m_dwLastAttackTick = plat::TickMs();
}

void TNpc::Save(TIniFile& ini, const char* sec) {
  // Attack slot 0 holds what the fighters write of their attack.
  if (IsOdd(m_byKind) && m_byKind != 7) CopyIniTwins(NpcKeys(), *this, true);
  if (!(m_wSpecialKind & kSpecialBoost)) {
    WriteIniKeys(ini, sec, NpcKeys(), *this);
    return;
  }
  // A boosted character is written with its unboosted numbers and its boost bit, so that it
  // loads boosted with the same numbers; the record itself is put back as it was.
  const TNpcData boosted = *this;
  BoostNumbers(*this, 0);
  WriteIniKeys(ini, sec, NpcKeys(), *this);
  static_cast<TNpcData&>(*this) = boosted;
}

// ---- Attack sets and levels ---------------------------------------------------------------------

void TNpc::LoadAttackSet(const char* file, int keepSlot1) {
  if (!file || !*file) return;
  SetDataDir(SetPathDir() + "\\Attack");
  TIniFile ini;
  if (!ini.Load(file)) return;
  // The Default section, then the level's section with what Default gave as defaults; only the
  // level's speed is in milliseconds.
  const std::string level = Key("Level%d", m_sLevel);
  for (int pass = 0; pass < 2; ++pass) {
    const char* sec = pass == 0 ? "Default" : level.c_str();
    for (int i = 0; i < 3; ++i) {
      TAttackSlot& s = m_Attack[i];
      if (i == 1 && keepSlot1)
        s.nAttack = m_Attack[0].nAttack;
      else if (i > 0)
        s.nAttack = IniInt(ini, sec, Key("Attack%02d", i).c_str(), pass == 0 ? 110 : s.nAttack);
      Read(ini, sec, Key("AttackRadius%02d", i).c_str(), pass == 0 ? m_byAttackRadius : s.byRadius, s.byRadius);
      Read(ini, sec, Key("AttackLevel%02d", i).c_str(), pass == 0 ? m_sAttackLevel : s.wLevel, s.wLevel);
      const std::string speed = Key("AttackSpeed%02d", i);
      if (pass == 0)
        s.wInterval = SpeedUnits(IniInt(ini, sec, speed.c_str(), m_wAttackSpeed / 500));
      else
        s.wInterval = SpeedMs(IniInt(ini, sec, speed.c_str(), m_wAttackSpeed));
      Str(ini, sec, Key("AttackFile%02d", i).c_str(), pass == 0 ? m_szFlyIni : s.szFlyIni, s.szFlyIni);
    }
  }
  const TAttackSlot& s0 = m_Attack[0];
  m_wAttackSpeed = s0.wInterval;
  m_byAttackRadius = s0.byRadius;
  m_sAttackLevel = static_cast<int16_t>(s0.wLevel);
  std::memcpy(m_szFlyIni, s0.szFlyIni, sizeof(m_szFlyIni));
  OrderAttacks();
}

void TNpc::OrderAttacks() {
  const uint8_t r[3] = {m_Attack[0].byRadius, m_Attack[1].byRadius, m_Attack[2].byRadius};
  if (r[0] == r[1] && r[1] == r[2]) {
    m_byAttackOrder[0] = 0, m_byAttackOrder[1] = 1, m_byAttackOrder[2] = 2;
    return;
  }
  uint8_t sorted[3] = {r[0], r[1], r[2]};
  for (int i = 0; i < 2; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (sorted[j] > sorted[i]) std::swap(sorted[i], sorted[j]);
  // Each reach names the first slot that has it.
  for (int k = 0; k < 3; ++k) m_byAttackOrder[k] = static_cast<uint8_t>(std::find(r, r + 3, sorted[k]) - r);
}

void TNpc::CheckAttackSlots() {
  for (int i = 1; i < 3; ++i) {
    if (m_Attack[i].szFlyIni[0] && m_Attack[i].byRadius) continue;
    m_Attack[i] = m_Attack[0];
    m_Attack[i].nAttack = 107;
  }
}

void TNpc::SetLevel(int level) {
  SetDataDir("\\ini\\level");
  TIniFile ini;
  if (!ini.Load("level-npc.ini")) return;
  m_sLevel = static_cast<int16_t>(level);
  const std::string sec = Key("Level%d", level);
  ReadNumber(ini, sec.c_str(), "Exp", 10, m_nExp);
  ReadNumber(ini, sec.c_str(), "Life", 100, m_nLife);
  ReadNumber(ini, sec.c_str(), "Attack", 10, m_nAttack);
  ReadNumber(ini, sec.c_str(), "Defend", 10, m_nDefend);
  Read(ini, sec.c_str(), "Evade", 10, m_sEvade);
  m_nLifeMax = m_nLife;
  LoadAttackSet(m_szAttackSetFile, 0);
}
