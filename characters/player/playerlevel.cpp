// The player's experience and levels from the level file (\ini\level, m_szLevelIni), the eleven
// skills and their effects, and the soldier kinds that skill 10 allows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/fly/flyset.h"
#include "characters/magic/playermagic.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "screens/goods/goods.h"

namespace {

std::string LevelSection(int level) {
  char s[24];
  std::snprintf(s, sizeof(s), "Level%d", level);
  return s;
}

// Experience and the record's other numbers stop where a record's numbers are read to: two of
// them (the bottom bar's experience less the last level's) still sum within 32 bits.
int32_t HeldNumber(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -TNpc::kNumberMax, TNpc::kNumberMax));
}

int OpenLevelFile(TIniFile& ini, const char* file) {
  SetDataDir("\\ini\\level");
  return ini.LoadPacked(file);
}

}  // namespace

// ---- Experience and levels ----------------------------------------------------------------------

void TPlayer::AddExp(int32_t n) {
  if (TNpc* r = Npc()) {
    // Skill 8 adds a twentieth of n per level: 100 at level 3 gives 100 + 300 / 20 = 115. The
    // division drops the remainder, so 6 at level 3 earns no bonus. The sum is made in 64 bits
    // because 32 bits could overflow before the clamp.
    r->m_nExp = HeldNumber(int64_t{r->m_nExp} + n + int64_t{m_bySkill[8]} * n / 20);
    if (r->m_nExp >= r->m_nLevelUpExp) LevelUp();
  }
  if (THorse* h = m_sPlayerState == 1 ? CurrentHorse() : nullptr) {
    if (h->sLevel < h->sMaxLevel) h->nExp = HeldNumber(int64_t{h->nExp} + n);
    if (h->nExp >= h->nExpNext && LevelUpHorse()) {
      const char* done = gc_MessageList.Get(5);
      PlayerMessage((std::string(h->szName) + (done ? done : "")).c_str());
    }
  }
  gc_MsgQueue.Post(0, 1002);
}

// Takes levels while the experience reaches the threshold. With 500 experience and a threshold of
// 400 at level 3, SetLevel makes it level 4 and the threshold becomes LevelUpExp of [Level5]; if
// that is 900, the loop ends.
void TPlayer::LevelUp() {
  TNpc* r = Npc();
  TIniFile ini;
  if (!r || !OpenLevelFile(ini, m_szLevelIni)) return;
  if (r->m_sLevel >= IniInt(ini, "Head", "Levels", 64)) return;
  // Experience for several levels takes them one after the other, for one skill point.
  // The 16-bit level stops at its top rather than wrapping round.
  while (r->m_nExp >= r->m_nLevelUpExp && r->m_sLevel < INT16_MAX) {
    m_nExpPrevUp = r->m_nLevelUpExp;
    SetLevel(r->m_sLevel + 1);
    // SetLevel has just added its own section's LevelUpExp to the threshold. This replaces that
    // sum with the figure from the section after the new level, so it must follow the SetLevel
    // call.
    r->m_nLevelUpExp =
        IniIntIn(ini, LevelSection(r->m_sLevel + 1).c_str(), "LevelUpExp", 0, -TNpc::kNumberMax, TNpc::kNumberMax);
    // A threshold of 0, as from a missing key, would satisfy the loop again at once. The levels
    // taken stay, but the skill point, the effect and the messages below are passed over.
    if (r->m_nLevelUpExp == 0) return;
  }
  RaiseSkills(1);
  char effect[32];
  std::snprintf(effect, sizeof(effect), "player-levelup-%d.ini", Random(5) + 1);
  gc_FlySet.Launch(effect, 1, m_sIndex, 0, 0, 0);
  r->AddFloatText("Level Up !");
  PlayerMessageText(6);
}

