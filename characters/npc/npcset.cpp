/*
 * Keeps the characters in the shared array g_Npc and moves them between it and INI files, one
 * section per character. The walks start at record 1, so index 0 can mean "none", and a new
 * character takes the lowest record that isn't live. Kinds 3 and 5 go with the player: loading,
 * saving or clearing a map's set passes them over, and partners have a file of their own. Drawing
 * a tile also corrects the map's count of characters there.
 */
#include "characters/npc/npcset.h"

#include <cstdio>
#include <cstring>

#include "characters/npc/npc.h"
#include "characters/npc/npctemplate.h"
#include "characters/player/player.h"
#include "engine/data/inifile.h"
#include "engine/data/readfault.h"
#include "engine/data/iniint.h"
#include "engine/shell/debuglog.h"
#include "world/map/map.h"

TNpcSet gc_NpcSet;

namespace {

// Pads to three digits, so 7 gives NPC007; the buffer holds the text of any int.
void SectionName(char (&out)[16], int i) { std::snprintf(out, sizeof(out), "NPC%03d", i); }

// However many sections a file claims, one record stays free for the player's own character.
int32_t CountOf(const TIniFile& ini) { return IniIntIn(ini, "Head", "Count", 0, 0, TNpc::kCount - 2); }

bool Kept(const TNpc& n) { return n.m_byKind == 3 || n.m_byKind == 5; }

bool On(const TNpc& n, int x, int y) { return n.IsLive() && n.m_MapX == x && n.m_MapY == y; }

// Sections NPC000 .. of Count into free records, each initialised with its index and read, then
// handed to done. However many sections the file claims, the set holds at most its free records.
template <class Done>
void ReadRecords(const TIniFile& ini, int32_t count, Done&& done) {
  for (int32_t i = 0; i < count; ++i) {
    // Searched anew each round, so a record has to be live once it is read, or the next section
    // would overwrite it.
    const int index = gc_NpcSet.FindFree();
    if (!index) break;
    TNpc& n = g_Npc[index];
    char section[16];
    SectionName(section, i);
    n.Init(static_cast<uint16_t>(index));
    n.Load(ini, section);
    done(n);
  }
}

// [Head] Count and the records that pass, in index order, as sections NPC000 ...
template <class Pass>
void WriteRecords(TIniFile& ini, int count, Pass&& pass) {
  // The count must come from the same test as pass, or Count would claim sections that aren't
  // there.
  ini.SetInt("Head", "Count", count);
  int written = 0;
  for (int i = 1; i < TNpc::kCount && written < count; ++i) {
    TNpc& n = g_Npc[i];
    if (!n.IsLive() || !pass(n)) continue;
    char section[16];
    // Numbered by what is written, not by record: records 3 and 9 become NPC000 and NPC001, which
    // leaves no gap for the reader to meet.
    SectionName(section, written++);
    n.Save(ini, section);
  }
}

}  // namespace

void TNpcSet::StoreName(const char* file) {
  // Saving a set under its own name hands back this very buffer: nothing to copy then.
  if (file == m_szFileName) return;
  std::snprintf(m_szFileName, sizeof(m_szFileName), "%s", file);
}

void TNpcSet::Load(const char* file) {
  // Comes before the name is checked, so an empty name just clears the map's characters.
  Clear();
  if (!file || !*file) return;
  StoreName(file);
  TIniFile ini;
  if (!ini.LoadPackedFilled(m_szFileName)) {
    DebugLog("TNpcSet::Load(%s) Failed", m_szFileName);
    return;
  }
  ReadRecords(ini, CountOf(ini), [](TNpc& n) {
    n.LoadBody();
    n.PlaceAt(n.m_MapX, n.m_MapY);
  });
}

int TNpcSet::Save(const char* file, int packed) {
  if (!file || !*file) return 1;
  StoreName(file);
  TIniFile ini;
  ini.SetPath(m_szFileName);
  ini.SetString("Head", "Map", Map.GetName());
  // CountSaved uses the same test as this filter; change both together.
  WriteRecords(ini, CountSaved(), [](const TNpc& n) { return !Kept(n); });
  return packed ? ini.SavePacked() : ini.Save();
}

