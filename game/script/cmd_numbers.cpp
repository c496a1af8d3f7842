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
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptrunner.h"
#include "screens/panels/panels.h"

namespace {

using namespace script_cmd;

// Changes the player's numbers, skills, money, goods and magic for scripts. The handlers don't
// wait: they do their work in one call, mostly on the global player through P(). Magic commands
// work through a TPlayerMagic built from his magic fields for that one call. Both commands that
// give money end in GiveMoney, which also reports the gain, and the three Full commands share
// Fill.
TPlayer& P() { return gc_Player; }

const char* Text(int n) {
  const char* t = gc_MessageList.Get(static_cast<int16_t>(n));
  // An absent message becomes an empty string, so the %s in GiveMoney never gets a null pointer.
  return t ? t : "";
}

// ---- Life, stamina, mana ---------------------------------------------------------------------

void AddLife() { P().AddLife(Int()); }
void AddThew() { P().AddThew(Int()); }
void AddMana() { P().AddMana(Int()); }
void AddLifeMax() { P().AddLifeMax(Int()); }
void AddThewMax() { P().AddThewMax(Int()); }
void AddManaMax() { P().AddManaMax(Int()); }
void AddAttack() { P().AddAttack(Int()); }
void AddDefend() { P().AddDefend(Int()); }
void AddEvade() { P().AddEvade(Int()); }
void AddExp() { P().AddExp(Int()); }

// The value = its maximum; the screens show the player's state again (1002).
void Fill(int32_t TNpcData::*value, int32_t TNpcData::*max) {
  // The member pointers choose which pair is used: with m_nLife 40 and m_nLifeMax 100, FullLife
  // leaves 100. Without a character nothing is filled, but the message is still posted.
  if (TNpc* n = P().Npc()) n->*value = n->*max;
  gc_MsgQueue.Post(0, 1002);
}

void FullLife() { Fill(&TNpcData::m_nLife, &TNpcData::m_nLifeMax); }
void FullThew() { Fill(&TNpcData::m_nThew, &TNpcData::m_nThewMax); }
void FullMana() { Fill(&TNpcData::m_nMana, &TNpcData::m_nManaMax); }
void UpdateState() { GuiPanels::RefreshState(); }

// ---- Levels and skills -----------------------------------------------------------------------

void SetPlayerLevel() { P().SetLevel(Int(1)); }

void SetLevelFile() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  // Stores the name only and loads nothing here; snprintf cuts a name too long for the field and
  // always ends it with a zero.
  std::snprintf(P().m_szLevelIni, sizeof(P().m_szLevelIni), "%s", file);
}

// The points are a 16-bit count: a sum beyond its range stays at the range's end.
void AddSkillsPoint() {
  // Added in 64 bits, so the sum itself can't overflow before it is clamped: 32760 + 100 = 32860
  // is stored as 32767.
  const int64_t sum = int64_t{P().m_sSkills} + Int();
  P().m_sSkills = static_cast<int16_t>(std::clamp<int64_t>(sum, INT16_MIN, INT16_MAX));
}

void AddSkillsLevel() {
  // Read into named values because Int() takes the next argument at each call. The declaration
  // fixes the order; two Int() calls inside one argument list could run in either order.
  const int skill = Int(), n = Int();
  P().AddSkillLevel(skill, n);
}

void SetSkillsLevel() {
  const int skill = Int(), level = Int();
  P().SetSkill(skill, level);
}

void ClearSkills() { P().ClearSkills(); }

// ---- Money -----------------------------------------------------------------------------------

// What lies above the money cap is dropped beside the player; the message line shows the part
// that was kept.
void GiveMoney(int32_t amount) {
  // AddMoney returns the part that did not fit. For an amount of 500 with an excess of 120 the
  // line shows 380, set between message texts 2 and 10.
  const int32_t excess = P().AddMoney(amount, 1);
  char line[256];
  std::snprintf(line, sizeof(line), "%s%lld %s", Text(2), static_cast<long long>(int64_t{amount} - excess), Text(10));
  PlayerMessage(line);
}

