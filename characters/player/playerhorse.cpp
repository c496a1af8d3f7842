// The player's three horse slots: loading a horse from Horse.ini and its file, choosing the
// current horse, mounting and dismounting, the horse's share of a hit, and its levels.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "screens/goods/goods.h"
#include "screens/hud/partnercolumn.h"
#include "screens/shops/horseequip.h"
#include "screens/system/systemscreens.h"

namespace {

// The null check is needed because a std::string must not be built from a null pointer; an absent
// entry becomes an empty path.
std::string SetDir() {
  const char* dir = gc_GamePath.Get("Set");
  return dir ? dir : "";
}

std::string LevelSection(int level) {
  char s[24];
  std::snprintf(s, sizeof(s), "Level%d", level);
  return s;
}

// A horse's life, cost and experience step, held as a record's numbers are: two of them still
// sum within 32 bits.
int32_t Number(const TIniFile& ini, const std::string& section, const char* key, int32_t def) {
  return IniIntIn(ini, section.c_str(), key, def, -TNpc::kNumberMax, TNpc::kNumberMax);
}
// Levels are kept in 16-bit fields, so the range passed is that of int16_t; a file without the key
// gives level 1.
int16_t Level(const TIniFile& ini, const char* key) {
  return static_cast<int16_t>(IniIntIn(ini, "Init", key, 1, kIniFieldMin<int16_t>, kIniFieldMax<int16_t>));
}

// A horse's Defend as its files give it, held to its share of a hit: above 100 it is 100, below
// 0 it is 1.
int16_t HeldDefend(int32_t defend) { return static_cast<int16_t>(defend > 100 ? 100 : defend < 0 ? 1 : defend); }

// The horse box's goods go to the ground with the horse.
void DropHorseBox() { gc_GuiGoods.DropAllItems(1); }

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

int HorseList::Load(THorse& h, int slot) {
  // The caller puts the horse's id in wId before the call. Failure sets it back to 0, which marks
  // the slot free again, though other fields may keep what was already read.
  const auto failed = [&h] {
    DebugLog("HorseList::Load() Failed !");
    h.wId = 0;
    return 0;
  };
  SetDataDir(SetDir());
  TIniFile ini;
  if (!ini.LoadPacked("Horse.ini")) return failed();
  char key[16];
  // The id is the key, padded to four digits: horse 7 is looked up as "0007".
  std::snprintf(key, sizeof(key), "%04d", h.wId);
  ini.GetString("NameList", key, "", h.szIniFile, sizeof(h.szIniFile));
  ini.Close();

  // The second file is looked up in another directory, so the directory must change between the
  // two loads.
  SetDataDir(SetDir() + "\\Horse");
  if (!h.szIniFile[0] || !ini.LoadPacked(h.szIniFile)) return failed();
  ini.GetString("Init", "Image", "", h.szImage, sizeof(h.szImage));
  ini.GetString("Init", "Name", "", h.szName, sizeof(h.szName));
  ini.GetString("Init", "Info", "", h.szInfo, sizeof(h.szInfo));
  h.nLife = Number(ini, "Init", "Life", 100);
  h.nLifeMax = Number(ini, "Init", "LifeMax", 100);
  h.nCost = Number(ini, "Init", "Cost", 0);
  h.sDefend = HeldDefend(IniInt(ini, "Init", "Defend", 0));
  h.dwSpecialFlag = static_cast<uint32_t>(IniInt(ini, "Init", "SpecialFlag", 0));
  h.sLevel = Level(ini, "Level");
  h.sMaxLevel = Level(ini, "MaxLevel");
  // Needs sLevel from above, since the step comes from that level's own section: a level 3 horse
  // reads [Level3].
  h.nExpNext = Number(ini, LevelSection(h.sLevel), "EXPNext", 1);
  h.wSlot = static_cast<uint16_t>(slot);
  // The picture is taken last, after the returns for failure, so a failed load holds none. A
  // wImage of 0 means there is nothing to release.
  if (h.szImage[0]) {
    const int image = gc_Rle16Lib.Load(h.szImage, 2);
    h.wImage = static_cast<uint16_t>(image > 0 ? image : 0);
  }
  return 1;
}

// ---- The slots ----------------------------------------------------------------------------------

int TPlayer::GetCurrentHorse() const {
  // The index alone is not enough: ClearHorses frees slots without resetting it, so it can point
  // at an empty slot. A wId of 0 counts as no horse.
  if (m_sHorseIdx < 0 || m_sHorseIdx >= kHorses || m_Horse[m_sHorseIdx].wId == 0) return -1;
  return m_sHorseIdx;
}

THorse* TPlayer::CurrentHorse() {
  const int h = GetCurrentHorse();
  return h >= 0 ? &m_Horse[h] : nullptr;
}

int TPlayer::FindFreeHorseSlot() const {
  for (int i = 0; i < kHorses; ++i)
    if (m_Horse[i].wId == 0) return i;
  return -1;
}

int TPlayer::AddHorse(int id) {
  // wId has 16 bits and 0 means an empty slot, which leaves 1 to 65535 as usable ids.
  if (id < 1 || id > 0xFFFF) return 0;
  const int slot = FindFreeHorseSlot();
  if (slot < 0) return 0;
  // Asked before wId is written: if the old index already points at this empty slot, the new horse
  // would otherwise look like a current one.
  const bool none = GetCurrentHorse() < 0;
  FreeHorseSlot(slot);  // what a failed load left there
  m_Horse[slot].wId = static_cast<uint16_t>(id);
  if (!HorseList::Load(m_Horse[slot], slot)) return 0;
  if (none) m_sHorseIdx = static_cast<int16_t>(slot);
  return 1;
}

void TPlayer::FreeHorseSlot(int slot) {
  if (slot < 0 || slot >= kHorses) return;
  // Only a horse that took a picture gives one back.
  if (m_Horse[slot].wImage) gc_Rle16Lib.Release(m_Horse[slot].wImage);
  // Clearing the record also wipes wImage, so the picture has to be released first.
  m_Horse[slot].Zero();
}

void TPlayer::FreeAllHorses() {
  for (int i = 0; i < kHorses; ++i) FreeHorseSlot(i);
  m_sHorseIdx = -1;
}

void TPlayer::ClearHorses() {
  if (m_sPlayerState == 1) {
    ToggleMount();
    gc_GuiHorseEquip.Refresh();
  }
  DropHorseBox();
  for (int i = 0; i < kHorses; ++i)
    if (m_Horse[i].szIniFile[0]) FreeHorseSlot(i);
}

// Freeing a horse that is not current lets the scan go on; freeing the current one ends it. The
// rider is then put on foot and another horse is chosen but not mounted. The box's goods fall only
// when no horse could be chosen.
void TPlayer::DelHorse(int id) {
  for (int i = 0; i < kHorses; ++i) {
    if (!m_Horse[i].szIniFile[0] || m_Horse[i].wId != id) continue;
    FreeHorseSlot(i);
    if (i != m_sHorseIdx) continue;
    m_sHorseIdx = -1;
    ToggleMount();
    gc_GuiHorseEquip.Refresh();
    SelectNextHorse();
    if (GetCurrentHorse() < 0) DropHorseBox();
    return;
  }
}

void TPlayer::SelectNextHorse() {
  // Every slot after the current one, then slot 0; with none current that is every slot.
  int next = -1;
  for (int s = m_sHorseIdx + 1; s < kHorses && next < 0; ++s)
    if (s >= 0 && m_Horse[s].wId) next = s;
  // When nothing is found the index stays as it was, so callers ask GetCurrentHorse afterwards.
  if (next < 0 && m_Horse[0].wId) next = 0;
  if (next < 0) return;
  m_sHorseIdx = static_cast<int16_t>(next);
  gc_GuiPartnerColumn.SetHorseFace(m_Horse[next].byFace);
}

int TPlayer::SelectHorse(int slot) {
  if (slot < 0 || slot >= kHorses || !m_Horse[slot].wId) return 0;
  m_sHorseIdx = static_cast<int16_t>(slot);
  gc_GuiPartnerColumn.SetHorseFace(m_Horse[slot].byFace);
  gc_GuiPartnerColumn.UpdateHorseLife();
  return 1;
}

// The horse keeps its slot and can be selected again; only the choice and the box's goods are
// given up. Dismounting comes first, while the horse is still current.
void TPlayer::UnselectHorse() {
  DownHorse();
  m_sHorseIdx = -1;
  DropHorseBox();
}

// ---- Riding -------------------------------------------------------------------------------------

int TPlayer::ToggleMount() {
  const bool riding = m_sPlayerState == 1;
  // The flag only blocks mounting; a rider can get off even while it is 0.
  if (!m_bCanUpDownHorse && !riding) return 0;
  if (GetCurrentHorse() >= 0) {
    if (!riding) {
      m_sPlayerStateBak = m_sPlayerState;
      m_sPlayerState = 1;
    } else {
      m_sPlayerState = m_sPlayerStateBak;
    }
    ReloadBody(0);
    gc_GuiSystem.RefreshMountButton();
    return 1;
  }
  // Reached with no current horse, as when DelHorse or HorseAbsorbDamage has just set the index to
  // -1 under a rider: the state saved at mounting comes back.
  m_sPlayerState = m_sPlayerStateBak;
  ReloadBody(0);
  return 0;
}

void TPlayer::UpHorse() {
  if (m_sPlayerState == 1) return;
  // Only an index of -1 starts a search, which takes the lowest filled slot.
  if (m_sHorseIdx == -1) {
    for (int i = 0; i < kHorses; ++i) {
      if (!m_Horse[i].wId) continue;
      m_sHorseIdx = static_cast<int16_t>(i);
      gc_GuiPartnerColumn.SetHorseFace(m_Horse[i].byFace);
      break;
    }
  }
  ToggleMount();
}

void TPlayer::DownHorse() {
  if (m_sPlayerState == 1) ToggleMount();
}

int32_t TPlayer::HorseAbsorbDamage(int32_t damage) {
  THorse* h = m_sPlayerState == 1 ? CurrentHorse() : nullptr;
  if (!h) return damage;
  const auto limited = [damage](int64_t v) {
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(v, damage)));
  };
  // Worked in 64 bits because up to 100 times the damage can pass the 32-bit range. With Defend
  // 40, a hit of 50 gives a share of 30.
  const int64_t share = int64_t{100 - h->sDefend} * damage / 100;
  if (Random(4) < 2) h->nLife = static_cast<int32_t>(std::max<int64_t>(h->nLife - share, INT32_MIN));
  gc_GuiPartnerColumn.UpdateHorseLife();
  // While the horse lives the rider takes the share, whether or not the roll above also took it
  // from the horse.
  if (h->nLife > 0) return limited(share);
  // The horse dies under its rider.
  const int64_t rest = share + h->nLife;
  FreeHorseSlot(m_sHorseIdx);
  m_sHorseIdx = -1;
  ToggleMount();
  SelectNextHorse();
  if (GetCurrentHorse() < 0) {
    DropHorseBox();
    gc_GuiPartnerColumn.SetHorseFace(0);
  }
  PlayerMessageText(9);
  return limited(rest);
}