void TNpcSet::LoadPartners(const char* file) {
  if (!file || !*file) return;
  TIniFile ini;
  if (!ini.LoadPackedFilled(file)) {
    DebugLog("TNpcSet::Load(%s) Failed", m_szFileName);
    return;
  }
  const int32_t count = CountOf(ini);
  // A file with no partners leaves the present ones in place. Otherwise they are cleared before
  // the reading, as clearing later would take the new ones too.
  if (count > 0) gc_Player.ClearPartners();
  // Unlike a map's characters, partners are not placed on the map here.
  ReadRecords(ini, count, [](TNpc& n) {
    gc_Player.AddPartner(n.m_sIndex);
    n.LoadBody();
  });
}

// Reads each .npc file of the folder and drops the content: the set doesn't change, and a file
// that fails doesn't end the walk.
void TNpcSet::CheckSaved(const std::string& dir) {
  for (const std::string& file : EntriesEnding(dir, ".npc")) {
    TIniFile ini;
    ini.LoadPackedFilled((dir + "\\" + file).c_str());
  }
}

int TNpcSet::SavePartners(const char* file) {
  if (!file || !*file) return 1;
  TIniFile ini;
  ini.SetPath(file);
  WriteRecords(ini, CountPartners(), [](const TNpc& n) { return n.m_byKind == 5; });
  return ini.SavePacked();
}

void TNpcSet::Clear() {
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && !Kept(g_Npc[i])) g_Npc[i].Remove();
  m_szFileName[0] = 0;
}

void TNpcSet::ClearPartners() {
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && g_Npc[i].m_byKind == 5) g_Npc[i].Remove();
}

// Takes Kinds 3 and 5 as well, and calls Remove on records that aren't live, so Remove has to
// allow for that.
void TNpcSet::FreeAll() {
  for (int i = 1; i < TNpc::kCount; ++i) g_Npc[i].Remove();
  gc_NpcTemplate.Free();
  m_szFileName[0] = 0;
}

void TNpcSet::Update() {
  // A character added during the walk gets its first update in the same pass if its record lies
  // further on.
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive()) g_Npc[i].Update();
}

void TNpcSet::DrawAt(int x, int y) {
  const int count = Map.GetNpcCount(x, y);
  int drawn = 0;
  // The map's count ends the search early: with 2 on the tile, the walk stops after the second one
  // drawn. If the count is too high, it runs through all the records.
  for (int i = 1; i < TNpc::kCount && drawn < count; ++i) {
    if (!On(g_Npc[i], x, y)) continue;
    g_Npc[i].Draw();
    ++drawn;
  }
  if (drawn) return;
  // Nobody stands here: the whole mark goes, however high its count ran.
  do {
    Map.RemoveNpc(x, y);
  } while (Map.GetNpcCount(x, y) > 0);
}

void TNpcSet::DrawOne(int index) {
  if (index >= 1 && index < TNpc::kCount && g_Npc[index].IsLive()) g_Npc[index].Draw();
}

// Gives the lowest index on the tile, passing over characters in state 12 and the excluded one; 0
// when there is none.
int TNpcSet::FindOtherAt(int x, int y, int excluded) const {
  for (int i = 1; i < TNpc::kCount; ++i) {
    const TNpc& n = g_Npc[i];
    if (On(n, x, y) && n.m_byActState != 12 && n.m_sIndex != excluded) return n.m_sIndex;
  }
  return 0;
}

// The first live character on the tile decides, even one in state 12, which FindOtherAt passes
// over.
int TNpcSet::GetBlockAt(int x, int y) const {
  for (int i = 1; i < TNpc::kCount; ++i)
    if (On(g_Npc[i], x, y)) return g_Npc[i].GetBlockValue();
  return 0;
}

