/*
 * Keeps the map objects in a fixed array where a nonzero slot number marks a live entry and 0
 * doubles as the answer for none. Map records, object files and the template go the same way: find
 * a free slot, fill it so that it counts as live, load its resources, then mark its tile. Load and
 * Restore merge an object file with what the map already placed, and Save writes the live objects
 * out. The drawing calls match a tile's object count against the slots in two passes.
 */
#include "world/objects/objset.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/readfault.h"
#include "engine/shell/debuglog.h"
#include "world/map/map.h"
#include "world/packslot.h"

TObjSet gc_ObjSet;

namespace {

// Three digits are a minimum: 7 gives "OBJ007" and 1000 gives "OBJ1000". Sixteen characters hold
// the result for any int.
void SectionName(char (&out)[16], int i) { std::snprintf(out, sizeof(out), "OBJ%03d", i); }

}  // namespace

int TObjSet::LoadFromMap(TDataFile* file, int count) {
  if (!file) return 0;
  for (int i = 0; i < count; ++i) {
    const int slot = GetFreeSlot();
    if (!slot) {
      DebugLog("Erro Load Obj!");
      return 0;
    }
    TObj& o = m_Obj[slot];
    // The slot must be live before LoadResources and SetPos, which act on live objects only. A
    // short read undoes this with Reset(0); records placed earlier stay.
    o.Reset(slot);
    if (!o.ReadMapRecord(*file)) {
      o.Reset(0);
      DebugLog("Erro Load Obj!");
      return 0;
    }
    {
      TPackSlotScope pack(0);
      o.LoadResources();
    }
    o.SetPos(o.GetMapX(), o.GetMapY());
    o.StartTimer();
  }
  return 1;
}

void TObjSet::CheckSaved(const std::string& dir) {
  for (const std::string& file : EntriesEnding(dir, ".obj")) {
    TIniFile ini;
    ini.LoadPackedFilled((dir + "\\" + file).c_str());
  }
}

int TObjSet::ReadFile(const char* name, TIniFile& ini) {
  m_FileName = name;
  int32_t count = 0;
  if (!ini.LoadPackedFilled(name)) {
    DebugLog("TObjSet::Load(%s) Failed", name);
    // -1 keeps an unreadable file apart from one with Count 0. Load adds nothing in either case,
    // but Restore clears the set for 0 and keeps the map's loops for -1.
    return -1;
  }
  ini.GetInt("Head", "Count", 0, &count);
  return count;
}

int TObjSet::PlaceEntry(const TObj& entry) {
  const int slot = GetFreeSlot();
  if (!slot) return 0;
  TObj& o = m_Obj[slot];
  // The copy brings no picture, sound or tile mark, so the slot takes its own references and sets
  // its own mark, in that order after it has become live.
  o.CopyFrom(entry, slot);
  o.LoadResources();
  o.SetPos(o.GetMapX(), o.GetMapY());
  return slot;
}

void TObjSet::Load(const char* name, int) {
  for (int i = 1; i < kSlots; ++i)
    if (m_Obj[i].IsLive() && m_Obj[i].GetKind() != TObj::kLoop) m_Obj[i].Free();

  TIniFile ini;
  const int32_t count = name && *name ? ReadFile(name, ini) : 0;

  // The Kind-0 objects that stayed: each may stand for one entry of the file.
  bool kept[kSlots] = {};
  // Taken before any entry is placed, so that entries match only objects that were there
  // beforehand, not ones this file has just added.
  for (int i = 1; i < kSlots; ++i) kept[i] = m_Obj[i].IsLive();

  for (int32_t i = 0; i < count; ++i) {
    char section[16];
    SectionName(section, i);
    TObj entry;
    entry.Load(ini, section);
    if (entry.GetKind() == TObj::kLoop) {
      int same = 0;
      for (int s = 1; s < kSlots && !same; ++s)
        if (kept[s] && m_Obj[s].GetMapX() == entry.GetMapX() && m_Obj[s].GetMapY() == entry.GetMapY() &&
            std::strcmp(m_Obj[s].GetObjFile(), entry.GetObjFile()) == 0)
          same = s;
      if (same) {
        // Each kept object answers for one entry. If the map has one loop on a tile and the file
        // lists two identical ones, the first is skipped and the second is placed.
        kept[same] = false;
        continue;
      }
    }
    if (!PlaceEntry(entry)) break;  // full: the rest of the file is skipped
  }
}

void TObjSet::Restore(const char* name) {
  TIniFile ini;
  const int32_t count = name && *name ? ReadFile(name, ini) : -1;
  if (count < 0) {
    // Nothing to restore: the map's own loops stay, as a load of no file keeps them.
    Load("", 1);
    return;
  }
  // What stands here now came from the map. An entry on a tile where the map put the same
  // picture is that object: it keeps the offsets the map gave it, which no object file holds.
  struct MapPlaced {
    int x, y;
    std::string file;
    int16_t offX, offY;
    bool taken;
  };
  std::vector<MapPlaced> placed;
  for (int i = 1; i < kSlots; ++i) {
    TObj& o = m_Obj[i];
    if (!o.IsLive()) continue;
    // The values are copied out, the file name as a string of its own, because the object is freed
    // right after.
    placed.push_back({o.GetMapX(), o.GetMapY(), o.GetObjFile(), o.m_sOffX, o.m_sOffY, false});
    o.Free();
  }
  for (int32_t i = 0; i < count; ++i) {
    char section[16];
    SectionName(section, i);
    TObj entry;
    entry.Load(ini, section);
    for (MapPlaced& p : placed)
      if (!p.taken && p.x == entry.GetMapX() && p.y == entry.GetMapY() && p.file == entry.GetObjFile()) {
        entry.m_sOffX = p.offX;
        entry.m_sOffY = p.offY;
        // Two objects with the same picture on one tile each hand over their offsets once, in slot
        // order, instead of both entries getting the first one's.
        p.taken = true;
        break;
      }
    if (!PlaceEntry(entry)) break;  // full: the rest of the file is skipped
  }
}

