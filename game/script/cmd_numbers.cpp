// The commands of the player's numbers, skills, goods, money and magic.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "characters/magic/playermagic.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "game/script/commandtable.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptrunner.h"
#include "screens/panels/panels.h"

namespace {

TScriptRunner& R() { return gc_ScriptRunner; }
TPlayer& P() { return gc_Player; }

int Int(int def = 0) {
  int v = def;
  R().ReadInt(&v);
  return v;
}

const char* Text(int n) {
  const char* t = gc_MessageList.Get(static_cast<int16_t>(n));
  return t ? t : "";
}

// ---- Life, stamina, mana ---------------------------------------------------------------------

void AddLife() { P().AddLife(Int()); }
void AddThew() { P().AddThew(Int()); }
void AddMana() { P().AddMana(Int()); }
void AddExp() { P().AddExp(Int()); }

// The value = its maximum; the screens show the player's state again (1002).
void Fill(int32_t TNpcData::*value, int32_t TNpcData::*max) {
  if (TNpc* n = P().Npc()) n->*value = n->*max;
  gc_MsgQueue.Post(0, 1002);
}

void FullLife() { Fill(&TNpcData::m_nLife, &TNpcData::m_nLifeMax); }
void FullThew() { Fill(&TNpcData::m_nThew, &TNpcData::m_nThewMax); }
void FullMana() { Fill(&TNpcData::m_nMana, &TNpcData::m_nManaMax); }
void UpdateState() { GuiPanels::RefreshState(); }

// ---- Levels and skills -----------------------------------------------------------------------

void SetLevelFile() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  std::snprintf(P().m_szLevelIni, sizeof(P().m_szLevelIni), "%s", file);
}

// The points are a 16-bit count: a sum beyond its range stays at the range's end.
void AddSkillsPoint() {
  const int64_t sum = int64_t{P().m_sSkills} + Int();
  P().m_sSkills = static_cast<int16_t>(std::clamp<int64_t>(sum, INT16_MIN, INT16_MAX));
}

void SetSkillsLevel() {
  const int skill = Int(), level = Int();
  P().SetSkill(skill, level);
}

// ---- Money -----------------------------------------------------------------------------------

// What lies above the money cap is dropped beside the player; the message line shows the part
// that was kept.
void GiveMoney(int32_t amount) {
  const int32_t excess = P().AddMoney(amount, 1);
  char line[256];
  std::snprintf(line, sizeof(line), "%s%lld %s", Text(2), static_cast<long long>(int64_t{amount} - excess), Text(10));
  PlayerMessage(line);
}

void AddMoney() { GiveMoney(Int()); }

// An amount between low and high that ends in the digit 1.
void AddRandMoney() {
  const int low = Int(), high = Int();
  const int64_t r = int64_t{Random(static_cast<int>(std::clamp<int64_t>(int64_t{high} - low, INT32_MIN, INT32_MAX)))} + low;
  const int64_t amount = 10 * (r / 10) + 1;
  GiveMoney(static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
}

void ClearMoney() { P().m_nMoney = 0; }

// ---- Goods -----------------------------------------------------------------------------------

void AddRandGoods() {}

void SaveGoods() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  if (ScriptNameInDir(file)) P().m_Goods.Save(file);
}

void LoadGoods() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  if (ScriptNameInDir(file)) P().LoadGoods(file);
}

// ---- Magic -----------------------------------------------------------------------------------

TPlayerMagic Magic() { return {P().m_MagicList, P().m_nMagicSelect, P().m_byMagicLink}; }

void AddMagic() {
  const int slot = Int();
  char name[32] = "";
  R().ReadString(name, sizeof(name));
  if (ScriptNameInRoot(name)) Magic().AddMagic(slot, name);
}

void DelMagic() {
  char name[32] = "";
  R().ReadString(name, sizeof(name));
  Magic().DelMagic(name);
}

void SetMagicLevel() {
  char name[32] = "";
  R().ReadString(name, sizeof(name));
  const int level = Int(1);
  Magic().SetMagicLevel(name, level);
}

void ClearMagic() { Magic().ClearMagic(); }

// clang-format off
const TScriptCommand kCommands[] = {
    {"AddLife", AddLife},
    {"AddLifeMax", ScriptCommand_NotBuilt},
    {"AddThew", AddThew},
    {"AddThewMax", ScriptCommand_NotBuilt},
    {"AddMana", AddMana},
    {"AddManaMax", ScriptCommand_NotBuilt},
    {"AddAttack", ScriptCommand_NotBuilt},
    {"AddDefend", ScriptCommand_NotBuilt},
    {"AddEvade", ScriptCommand_NotBuilt},
    {"AddExp", AddExp},
    {"FullLife", FullLife},
    {"FullThew", FullThew},
    {"FullMana", FullMana},
    {"UpdateState", UpdateState},
    {"SetPlayerLevel", ScriptCommand_NotBuilt},
    {"SetLevelFile", SetLevelFile},
    {"AddSkillsPoint", AddSkillsPoint},
    {"AddSkillsLevel", ScriptCommand_NotBuilt},
    {"SetSkillsLevel", SetSkillsLevel},
    {"ClearSkills", ScriptCommand_NotBuilt},
    {"AddMoney", AddMoney},
    {"AddRandMoney", AddRandMoney},
    {"ClearMoney", ClearMoney},
    {"AddGoods", ScriptCommand_NotBuilt},
    {"AddRandGoods", AddRandGoods},
    {"DelGoods", ScriptCommand_NotBuilt},
    {"ThrowGoods", ScriptCommand_NotBuilt},
    {"SaveGoods", SaveGoods},
    {"LoadGoods", LoadGoods},
    {"ClearGoods", ScriptCommand_NotBuilt},
    {"AddMagic", AddMagic},
    {"DelMagic", DelMagic},
    {"SetMagicLevel", SetMagicLevel},
    {"ClearMagic", ClearMagic},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> NumberCommands() { return kCommands; }
