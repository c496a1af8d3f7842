// The record's INI keys: reading and writing one section by Kind, the spawner's keys, attack
// sets and the level table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "platform/system.h"
#include "screens/hud/column.h"
#include "world/map/map.h"

namespace {

int32_t Int(const TIniFile& ini, const char* section, const char* key, int32_t def) {
  int32_t v = def;
  ini.GetInt(section, key, def, &v);
  return v;
}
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
void Str(const TIniFile& ini, const char* section, const char* key, const char* def, char (&out)[32]) {
  const std::string d = def;  // def may be out itself
  ini.GetString(section, key, d.c_str(), out, sizeof(out));
}

// A step of 0 to 255 pixels; an odd speed above 2 moves up to the even one above it (255, which
// has none, goes down to 254).
uint8_t WalkSpeedOf(int32_t v) {
  v = std::clamp(v, 0, 255);
  if (v > 2 && (v & 1)) v = v == 255 ? 254 : v + 1;
  return static_cast<uint8_t>(v);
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

void SetStr(TIniFile& ini, const char* section, const char* key, const char* value) {
  ini.SetString(section, key, value);
}

std::string SetPathDir() {
  const char* dir = gc_GamePath.Get("Set");
  return dir ? dir : "";
}

bool IsOdd(int kind) { return kind & 1; }
bool IsGroupKind(int kind) { return kind == 2 || kind == 4 || kind == 6; }

}  // namespace

// ---- Reading ------------------------------------------------------------------------------------

void TNpc::Load(const TIniFile& ini, const char* sec) {
  Str(ini, sec, "Name", kNamelessName, m_szName);
  Read(ini, sec, "Kind", 0, m_byKind);
  if (m_byKind == 7) {
    LoadSpawner(ini, sec);
    return;
  }
  Str(ini, sec, "NpcIni", "", m_szNpcIni);
  Read(ini, sec, "Dir", 0, m_byDir);
  if (m_byDir > 7) m_byDir = 0;  // directions index the step tables
  Read(ini, sec, "MapX", 0, m_MapX);
  Read(ini, sec, "MapY", 0, m_MapY);
  Map.ClampToMap(m_MapX, m_MapY);
  Read(ini, sec, "Action", 0, m_byAction);
  Read(ini, sec, "AIStyle", 5, m_wAIStyle);
  m_byWalkSpeed = WalkSpeedOf(Int(ini, sec, "WalkSpeed", 1));
  Read(ini, sec, "PathFinder", 0, m_byPathFinder);
  Read(ini, sec, "DialogRadius", 1, m_byDialogRadius);
  Str(ini, sec, "ScriptFile", "", m_szScriptFile);
  Read(ini, sec, "LightColor", 0, m_byLightColor);
  if (m_byKind == 3) Read(ini, sec, "PlayerState", 0, gc_Player.m_sPlayerState);
  if (IsGroupKind(m_byKind)) {
    ReadNumber(ini, sec, "Mana", 100, m_nMana);
    Read(ini, sec, "VisionRadius", 10, m_byVisionRadius);
    Str(ini, sec, "DeathScript", "", m_szDeathScript);
  }
  Read(ini, sec, "FaceIcon", 0, m_byFaceIcon);
  ReadNumber(ini, sec, "Life", 100, m_nLife);
  ReadNumber(ini, sec, "LifeMax", 100, m_nLifeMax);
  ReadNumber(ini, sec, "Defend", 10, m_nDefend);
  if (IsOdd(m_byKind)) ReadCombatKeys(ini, sec);
  if (m_byKind == 4) {
    Str(ini, sec, "BodyIni", "", m_szBodyIni);
    Read(ini, sec, "HurtTxtCorR", 255, m_byHurtTxtCor[0]);
    Read(ini, sec, "HurtTxtCorG", 0, m_byHurtTxtCor[1]);
    Read(ini, sec, "HurtTxtCorB", 0, m_byHurtTxtCor[2]);
  }
  if (m_byAction == 1) {
    MakeWanderPoints(m_MapX, m_MapY);
  } else if (m_byAction == 2) {
    uint8_t bytes[64] = {};
    ini.GetHexBytes(sec, "FixedPos", bytes, 64);
    for (int i = 0; i < 8; ++i) {
      TMapPoint& p = m_FixedPos[i];
      std::memcpy(&p.x, bytes + i * 8, 4);
      std::memcpy(&p.y, bytes + i * 8 + 4, 4);
      if (p.x) Map.ClampToMap(p.x, p.y);
    }
  }
  if (m_byState & kEffectPoison) TintColumnLifeBar(m_sIndex, 0, 255, 0);
  m_Res.SetKind(m_byKind);
  m_byTurnMode = 0;
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::ReadCombatKeys(const TIniFile& ini, const char* sec) {
  Read(ini, sec, "State", 0, m_byState);
  Read(ini, sec, "Relation", 0, m_byRelation);
  m_wAttackSpeed = SpeedUnits(Int(ini, sec, "AttackSpeed", 0));
  ReadNumber(ini, sec, "Thew", 100, m_nThew);
  ReadNumber(ini, sec, "ThewMax", 100, m_nThewMax);
  ReadNumber(ini, sec, "Mana", 100, m_nMana);
  ReadNumber(ini, sec, "ManaMax", 100, m_nManaMax);
  ReadNumber(ini, sec, "Attack", 10, m_nAttack);
  Read(ini, sec, "Evade", 10, m_sEvade);
  Read(ini, sec, "DefendIce", 0, m_byDefendIce);
  Read(ini, sec, "DefendFire", 0, m_byDefendFire);
  Read(ini, sec, "DefendPoison", 0, m_byDefendPoison);
  Read(ini, sec, "DefendLighting", 0, m_byDefendLighting);
  Read(ini, sec, "DefendNormalAdd", 0, m_byDefendNormalAdd);
  Read(ini, sec, "DefendNormalSub", 0, m_byDefendNormalSub);
  Read(ini, sec, "DefendSpecialSub", 0, m_wDefendSpecialSub);
  Read(ini, sec, "AttackType", 0, m_byAttackType);
  ReadNumber(ini, sec, "Exp", 10, m_nExp);
  ReadNumber(ini, sec, "LevelUpExp", 100, m_nLevelUpExp);
  Read(ini, sec, "Level", 10, m_sLevel);
  Read(ini, sec, "AttackLevel", 1, m_sAttackLevel);
  Read(ini, sec, "Lum", 0, m_byLum);
  Read(ini, sec, "VisionRadius", 10, m_byVisionRadius);
  Read(ini, sec, "AttackRadius", 1, m_byAttackRadius);
  Str(ini, sec, "BodyIni", "", m_szBodyIni);
  Str(ini, sec, "FlyIni", "", m_szFlyIni);
  Str(ini, sec, "DuelFile", "", m_szDuelFile);
  Read(ini, sec, "Fight", 0, m_dwFight);
  const bool player = m_byKind == 3;
  if (player) Str(ini, sec, "DefAttackFile", "", gc_Player.m_szDefAttackFile);
  Str(ini, sec, "DeathScript", "", m_szDeathScript);
  Read(ini, sec, "HurtTxtCorR", 255, m_byHurtTxtCor[0]);
  Read(ini, sec, "HurtTxtCorG", 0, m_byHurtTxtCor[1]);
  Read(ini, sec, "HurtTxtCorB", 0, m_byHurtTxtCor[2]);
  if (!player) {
    Read(ini, sec, "Goods", 0, m_sGoods);
    Read(ini, sec, "SpecialKind", 0, m_wSpecialKind);
    if (m_wSpecialKind & kSpecialBoost) {
      // The stored numbers are the unboosted ones: the boost is applied to them.
      m_byBoostFrames = 0;
      m_wSpecialKind &= static_cast<uint16_t>(~kSpecialBoost);
      SetBoost(1);
    }
  }
  if (m_byState) {
    for (int k = 0; k < 4; ++k) {
      Read(ini, sec, Key("LastFrame%d", k).c_str(), 0, m_nEffectLength[k]);
      Read(ini, sec, Key("PastFrame%d", k).c_str(), 0, m_nEffectElapsed[k]);
      if (k < 2) Read(ini, sec, Key("SpInterval%d", k).c_str(), 0, m_sEffectInterval[k]);
      Read(ini, sec, Key("SpDamage%d", k).c_str(), 0, m_nEffectAmount[k]);
    }
  }
  TAttackSlot& s0 = m_Attack[0];
  s0.byRadius = m_byAttackRadius;
  s0.nAttack = m_nAttack;
  s0.wLevel = static_cast<uint16_t>(m_sAttackLevel);
  s0.wInterval = m_wAttackSpeed;
  std::memcpy(s0.szFlyIni, m_szFlyIni, sizeof(s0.szFlyIni));
  Str(ini, sec, "AttackSetFile", player ? gc_Player.m_szDefAttackFile : "", m_szAttackSetFile);
  LoadAttackSet(m_szAttackSetFile, 0);
  if (player) gc_Player.SetDefImgIfEmpty(m_szNpcIni);
  CheckAttackSlots();
}

void TNpc::LoadSpawner(const TIniFile& ini, const char* sec) {
  Str(ini, sec, "NpcIni", "", m_szNpcIni);
  Read(ini, sec, "Dir", 0, m_byDir);
  if (m_byDir > 7) m_byDir = 0;
  Read(ini, sec, "MapX", 0, m_MapX);
  Read(ini, sec, "MapY", 0, m_MapY);
  Map.ClampToMap(m_MapX, m_MapY);
  Str(ini, sec, "DeathScript", "", m_szDeathScript);
  Str(ini, sec, "BodyIni", "", m_szBodyIni);
  Read(ini, sec, "VisionRadius", 10, m_byVisionRadius);
  ReadNumber(ini, sec, "Life", 100, m_nLife);
  ReadNumber(ini, sec, "LifeMax", 100, m_nLifeMax);
  ReadNumber(ini, sec, "Defend", 10, m_nDefend);
  ReadNumber(ini, sec, "Exp", 10, m_nExp);
  Read(ini, sec, "Goods", 0, m_sGoods);
  Read(ini, sec, "Lum", 0, m_byLum);
  Read(ini, sec, "AttackLevel", 1, m_sAttackLevel);
  Read(ini, sec, "HurtTxtCorR", 255, m_byHurtTxtCor[0]);
  Read(ini, sec, "HurtTxtCorG", 0, m_byHurtTxtCor[1]);
  Read(ini, sec, "HurtTxtCorB", 0, m_byHurtTxtCor[2]);
  Read(ini, sec, "Relation", 0, m_byRelation);
  for (int i = 0; i < 3; ++i) Str(ini, sec, Key("Creature%d", i + 1).c_str(), "", m_Attack[i].szFlyIni);
  Read(ini, sec, "CreatureCount", 0, m_Attack[0].byRadius);
  Read(ini, sec, "CreatureInterval", 0, m_Attack[0].wLevel);
  Read(ini, sec, "DefendIce", 100, m_byDefendIce);
  Read(ini, sec, "DefendFire", 100, m_byDefendFire);
  Read(ini, sec, "DefendPoison", 100, m_byDefendPoison);
  Read(ini, sec, "DefendLighting", 100, m_byDefendLighting);
  Read(ini, sec, "CreateAlways", 1, m_sLevel);
  Read(ini, sec, "CreatureCreated", 0, m_nManaMax);
  m_Res.SetKind(m_byKind);
  m_byTurnMode = 0;
}

// ---- Writing ------------------------------------------------------------------------------------

void TNpc::Save(TIniFile& ini, const char* sec) {
  if (IsOdd(m_byKind) && m_byKind != 7) {
    const TAttackSlot& s0 = m_Attack[0];
    m_byAttackRadius = s0.byRadius;
    m_nAttack = s0.nAttack;
    m_wAttackSpeed = static_cast<uint16_t>(s0.wInterval / 500 * 500);
    std::memcpy(m_szFlyIni, s0.szFlyIni, sizeof(m_szFlyIni));
  }
  // A boosted character is written with its unboosted numbers and its boost bit, so that it
  // loads boosted with the same numbers; the record itself stays as it is.
  TNpcData d = *this;
  if (d.m_wSpecialKind & kSpecialBoost) BoostNumbers(d, 0);
  WriteRecord(ini, sec, d);
}

void TNpc::SaveSpawner(TIniFile& ini, const char* sec) const { WriteSpawner(ini, sec, *this); }

void TNpc::WriteRecord(TIniFile& ini, const char* sec, const TNpcData& d) {
  SetStr(ini, sec, "Name", d.m_szName);
  ini.SetInt(sec, "Kind", d.m_byKind);
  if (d.m_byKind == 7) {
    WriteSpawner(ini, sec, d);
    return;
  }
  SetStr(ini, sec, "NpcIni", d.m_szNpcIni);
  ini.SetInt(sec, "Dir", d.m_byDir);
  ini.SetInt(sec, "MapX", d.m_MapX);
  ini.SetInt(sec, "MapY", d.m_MapY);
  ini.SetInt(sec, "Action", d.m_byAction);
  ini.SetInt(sec, "WalkSpeed", d.m_byWalkSpeed);
  ini.SetInt(sec, "PathFinder", d.m_byPathFinder);
  ini.SetInt(sec, "DialogRadius", d.m_byDialogRadius);
  SetStr(ini, sec, "ScriptFile", d.m_szScriptFile);
  ini.SetInt(sec, "LightColor", d.m_byLightColor);
  ini.SetInt(sec, "HurtTxtCorR", d.m_byHurtTxtCor[0]);
  ini.SetInt(sec, "HurtTxtCorG", d.m_byHurtTxtCor[1]);
  ini.SetInt(sec, "HurtTxtCorB", d.m_byHurtTxtCor[2]);
  ini.SetInt(sec, "AIStyle", d.m_wAIStyle);
  ini.SetInt(sec, "FaceIcon", d.m_byFaceIcon);
  if (IsGroupKind(d.m_byKind)) {
    ini.SetInt(sec, "Mana", d.m_nMana);
    SetStr(ini, sec, "DeathScript", d.m_szDeathScript);
    ini.SetInt(sec, "VisionRadius", d.m_byVisionRadius);
  }
  if (IsOdd(d.m_byKind)) {
    ini.SetInt(sec, "State", d.m_byState);
    ini.SetInt(sec, "AttackSpeed", d.m_wAttackSpeed / 500);
    ini.SetInt(sec, "Relation", d.m_byRelation);
    ini.SetInt(sec, "Fight", static_cast<int32_t>(d.m_dwFight));
    ini.SetInt(sec, "Life", d.m_nLife);
    ini.SetInt(sec, "LifeMax", d.m_nLifeMax);
    ini.SetInt(sec, "Thew", d.m_nThew);
    ini.SetInt(sec, "ThewMax", d.m_nThewMax);
    ini.SetInt(sec, "Mana", d.m_nMana);
    ini.SetInt(sec, "ManaMax", d.m_nManaMax);
    ini.SetInt(sec, "Attack", d.m_nAttack);
    ini.SetInt(sec, "Defend", d.m_nDefend);
    ini.SetInt(sec, "Evade", d.m_sEvade);
    ini.SetInt(sec, "Exp", d.m_nExp);
    ini.SetInt(sec, "LevelUpExp", d.m_nLevelUpExp);
    ini.SetInt(sec, "Level", d.m_sLevel);
    ini.SetInt(sec, "AttackLevel", d.m_sAttackLevel);
    ini.SetInt(sec, "Lum", d.m_byLum);
    ini.SetInt(sec, "VisionRadius", d.m_byVisionRadius);
    ini.SetInt(sec, "AttackRadius", d.m_byAttackRadius);
    SetStr(ini, sec, "BodyIni", d.m_szBodyIni);
    SetStr(ini, sec, "FlyIni", d.m_szFlyIni);
    SetStr(ini, sec, "DeathScript", d.m_szDeathScript);
    SetStr(ini, sec, "DuelFile", d.m_szDuelFile);
    ini.SetInt(sec, "DefendIce", d.m_byDefendIce);
    ini.SetInt(sec, "DefendFire", d.m_byDefendFire);
    ini.SetInt(sec, "DefendPoison", d.m_byDefendPoison);
    ini.SetInt(sec, "DefendLighting", d.m_byDefendLighting);
    ini.SetInt(sec, "DefendNormalAdd", d.m_byDefendNormalAdd);
    ini.SetInt(sec, "DefendNormalSub", d.m_byDefendNormalSub);
    ini.SetInt(sec, "AttackType", d.m_byAttackType);
    ini.SetInt(sec, "DefendSpecialSub", d.m_wDefendSpecialSub);
    SetStr(ini, sec, "AttackSetFile", d.m_szAttackSetFile);
    if (d.m_byKind == 3) {
      SetStr(ini, sec, "DefAttackFile", gc_Player.m_szDefAttackFile);
    } else {
      ini.SetInt(sec, "Goods", d.m_sGoods);
      ini.SetInt(sec, "SpecialKind", d.m_wSpecialKind);
    }
    if (d.m_byState) {
      for (int k = 0; k < 4; ++k) {
        ini.SetInt(sec, Key("LastFrame%d", k).c_str(), d.m_nEffectLength[k]);
        ini.SetInt(sec, Key("PastFrame%d", k).c_str(), d.m_nEffectElapsed[k]);
        if (k < 2) ini.SetInt(sec, Key("SpInterval%d", k).c_str(), d.m_sEffectInterval[k]);
        ini.SetInt(sec, Key("SpDamage%d", k).c_str(), d.m_nEffectAmount[k]);
      }
    }
  }
  if (d.m_byKind == 4) {
    SetStr(ini, sec, "BodyIni", d.m_szBodyIni);
    ini.SetInt(sec, "HurtTxtCorR", d.m_byHurtTxtCor[0]);
    ini.SetInt(sec, "HurtTxtCorG", d.m_byHurtTxtCor[1]);
    ini.SetInt(sec, "HurtTxtCorB", d.m_byHurtTxtCor[2]);
  }
  if (d.m_byAction == 2) {
    uint8_t bytes[64];
    for (int i = 0; i < 8; ++i) {
      std::memcpy(bytes + i * 8, &d.m_FixedPos[i].x, 4);
      std::memcpy(bytes + i * 8 + 4, &d.m_FixedPos[i].y, 4);
    }
    ini.SetHexBytes(sec, "FixedPos", bytes, 64);
  }
}

void TNpc::WriteSpawner(TIniFile& ini, const char* sec, const TNpcData& d) {
  SetStr(ini, sec, "NpcIni", d.m_szNpcIni);
  ini.SetInt(sec, "Dir", d.m_byDir);
  ini.SetInt(sec, "MapX", d.m_MapX);
  ini.SetInt(sec, "MapY", d.m_MapY);
  SetStr(ini, sec, "DeathScript", d.m_szDeathScript);
  SetStr(ini, sec, "BodyIni", d.m_szBodyIni);
  ini.SetInt(sec, "VisionRadius", d.m_byVisionRadius);
  ini.SetInt(sec, "Life", d.m_nLife);
  ini.SetInt(sec, "LifeMax", d.m_nLifeMax);
  ini.SetInt(sec, "Defend", d.m_nDefend);
  ini.SetInt(sec, "Goods", d.m_sGoods);
  ini.SetInt(sec, "Lum", d.m_byLum);
  ini.SetInt(sec, "Exp", d.m_nExp);
  ini.SetInt(sec, "AttackLevel", d.m_sAttackLevel);
  ini.SetInt(sec, "Relation", d.m_byRelation);
  ini.SetInt(sec, "HurtTxtCorR", d.m_byHurtTxtCor[0]);
  ini.SetInt(sec, "HurtTxtCorG", d.m_byHurtTxtCor[1]);
  ini.SetInt(sec, "HurtTxtCorB", d.m_byHurtTxtCor[2]);
  ini.SetInt(sec, "DefendIce", d.m_byDefendIce);
  ini.SetInt(sec, "DefendFire", d.m_byDefendFire);
  ini.SetInt(sec, "DefendPoison", d.m_byDefendPoison);
  ini.SetInt(sec, "DefendLighting", d.m_byDefendLighting);
  for (int i = 0; i < 3; ++i) SetStr(ini, sec, Key("Creature%d", i + 1).c_str(), d.m_Attack[i].szFlyIni);
  ini.SetInt(sec, "CreatureCount", d.m_Attack[0].byRadius);
  ini.SetInt(sec, "CreatureInterval", d.m_Attack[0].wLevel);
  ini.SetInt(sec, "CreateAlways", d.m_sLevel);
  ini.SetInt(sec, "CreatureCreated", d.m_nManaMax);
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
        s.nAttack = Int(ini, sec, Key("Attack%02d", i).c_str(), pass == 0 ? 110 : s.nAttack);
      Read(ini, sec, Key("AttackRadius%02d", i).c_str(), pass == 0 ? m_byAttackRadius : s.byRadius, s.byRadius);
      Read(ini, sec, Key("AttackLevel%02d", i).c_str(), pass == 0 ? m_sAttackLevel : s.wLevel, s.wLevel);
      const std::string speed = Key("AttackSpeed%02d", i);
      if (pass == 0)
        s.wInterval = SpeedUnits(Int(ini, sec, speed.c_str(), m_wAttackSpeed / 500));
      else
        s.wInterval = SpeedMs(Int(ini, sec, speed.c_str(), m_wAttackSpeed));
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
