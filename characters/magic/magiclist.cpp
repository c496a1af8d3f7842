#include "characters/magic/magiclist.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"

namespace {

// <key1>\<key2> of the game paths.
std::string PathOf(const char* key1, const char* key2) {
  const char* a = gc_GamePath.Get(key1);
  const char* b = gc_GamePath.Get(key2);
  return std::string(a ? a : "") + "\\" + (b ? b : "");
}

std::string Section(const char* format, int n) {
  char s[32];
  std::snprintf(s, sizeof(s), format, n);
  return s;
}

int32_t Int(const TIniFile& ini, const char* section, const char* key, int32_t def) {
  int32_t v = def;
  ini.GetInt(section, key, def, &v);
  return v;
}

template <size_t N>
void Copy(char (&out)[N], const char* text) {
  std::snprintf(out, N, "%s", text ? text : "");
}

}  // namespace

TMagicList::TMagicList() { std::memset(m_Slots, 0, sizeof(m_Slots)); }

void TMagicList::ClearSlot(int slot) {
  TMagicSlot& s = m_Slots[slot];
  if (s.Icon) gc_Rle16Lib.Release(static_cast<int>(s.Icon));
  std::memset(&s, 0, sizeof(s));
}

void TMagicList::Clear() {
  for (int i = 1; i < kSlots; ++i) ClearSlot(i);
}

int TMagicList::Load(const char* file) {
  Clear();
  TIniFile ini;
  if (!file || !*file || !ini.LoadPacked(file)) {
    DebugLog("TMagicList::Load() Failed !");
    return 0;
  }
  for (int s = 1; s < kSlots; ++s) {
    const std::string sec = Section("%d", s);
    char name[32] = {};
    ini.GetString(sec.c_str(), "IniFile", "", name, sizeof(name));
    if (!name[0]) continue;  // the slot stays cleared
    Copy(m_Slots[s].IniFile, name);
    m_Slots[s].Level = Int(ini, sec.c_str(), "Level", 1);
    LoadMagic(s);
  }
  return 1;
}

int TMagicList::Save(const char* file) const {
  TIniFile ini;
  if (!file || !ini.SetPath(file)) {
    DebugLog("TMagicList::Save() Failed !");
    return 0;
  }
  ini.SetInt("Head", "Count", Count());
  for (int s = 1; s < kSlots; ++s) {
    if (!m_Slots[s].IniFile[0]) continue;
    const std::string sec = Section("%d", s);
    ini.SetString(sec.c_str(), "IniFile", m_Slots[s].IniFile);
    ini.SetInt(sec.c_str(), "Level", m_Slots[s].Level);
  }
  return ini.SavePacked();
}

void TMagicList::LoadMagic(int slot) {
  TMagicSlot* s = Get(slot);
  if (!s) return;
  // A slot read again gives its icon back first, so that each slot holds one reference.
  if (s->Icon) gc_Rle16Lib.Release(static_cast<int>(s->Icon));
  s->Icon = 0;
  s->Effect = s->ManaCost = s->LifeFrame = 0;
  s->Action = 0;
  s->SpecialKind = 0;
  const std::string dir = GetDataDir();
  SetDataDir(PathOf("Set", "Magic"));
  TIniFile ini;
  if (!ini.LoadPacked(s->IniFile)) {
    Copy(s->Name, "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E");   // 名字錯誤
    Copy(s->Intro, "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6");  // 沒有簡介
    s->Image[0] = 0;
    SetDataDir(dir);
    return;
  }
  ini.GetString("Init", "Name", "", s->Name, sizeof(s->Name));
  ini.GetString("Init", "Intro", "", s->Intro, sizeof(s->Intro));
  ini.GetString("Init", "Image", "", s->Image, sizeof(s->Image));
  s->Action = static_cast<uint16_t>(Int(ini, "Init", "Action", 0));
  s->SpecialKind = static_cast<uint32_t>(Int(ini, "Init", "SpecialKind", 0));
  const std::string level = Section("Level%d", s->Level);
  s->Effect = Int(ini, level.c_str(), "Effect", 0);
  s->ManaCost = Int(ini, level.c_str(), "ManaCost", 0);
  s->LifeFrame = Int(ini, level.c_str(), "LifeFrame", 0);
  if (s->Image[0]) {
    SetDataDir(PathOf("Gfx", "Magic"));
    const int icon = gc_Rle16Lib.Load(s->Image, 2);
    s->Icon = icon > 0 ? static_cast<uint32_t>(icon) : 0;
  }
  SetDataDir(dir);
}

int TMagicList::LevelUp(int slot) {
  TMagicSlot* s = Get(slot);
  if (!s || !s->IniFile[0] || s->Level >= 10) return 0;
  ++s->Level;
  LoadMagic(slot);
  return 1;
}

int TMagicList::FindByName(const char* name) const {
  if (!name || !*name) return 0;
  for (int s = 1; s < kSlots; ++s)
    if (std::strcmp(m_Slots[s].IniFile, name) == 0) return s;
  return 0;
}

int TMagicList::Count() const {
  int n = 0;
  for (int s = 1; s < kSlots; ++s) n += m_Slots[s].IniFile[0] != 0;
  return n;
}