void TNpcSet::Relight() const {
  for (int i = 1; i < TNpc::kCount; ++i) g_Npc[i].SpreadLight();
}

int TNpcSet::CountSaved() const {
  int n = 0;
  for (int i = 1; i < TNpc::kCount; ++i) n += g_Npc[i].IsLive() && !Kept(g_Npc[i]);
  return n;
}

int TNpcSet::CountPartners() const {
  int n = 0;
  for (int i = 1; i < TNpc::kCount; ++i) n += g_Npc[i].IsLive() && g_Npc[i].m_byKind == 5;
  return n;
}

int TNpcSet::CountSpawned() const {
  int n = 0;
  // The && turns the masked bit into 0 or 1, so each spawned character adds one.
  for (int i = 1; i < TNpc::kCount; ++i) n += g_Npc[i].IsLive() && (g_Npc[i].m_wSpecialKind & kSpecialSpawned);
  return n;
}

int TNpcSet::FindFree() const {
  for (int i = 1; i < TNpc::kCount; ++i)
    if (!g_Npc[i].IsLive()) return i;
  return 0;
}

int TNpcSet::Add(int x, int y) {
  // Needs a loaded template and a tile without a character; otherwise nothing is added and the
  // answer is 0.
  if (!gc_NpcTemplate.IsLoaded() || Map.GetNpcAt(x, y, 0)) return 0;
  const int index = FindFree();
  if (!index) {
    DebugLog("NpcSet Overflow !");
    return 0;
  }
  TNpc& n = g_Npc[index];
  // The index is passed along because the copy needs its own, not the template's.
  n.CopyRecordFrom(gc_NpcTemplate, static_cast<int16_t>(index));
  n.LoadBody();
  n.PlaceAt(x, y);
  n.MakeWanderPoints(x, y);
  // A template of Kind 3 makes the new record the player's character.
  if (n.m_byKind == 3) gc_Player.SetNpcIndex(static_cast<int16_t>(index));
  return index;
}

// The match is exact, case included; of several with the same name the lowest index wins.
int TNpcSet::FindByName(const char* name) const {
  if (!name) return 0;
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && std::strcmp(g_Npc[i].m_szName, name) == 0) return i;
  return 0;
}

void TNpcSet::RemoveByName(const char* name) {
  if (!name) return;
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && std::strcmp(g_Npc[i].m_szName, name) == 0) g_Npc[i].Remove();
}

// Changes every character of that name and keeps the player's partner list and character index in
// step with the new kind.
void TNpcSet::SetKindByName(const char* name, int kind) {
  if (!name) return;
  for (int i = 1; i < TNpc::kCount; ++i) {
    TNpc& n = g_Npc[i];
    if (!n.IsLive() || std::strcmp(n.m_szName, name) != 0) continue;
    n.m_sTarget = 0;
    // Tested while the old kind is still in the record; after the assignment a leaving partner
    // could no longer be told.
    if (n.m_byKind == 5 && kind != 5) gc_Player.DelPartner(i);
    n.m_byKind = static_cast<uint8_t>(kind);
    if (kind == 3) gc_Player.SetNpcIndex(static_cast<int16_t>(i));
    if (kind == 5) gc_Player.AddPartner(i);
  }
}

void TNpcSet::SetRelationByName(const char* name, int relation) {
  if (!name) return;
  for (int i = 1; i < TNpc::kCount; ++i) {
    TNpc& n = g_Npc[i];
    if (!n.IsLive() || std::strcmp(n.m_szName, name) != 0) continue;
    n.m_byRelation = static_cast<uint8_t>(relation);
    // The target was chosen under the old relation, so it is dropped.
    n.m_sTarget = 0;
  }
}

void TNpcSet::GetFileName(char* out) const {
  // Copies the whole buffer, not just the name, so out needs room for all of m_szFileName.
  if (out) std::memcpy(out, m_szFileName, sizeof(m_szFileName));
}