// Adds the level's section on top of the record's present numbers, so levels are taken one by one,
// and a second call for the same level adds its steps again. A life maximum of 300 with
// LifeMax=120 becomes 420; without the key the default makes it 400.
void TPlayer::SetLevel(int level) {
  TNpc* r = Npc();
  TIniFile ini;
  if (!r || !OpenLevelFile(ini, m_szLevelIni)) return;
  r->m_sLevel = static_cast<int16_t>(level);
  const std::string sec = LevelSection(level);
  const char* s = sec.c_str();
  // A level's steps are held as the record's own numbers are, and so are the sums.
  const auto step = [&ini, s](const char* key, int32_t def) {
    return IniIntIn(ini, s, key, def, -TNpc::kNumberMax, TNpc::kNumberMax);
  };
  r->m_nLevelUpExp = HeldNumber(int64_t{r->m_nLevelUpExp} + step("LevelUpExp", 0));
  r->m_nLifeMax = HeldNumber(int64_t{r->m_nLifeMax} + step("LifeMax", 100));
  r->m_nThewMax = HeldNumber(int64_t{r->m_nThewMax} + step("ThewMax", 100));
  r->m_nManaMax = HeldNumber(int64_t{r->m_nManaMax} + step("ManaMax", 100));
  const int32_t attack = step("Attack", 10);
  r->m_Attack[0].nAttack = HeldNumber(int64_t{r->m_Attack[0].nAttack} + attack);
  r->m_nAttack = HeldNumber(int64_t{r->m_nAttack} + attack);
  r->m_nDefend = HeldNumber(int64_t{r->m_nDefend} + step("Defend", 10));
  r->m_sEvade = HeldSum(r->m_sEvade, step("Evade", 10));
  r->m_nLife = r->m_nLifeMax;
  r->m_nThew = r->m_nThewMax;
  r->m_nMana = r->m_nManaMax;
  const std::string magic = ini.GetString(s, "NewMagic", "");
  if (!magic.empty()) {
    const int32_t slot = IniInt(ini, s, "NewMagicKind", 0);
    // The magic slot named by the file must be one of the list's.
    if (TMagicList::Valid(slot))
      TPlayerMagic{m_MagicList, m_nMagicSelect, m_byMagicLink}.AddMagic(slot, magic.c_str());
    else
      DebugLog("TPlayer::SetLevel() NewMagicKind %d Out of Range", slot);
  }
  // Comes last because skill 6 takes its bonus from GetDefendWithoutEquip and must be worked out
  // anew once the numbers above have changed.
  ApplySkills();
}

void TPlayer::MagicLevelUp() {
  if (m_nMagicSelect < 1 || !m_MagicList.LevelUp(m_nMagicSelect)) return;
  const TMagicSlot* s = m_MagicList.Get(m_nMagicSelect);
  const char* done = gc_MessageList.Get(5);
  const std::string text = std::string(s->Name) + (done ? done : "");
  PlayerMessage(text.c_str());
  gc_MsgQueue.Post(0, 1001);
}

// ---- Skills -------------------------------------------------------------------------------------

void TPlayer::SetSkill(int skill, int level) {
  if (skill < 0 || skill >= kSkills || level < 0 || level > 5) return;
  m_bySkill[skill] = static_cast<uint8_t>(level);
  static constexpr int16_t kBonus[6] = {0, 0, 10, 15, 20, 30};
  switch (skill) {
    case 0:
    case 1:
    case 2:
      if (level < 2) break;
      (skill == 0 ? m_sSwordBonus : skill == 1 ? m_sSpearBonus : m_sBowBonus) = kBonus[level];
      if (skill == 2) m_sMaxArrowNum = static_cast<int16_t>(25 * (level + 2));
      break;
    case 3: gc_GuiGoods.SetBoxRows(1, level); break;
    // Five percent per level, multiplied before the division to lose less to rounding: 240 at
    // level 3 gives 240 * 3 * 5 / 100 = 36.
    case 6: m_sDefendBonus = static_cast<int16_t>(GetDefendWithoutEquip() * level * 5 / 100); break;
    case 7: gc_GuiGoods.SetBoxRows(0, level); break;
    // Levels 0, 1 and 2 give 2, 3 and 4; higher levels stay at 4.
    case 10: m_sMaxPartners = static_cast<int16_t>(std::min(level + 2, 4)); break;
    default: break;
  }
}

void TPlayer::AddSkillLevel(int skill, int n) {
  if (skill < 0 || skill >= kSkills || n < 0 || n > 5) return;
  SetSkill(skill, std::min(m_bySkill[skill] + n, 5));
}

void TPlayer::ClearSkills() {
  for (int i = 0; i < kSkills; ++i) SetSkill(i, 0);
}

void TPlayer::ApplySkills() {
  for (int i = 0; i < kSkills; ++i) SetSkill(i, m_bySkill[i]);
}

// ---- Soldiers -----------------------------------------------------------------------------------

int TPlayer::LoadSoldierLevels(const char* kind) {
  if (!kind || !*kind) return 0;
  const char* set = gc_GamePath.Get("Set");
  const std::string dir = std::string(set ? set : "") + "\\SoldierBuySell";
  SetDataDir(dir);
  TIniFile ini;
  if (!ini.LoadPacked("Level.ini")) {
    DebugLog("Open %s\\Level.ini failed!", dir.c_str());
    return 0;
  }
  for (int n = 0; n <= m_bySkill[10]; ++n) {
    char sec[16];
    std::snprintf(sec, sizeof(sec), "Level%02d", n);
    for (const char* key : {"Kind00", "Kind01"}) {
      char name[32] = {};
      ini.GetString(sec, key, "", name, sizeof(name));
      if (std::strcmp(name, kind) == 0) return 1;
    }
  }
  return 0;
}
