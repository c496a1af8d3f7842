/*
 * Keeps a fixed table of learnt magic in step with ini files and with two shared pools, the flight
 * definitions and the run-length images. Add, LevelUp, SetLevel and Load change a slot's file name
 * or level and then go through LoadMagic, which fills the rest of the slot from the magic's own
 * file. ClearSlot is the way out for a slot and gives back what it holds in both pools. Save
 * stores just the file name and level, because LoadMagic can rebuild the other fields.
 */
#include "characters/magic/magiclist.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "characters/magic/flydrs.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "world/objects/objpaths.h"

namespace {

constexpr const char kBadName[] = "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E";  // 名字錯誤
constexpr const char kNoIntro[] = "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6";  // 沒有簡介

std::string Join(const char* a, const char* b) { return std::string(gc_GamePath.Get(a)) + "\\" + gc_GamePath.Get(b); }

void Copy(char* out, size_t n, const char* text) { std::snprintf(out, n, "%s", text ? text : ""); }

// The keys of a slot's section in magic.ini. A level is one SetLevel can give: 0 to 14.
const TIniKey<TMagicSlot> kSlotKeys[] = {
    {"IniFile", [](TMagicSlot& s) { return TIniField(s.IniFile); }},
    {"Level", [](TMagicSlot& s) { return TIniField(s.Level); }, 1, "", 0, TMagicList::kMaxLevel},
};

}  // namespace

std::span<const TIniKey<TMagicSlot>> TMagicList::SlotKeys() { return kSlotKeys; }

namespace {}  // namespace

TMagicList::TMagicList() {
  for (int i = 0; i < kSlots; ++i) m_Slots[i] = TMagicSlot{};
}

void TMagicList::ReleaseIcon(int slot) {
  TMagicSlot& s = m_Slots[slot];
  // Icon is a counted reference into the image library, so it is given back once and zeroed, which
  // makes a second call do nothing.
  if (s.Icon) gc_Rle16Lib.Release(static_cast<int>(s.Icon));
  s.Icon = 0;
}

void TMagicList::ClearSlot(int slot) {
  TMagicSlot& s = m_Slots[slot];
  // The pool is keyed by the file name, so this has to come before the slot is wiped.
  if (s.IniFile[0]) gc_FlyDrsLib.Release(s.IniFile);
  ReleaseIcon(slot);
  s = TMagicSlot{};
}

int TMagicList::FindByName(const char* name) const {
  // The result 0 can mean "not found" because slot 0 holds no magic and the search starts at 1.
  if (!name || !*name) return 0;
  for (int i = 1; i < kSlots; ++i)
    if (m_Slots[i].IniFile[0] && std::strcmp(m_Slots[i].IniFile, name) == 0) return i;
  return 0;
}

int TMagicList::Count() const {
  int n = 0;
  for (int i = 1; i < kSlots; ++i) n += m_Slots[i].IniFile[0] != 0;
  return n;
}

int TMagicList::Add(int slot, const char* name) {
  if (!name || !*name) return 0;
  // A name already in the list wins over the slot asked for, so slot is not even checked in this
  // case.
  if (const int held = FindByName(name)) {
    ++m_Slots[held].Level;
    LoadMagic(held);
    return held;
  }
  if (!Valid(slot)) return 0;
  ClearSlot(slot);
  Copy(m_Slots[slot].IniFile, sizeof m_Slots[slot].IniFile, name);
  m_Slots[slot].Level = 1;
  LoadMagic(slot);
  return gc_FlyDrsLib.Load(name, 0) ? slot : 0;
}

void TMagicList::Remove(const char* name) {
  if (const int slot = FindByName(name)) ClearSlot(slot);
}

void TMagicList::Clear() {
  for (int i = 1; i < kSlots; ++i) ClearSlot(i);
}

int TMagicList::LevelUp(int slot) {
  // The limit of 10 belongs to this method: level 9 becomes 10 and a slot at 10 gets 0, while
  // SetLevel goes up to 14.
  if (!Valid(slot) || !m_Slots[slot].IniFile[0] || m_Slots[slot].Level >= 10) return 0;
  ++m_Slots[slot].Level;
  LoadMagic(slot);
  return 1;
}