int TPlayer::LevelUpHorse() {
  THorse* h = CurrentHorse();
  if (!h) return 0;
  SetDataDir("\\Ini\\Horse");
  TIniFile ini;
  if (!ini.LoadPacked(h->szIniFile)) {
    DebugLog("HorseList::Load() Failed !");
    return 0;
  }
  // Several levels can be gained at once. At level 3 of 6 with 250 experience and steps of 100,
  // 200 and 400 for levels 3, 4 and 5, n ends at 2 and the horse reaches level 5. Nothing in the
  // horse changes until the loop is done.
  int32_t next = h->nExpNext;
  int n = 0;
  // The levels stop one below MaxLevel.
  while (h->nExp >= next) {
    if (++n >= h->sMaxLevel - h->sLevel) return 0;
    next = Number(ini, LevelSection(h->sLevel + n), "EXPNext", 100);
  }
  h->sLevel = static_cast<int16_t>(h->sLevel + n);
  const std::string sec = LevelSection(h->sLevel);
  // The new level's values replace the old ones outright, so a wounded horse gets the section's
  // Life. nExp is not reduced, so the steps count total experience.
  h->nLife = Number(ini, sec, "Life", 100);
  h->nLifeMax = Number(ini, sec, "LifeMax", 100);
  h->nCost = Number(ini, sec, "Cost", 100);
  h->sDefend = HeldDefend(IniInt(ini, sec.c_str(), "Defend", 1));
  h->nExpNext = Number(ini, sec, "EXPNext", 100);
  return 1;
}