int TObjSet::Save(const char* name, int packed) {
  if (!name || !*name) return 1;
  const std::string file = name;  // name may be the file name held here
  m_FileName = file;
  TIniFile ini;
  if (!ini.SetPath(file.c_str())) {
    DebugLog("TObjSet::Save() Failed");
    return 0;
  }
  ini.SetString("Head", "Map", Map.GetName());
  // Must equal the number of sections written below, because loading reads exactly OBJ000 up to
  // Count - 1.
  ini.SetInt("Head", "Count", GetLiveCount());
  int n = 0;
  for (int i = 1; i < kSlots; ++i) {
    if (!m_Obj[i].IsLive()) continue;
    char section[16];
    // Numbers run without gaps: live slots 3 and 7 become OBJ000 and OBJ001. Slot numbers are not
    // kept, so an object may come back in another slot.
    SectionName(section, n++);
    m_Obj[i].Save(ini, section);
  }
  if (packed ? ini.SavePacked() : ini.Save()) return 1;
  DebugLog("TObjSet::Save() Failed");
  return 0;
}

void TObjSet::Clear() {
  for (int i = 1; i < kSlots; ++i) m_Obj[i].Free();
  m_FileName.clear();
}

void TObjSet::Update() {
  // Objects do not shift between slots, so a ground object that frees itself here leaves the rest
  // of the pass undisturbed.
  for (int i = 1; i < kSlots; ++i) m_Obj[i].Update();
}

void TObjSet::Relight() {
  for (int i = 1; i < kSlots; ++i)
    if (m_Obj[i].IsLive()) m_Obj[i].Relight();
}

int TObjSet::AddObj(int x, int y) {
  if (!m_Template.IsResLoaded()) return 0;
  const int slot = GetFreeSlot();
  if (!slot) {
    DebugLog("ObjSet Overflow !");
    return 0;
  }
  TObj& o = m_Obj[slot];
  // The template's own number, 200, lies just past the last array index, so the copy needs the
  // free slot's number. SetPos then gives it the requested tile.
  o.CopyFrom(m_Template, slot);
  o.LoadResources();
  o.SetPos(x, y);
  o.StartTimer();
  return slot;
}

int TObjSet::FindByName(const char* name) const {
  if (!name) return 0;
  for (int i = 1; i < kSlots; ++i)
    if (m_Obj[i].IsLive() && std::strcmp(m_Obj[i].GetName(), name) == 0) return i;
  return 0;
}

void TObjSet::RemoveByName(const char* name) {
  if (!name) return;
  for (int i = 1; i < kSlots; ++i)
    if (m_Obj[i].IsLive() && std::strcmp(m_Obj[i].GetName(), name) == 0) m_Obj[i].Free();
}

int TObjSet::FindAt(int x, int y) const {
  for (int i = 1; i < kSlots; ++i)
    if (m_Obj[i].IsLive() && m_Obj[i].GetMapX() == x && m_Obj[i].GetMapY() == y) return i;
  return 0;
}

// An empty tile gives slot 0, which GetLive rejects, so the barrier comes out as 0.
int TObjSet::GetBarrierAt(int x, int y) const { return GetSlotBarrier(FindAt(x, y)); }

int TObjSet::GetSlotBarrier(int slot) const {
  const TObj* o = GetLive(slot);
  return o ? o->GetBarrier() : 0;
}

int TObjSet::GetFreeSlot() const {
  for (int i = 1; i < kSlots; ++i)
    if (!m_Obj[i].IsLive()) return i;
  return 0;
}

int TObjSet::GetLiveCount() const {
  int n = 0;
  for (int i = 1; i < kSlots; ++i) n += m_Obj[i].IsLive();
  return n;
}

void TObjSet::DrawBottom(int slot) {
  if (TObj* o = GetLive(slot); o && o->GetKind() == TObj::kGround) o->Draw();
}

void TObjSet::DrawTop(int slot) {
  if (TObj* o = GetLive(slot); o && o->GetKind() != TObj::kGround) o->Draw();
}

int TObjSet::DrawAt(int x, int y, bool ground) {
  // The map's count ends the scan early. With a count of 2 and objects in slots 4, 9 and 12, slot
  // 12 is not reached.
  const int count = Map.GetObjCount(x, y);
  int seen = 0;
  for (int i = 1; i < kSlots && seen < count; ++i) {
    TObj& o = m_Obj[i];
    if (!o.IsLive() || o.GetMapX() != x || o.GetMapY() != y) continue;
    // Counted before the pass is checked, so objects left for the other pass are included too.
    ++seen;
    if ((o.GetKind() == TObj::kGround || o.GetOnBottom() != 0) == ground) o.Draw();
  }
  return seen;
}

void TObjSet::DrawBottomAt(int x, int y) { DrawAt(x, y, true); }

void TObjSet::DrawTopAt(int x, int y) {
  // Zero means no live object was met in either pass's share, so a tile holding only ground
  // objects keeps its mark.
  if (!DrawAt(x, y, false)) Map.RemoveObj(x, y);
}