int TMagicList::SetLevel(int slot, int level) {
  // Valid also turns away the 0 that FindByName gives for an unknown name, so callers can pass its
  // result straight in.
  if (!Valid(slot) || !m_Slots[slot].IniFile[0] || level < 0 || level > kMaxLevel) return 0;
  m_Slots[slot].Level = level;
  LoadMagic(slot);
  return 1;
}

void TMagicList::LoadMagic(int slot) {
  if (!Valid(slot)) return;
  TMagicSlot& s = m_Slots[slot];
  TIniFile ini;
  int opened = 0;
  {
    TDataDirScope dir(Join("Set", "Magic"));
    opened = s.IniFile[0] && ini.Load(s.IniFile);
  }
  if (!opened) {
    // The slot keeps its file and level; what an earlier reading gave it goes, icon and all.
    ReleaseIcon(slot);
    // The name and level are copied out because the next line wipes the whole slot; the icon had
    // to go first, or its reference would be lost.
    const TMagicSlot kept = s;
    s = TMagicSlot{};
    Copy(s.IniFile, sizeof s.IniFile, kept.IniFile);
    s.Level = kept.Level;
    Copy(s.Name, sizeof s.Name, kBadName);
    Copy(s.Intro, sizeof s.Intro, kNoIntro);
    return;
  }
  ini.GetString("Init", "Name", "", s.Name, sizeof s.Name);
  ini.GetString("Init", "Intro", "", s.Intro, sizeof s.Intro);
  ini.GetString("Init", "Image", "", s.Image, sizeof s.Image);
  ReadIniIntIn(ini, "Init", "Action", 0, s.Action);
  ReadIniIntAs(ini, "Init", "SpecialKind", 0, s.SpecialKind);
  char section[24];
  // The level picks the section: at level 3 the three values below come from [Level3], with 0 for
  // a missing key.
  std::snprintf(section, sizeof section, "Level%d", s.Level);
  ini.GetInt(section, "Effect", 0, &s.Effect);
  ini.GetInt(section, "ManaCost", 0, &s.ManaCost);
  ini.GetInt(section, "LifeFrame", 0, &s.LifeFrame);
  // A re-read holds one reference of its icon, not one per reading.
  ReleaseIcon(slot);
  // Without an image name Icon stays at the 0 that ReleaseIcon left.
  if (s.Image[0]) {
    const std::string icon = Join("Gfx", "Magic") + "\\" + s.Image;
    s.Icon = static_cast<uint32_t>(gc_Rle16Lib.Load(icon.c_str(), 2));
  }
}

int TMagicList::Save(const char* file) const {
  TIniFile ini;
  if (!file || !ini.SetPath(file)) {
    DebugLog("TMagicList::Save() Failed !");
    return 0;
  }
  ini.SetInt("Head", "Count", Count());
  for (int i = 1; i < kSlots; ++i) {
    // Sections carry the slot number, so gaps survive: magic in slots 2 and 5 is written as [2]
    // and [5].
    if (!m_Slots[i].IniFile[0]) continue;
    char section[8];
    std::snprintf(section, sizeof section, "%d", i);
    WriteIniKeys(ini, section, SlotKeys(), m_Slots[i]);
  }
  if (!ini.SavePacked()) {
    DebugLog("TMagicList::Save() Failed !");
    return 0;
  }
  return 1;
}

int TMagicList::Load(const char* file) {
  // The old list goes before the file is tried, so a failed load leaves an empty list.
  Clear();
  TIniFile ini;
  if (!file || !ini.LoadPackedFilled(file)) {
    DebugLog("TMagicList::Load() Failed !");
    return 0;
  }
  for (int i = 1; i < kSlots; ++i) {
    char section[8];
    std::snprintf(section, sizeof section, "%d", i);
    ReadIniKeys(ini, section, SlotKeys(), m_Slots[i]);
    if (m_Slots[i].IniFile[0])
      LoadMagic(i);
    else
      ClearSlot(i);
  }
  return 1;
}
