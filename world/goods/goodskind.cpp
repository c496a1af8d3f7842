// Goods definitions shared by reference count.
#include "world/goods/goodskind.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "screens/goods/goods.h"

TGoodsKindList gc_GoodsKindList;

namespace {

const char kLoadFailed[] = "TGoodsKindList::Load() Failed !";

std::string JoinDirs(const char* a, const char* b) {
  return std::string(a ? a : "") + "\\" + (b ? b : "");
}

// Goods.ini from the Set directory, plain or LZPK.
int LoadGoodsIni(TIniFile& ini) {
  SetDataDir(gc_GamePath.Get("Set") ? gc_GamePath.Get("Set") : "");
  return ini.LoadPacked("Goods.ini");
}

// Rounds up, so a partly covered cell counts: 33 pixels at a pitch of 32 give (33 + 31) / 32 = 2.
// A pitch of zero or less gives 0 instead of dividing.
int UpDiv(int size, int pitch) { return pitch > 0 ? (size + pitch - 1) / pitch : 0; }

}  // namespace

TGoodsKindList::TGoodsKindList() { std::memset(m_Kinds, 0, sizeof(m_Kinds)); }

// Slot 0 is excluded because 0 stands for "no goods" in the results of Load, FindById and
// GetFreeSlot.
static bool InRange(int slot) { return slot >= 1 && slot < TGoodsKindList::kSlots; }

int TGoodsKindList::Load(int id) {
  if (id == 0) return 0;
  // Goods already loaded are shared, so each successful Load must be matched by one Release.
  if (const int found = FindById(id)) {
    ++m_Kinds[found].RefCount;
    return found;
  }
  const int slot = GetFreeSlot();
  if (!slot) return 0;
  TIniFile ini;
  if (!LoadGoodsIni(ini)) {
    DebugLog("%s", kLoadFailed);
    return 0;
  }
  TGoodsKind& k = m_Kinds[slot];
  std::memset(&k, 0, sizeof(k));
  char key[16];
  // Keys have at least three digits: goods number 7 is looked up as "007".
  std::snprintf(key, sizeof(key), "%03d", id);
  ini.GetString("NameList", key, "", k.IniFile, 32);
  // A number Goods.ini does not list names no file: its slot would look free while an item
  // holds it, so nothing is loaded.
  if (!k.IniFile[0]) return 0;
  k.Id = static_cast<uint16_t>(id);
  k.RefCount = 1;
  LoadDefinition(slot);
  // LoadDefinition may have cleared the record for lack of an icon; the emptied IniFile is the
  // only sign of that, so it is tested again.
  return k.IniFile[0] ? slot : 0;
}

void TGoodsKindList::LoadDefinition(int slot) {
  if (!InRange(slot)) return;
  TGoodsKind& k = m_Kinds[slot];
  SetDataDir(JoinDirs(gc_GamePath.Get("Set"), gc_GamePath.Get("Goods")));
  TIniFile ini;
  if (!ini.Load(k.IniFile)) {
    std::snprintf(k.Name, sizeof(k.Name), "%s", "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E");    // 名字錯誤
    std::snprintf(k.Intro, sizeof(k.Intro), "%s", "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6");  // 沒有簡介
    // IniFile stays set, so the slot remains in use with the placeholder texts, Kind 0 and no
    // images, and further loads of this number share it.
    return;
  }
  ini.GetString("Init", "Name", "", k.Name, sizeof(k.Name));
  ini.GetString("Init", "Image", "", k.Image, sizeof(k.Image));
  ini.GetString("Init", "Intro", "", k.Intro, sizeof(k.Intro));
  ini.GetString("Init", "Ground", "", k.Ground, sizeof(k.Ground));
  ReadIniIntIn(ini, "Init", "Kind", 0, k.Kind);
  k.Life = IniInt(ini, "Init", "Life", 0);
  k.Thew = IniInt(ini, "Init", "Thew", 0);
  k.LifeMax = IniInt(ini, "Init", "LifeMax", 0);
  k.ThewMax = IniInt(ini, "Init", "ThewMax", 0);
  k.ManaMax = IniInt(ini, "Init", "ManaMax", 0);
  ini.GetString("Init", "PlayerImage", "", k.PlayerImage, sizeof(k.PlayerImage));
  ini.GetString("Init", "AttackFile", "", k.AttackFile, sizeof(k.AttackFile));

  SetDataDir(JoinDirs(gc_GamePath.Get("Gfx"), gc_GamePath.Get("Goods")));
  k.Icon = static_cast<int16_t>(gc_Rle16Lib.Load(k.Image, 2));
  // The icon is tried before the ground sprite, so a discarded definition holds no image that
  // would have to be released first.
  if (!k.Icon && k.Kind != kGoodsKindMoney) {
    std::memset(&k, 0, sizeof(k));
    return;
  }
  int pw = 0, ph = 0;
  gc_GuiGoods.GetCellPitch(&pw, &ph);
  k.Width = static_cast<int16_t>(UpDiv(gc_Rle16Lib.GetWidth(k.Icon), pw));
  k.Height = static_cast<int16_t>(UpDiv(gc_Rle16Lib.GetHeight(k.Icon), ph));
  k.GroundImage = static_cast<int16_t>(gc_MpcLib.Load(k.Ground));
  // A missing ground sprite is only logged; the definition stays usable with GroundImage 0, and
  // TGoodsList::DrawItem then draws no sprite for it.
  if (!k.GroundImage) DebugLog("Error load the ground image file of goods %s !", k.Ground);
}