void AddMoney() { GiveMoney(Int()); }

// An amount between low and high that ends in the digit 1.
void AddRandMoney() {
  const int low = Int(), high = Int();
  // The span high - low is taken in 64 bits and clamped to what Random accepts, as two int values
  // can lie further apart than an int can hold.
  const int64_t r = int64_t{Random(static_cast<int>(std::clamp<int64_t>(int64_t{high} - low, INT32_MIN, INT32_MAX)))} + low;
  // Integer division drops the last digit and 1 takes its place: with low 100, high 200 and 57
  // from Random, r is 157 and the amount 10 * 15 + 1 = 151.
  const int64_t amount = 10 * (r / 10) + 1;
  GiveMoney(static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
}

// Writes the field directly, so unlike AddMoney it shows no message line.
void ClearMoney() { P().m_nMoney = 0; }

// ---- Goods -----------------------------------------------------------------------------------

// Goods number 407 is not goods: it stands for a level of the healing skill (9).
void AddGoods() {
  const int id = Int();
  if (id == 407)
    P().AddSkillLevel(9, 1);
  else
    P().PickUpGoods(id);
}

void AddRandGoods() {}
void DelGoods() { P().DelGoods(Int(), 1); }
void ThrowGoods() { P().ThrowGoods(Int()); }
void ClearGoods() { P().ClearGoods(); }

void SaveGoods() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  // A name that fails the check ends the command silently, with no file written. LoadGoods
  // likewise leaves the goods as they are.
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
  // Slot and name are both read before the check, and a refused name adds nothing.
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
  // Read after the name because the arguments come in that order in the script.
  const int level = Int(1);
  Magic().SetMagicLevel(name, level);
}

void ClearMagic() { Magic().ClearMagic(); }

// clang-format off
const TScriptCommand kCommands[] = {
    {"AddLife", AddLife, 1},
    {"AddLifeMax", AddLifeMax, 1},
    {"AddThew", AddThew, 1},
    {"AddThewMax", AddThewMax, 1},
    {"AddMana", AddMana, 1},
    {"AddManaMax", AddManaMax, 1},
    {"AddAttack", AddAttack, 1},
    {"AddDefend", AddDefend, 1},
    {"AddEvade", AddEvade, 1},
    {"AddExp", AddExp, 51},
    {"FullLife", FullLife, 1},
    {"FullThew", FullThew, 1},
    {"FullMana", FullMana, 1},
    {"UpdateState", UpdateState, 2},
    {"SetPlayerLevel", SetPlayerLevel, 112},
    {"SetLevelFile", SetLevelFile, 1},
    {"AddSkillsPoint", AddSkillsPoint, 1},
    {"AddSkillsLevel", AddSkillsLevel, 1},
    {"SetSkillsLevel", SetSkillsLevel, 1},
    {"ClearSkills", ClearSkills, 1},
    {"AddMoney", AddMoney, 2},
    {"AddRandMoney", AddRandMoney, 2},
    {"ClearMoney", ClearMoney, 1},
    {"AddGoods", AddGoods, 26},
    {"AddRandGoods", AddRandGoods, 1},
    {"DelGoods", DelGoods, 1},
    {"ThrowGoods", ThrowGoods, 6},
    {"SaveGoods", SaveGoods, 307},
    {"LoadGoods", LoadGoods, 50},
    {"ClearGoods", ClearGoods, 4},
    {"AddMagic", AddMagic, 47},
    {"DelMagic", DelMagic, 1},
    {"SetMagicLevel", SetMagicLevel, 1},
    {"ClearMagic", ClearMagic, 1},
};
// clang-format on

}  // namespace

// Hands out a view of the static table, not a copy; a command missing from kCommands is not
// offered to the caller.
std::span<const TScriptCommand> NumberCommands() { return kCommands; }