void TGoodsKindList::AddRef(int slot) {
  if (InRange(slot) && m_Kinds[slot].IniFile[0]) ++m_Kinds[slot].RefCount;
}

void TGoodsKindList::Release(int slot) {
  if (!InRange(slot) || !m_Kinds[slot].IniFile[0]) return;
  TGoodsKind& k = m_Kinds[slot];
  // Clearing the record empties IniFile, which is what marks the slot free. The images go first
  // because their slot numbers are wiped with it.
  if (--k.RefCount < 1) {
    gc_Rle16Lib.Release(k.Icon);
    gc_MpcLib.Release(k.GroundImage);
    std::memset(&k, 0, sizeof(k));
  }
}

void TGoodsKindList::ReleaseAll() {
  for (int i = 1; i < kSlots; ++i) {
    TGoodsKind& k = m_Kinds[i];
    // Reference counts are ignored here, so slot numbers still held by items mean nothing
    // afterwards.
    if (k.IniFile[0]) {
      gc_Rle16Lib.Release(k.Icon);
      gc_MpcLib.Release(k.GroundImage);
    }
    std::memset(&k, 0, sizeof(k));
  }
}

// A free slot within range gives its zeroed record, not null, so callers that need a loaded
// definition also test IniFile.
const TGoodsKind* TGoodsKindList::Get(int slot) const { return InRange(slot) ? &m_Kinds[slot] : nullptr; }
TGoodsKind* TGoodsKindList::Edit(int slot) { return InRange(slot) ? &m_Kinds[slot] : nullptr; }
int TGoodsKindList::GetKind(int slot) const { return InRange(slot) ? m_Kinds[slot].Kind : 0; }
int TGoodsKindList::GetIcon(int slot) const { return InRange(slot) ? m_Kinds[slot].Icon : 0; }
int TGoodsKindList::GetGroundImage(int slot) const { return InRange(slot) ? m_Kinds[slot].GroundImage : 0; }
const char* TGoodsKindList::GetIntro(int slot) const { return InRange(slot) ? m_Kinds[slot].Intro : nullptr; }
const char* TGoodsKindList::GetPlayerImage(int slot) const {
  return InRange(slot) ? m_Kinds[slot].PlayerImage : nullptr;
}
const char* TGoodsKindList::GetAttackFile(int slot) const {
  return InRange(slot) ? m_Kinds[slot].AttackFile : nullptr;
}

int TGoodsKindList::FindById(int id) const {
  for (int i = 1; i < kSlots; ++i)
    if (m_Kinds[i].IniFile[0] && m_Kinds[i].Id == id) return i;
  return 0;
}

int TGoodsKindList::GetFreeSlot() const {
  for (int i = 1; i < kSlots; ++i)
    if (!m_Kinds[i].IniFile[0]) return i;
  return 0;
}

void TGoodsKindList::PurgeIcons() {
  for (int i = 1; i < kSlots; ++i)
    if (m_Kinds[i].IniFile[0] && m_Kinds[i].Icon) gc_Rle16Lib.Purge(m_Kinds[i].Icon);
}

int TGoodsKindList::LoadGold(int kind) {
  int id = 0;
  if (kind == 1) {
    TIniFile ini;
    if (LoadGoodsIni(ini)) id = IniInt(ini, "NameList", "Gold", 0);
  }
  // Without a gold entry id is still 0, which Load answers with 0.
  return Load(id);
}

int TGoodsKindList::PickRandomId(int level, int force) {
  TIniFile ini;
  if (!LoadGoodsIni(ini)) {
    DebugLog("%s", kLoadFailed);
    return 0;
  }
  char key[32];
  int base = 0;
  for (int l = 1; l < level; ++l) {
    std::snprintf(key, sizeof(key), "Level%02d", l);
    // Goods numbers are laid out level after level, so the counts of the lower levels give the
    // start. With Level01 = 10 and Level02 = 5, level 2 draws from 10 to 14.
    base += IniInt(ini, "NameList", key, 0);
  }
  std::snprintf(key, sizeof(key), "Level%02d", level);
  const int count = IniInt(ini, "NameList", key, 0);
  if (count <= 0) return 0;
  // The chance is drawn even when force is set, because it stands on the left of the ||; a forced
  // pick therefore uses up two random numbers, like a lucky one.
  if (Random(100) > 86 || force) return base + Random(count);
  return 0;
}
