// The map objects of the current map: gc_ObjSet, 200 slots of TObj (slot 0 stays empty) and the
// template that new objects are copied from.
//
// Object file (INI, plain or LZPK): [Head] Map (the map's name, written only) and Count, then one
// section "OBJ%03d" per object, numbered from 0, with the keys of world/objects/obj.h.
#pragma once

#include <string>

#include "world/objects/obj.h"

class TDataFile;
class TIniFile;

class TObjSet {
 public:
  static constexpr int kSlots = 200;

  // count 48-byte records of the map file into free slots, each loaded with package slot 0
  // selected and placed on its tile, its timer started. A full set or a short read logs "Erro
  // Load Obj!" and gives 0; else 1.
  int LoadFromMap(TDataFile* file, int count);
  // Frees every live object whose Kind is not 0; when name is not empty, remembers it as the
  // object file name and reads it from the current data directory ("TObjSet::Load(%s) Failed"),
  // placing each object of the file on its tile. An entry of Kind 0 that stands for a Kind-0
  // object already there (same ObjFile and tile) is skipped, so the map's own objects are not
  // doubled. A full set skips the rest of the file. flag has no effect.
  void Load(const char* name, int flag);
  // A saved game's object file, which holds every object that was live when it was written, the
  // map's own among them: when it reads, its objects take the place of every live object (a loop
  // the game deleted, moved or changed stays as it was saved). An entry on a tile where the same
  // picture stood keeps that object's offsets. The name is remembered; a file that cannot be read
  // ("TObjSet::Load(%s) Failed"), or no name, keeps what Load keeps: the map's Kind-0 objects.
  void Restore(const char* name);
  // Reads every object file "*.obj" of a saved game's directory (a path below the root) as Load
  // and Restore read one, holding something, without loading anything. What is there and does
  // not read whole is a read fault (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir);
  // Nothing for an empty name; else remembers it and writes every live object in slot order
  // ([Head] Map and Count, "OBJ%03d" from 0) to name in the current data directory, LZPK-packed
  // when packed is not 0. A file that cannot be written logs "TObjSet::Save() Failed".
  // 1, or 0 when the file could not be written (the old one then stays).
  int Save(const char* name, int packed);
  // Frees every live object; the object file name becomes empty.
  void Clear();
  // TObj::Update of every live object, in slot order (once per frame of play).
  void Update();
  void Relight();
  // A copy of the template on (x, y), its resources loaded and its timer started: the slot, or 0
  // when the template has no picture or the set is full ("ObjSet Overflow !").
  int AddObj(int x, int y);
  // The first live slot whose ObjName equals name (letter case counts), or 0.
  int FindByName(const char* name) const;
  // Frees every live object of that name.
  void RemoveByName(const char* name);
  // The first live object on the tile, or 0; its barrier (0 without one).
  int FindAt(int x, int y) const;
  int GetBarrierAt(int x, int y) const;
  // The barrier of a live slot (the object a tile names), 0 for any other number.
  int GetSlotBarrier(int slot) const;
  // The first free slot from 1 to 199, 0 when all are used.
  int GetFreeSlot() const;
  // The number of live objects.
  int GetLiveCount() const;

  // Drawing, from Map::DrawTiles. A tile with one object: the ground pass draws it when its Kind
  // is 2, the standing pass otherwise. A tile with several: they go in slot order, at most the
  // tile's object count; the ground pass draws Kind 2 and those lying at the bottom (OnBottom),
  // the standing pass the others, and when it finds no live object there at all it takes the
  // tile's object mark away once.
  void DrawBottom(int slot);
  void DrawTop(int slot);
  void DrawBottomAt(int x, int y);
  void DrawTopAt(int x, int y);

  // Slots 1 to 199 (live or free); null for any other number.
  TObj* GetObj(int slot) { return slot >= 1 && slot < kSlots ? &m_Obj[slot] : nullptr; }
  const TObj* GetObj(int slot) const { return slot >= 1 && slot < kSlots ? &m_Obj[slot] : nullptr; }
  // Slots 1 to 199 when live, else null.
  TObj* GetLive(int slot) {
    TObj* o = GetObj(slot);
    return o && o->IsLive() ? o : nullptr;
  }
  const TObj* GetLive(int slot) const {
    const TObj* o = GetObj(slot);
    return o && o->IsLive() ? o : nullptr;
  }
  TObjTemplate& Template() { return m_Template; }
  // The object file last loaded or saved.
  const std::string& GetFileName() const { return m_FileName; }

 private:
  // The live objects on the tile, at most its object count, in slot order: draws those of the
  // ground pass or of the standing pass; the number of live objects met.
  int DrawAt(int x, int y, bool ground);
  // Remembers name and reads it from the current data directory: [Head] Count, or -1 when it
  // cannot be read ("TObjSet::Load(%s) Failed").
  int ReadFile(const char* name, TIniFile& ini);
  // A copy of entry in the first free slot with its resources, on its tile: the slot, 0 when full.
  int PlaceEntry(const TObj& entry);

  TObj m_Obj[kSlots];
  TObjTemplate m_Template;
  std::string m_FileName;
};

extern TObjSet gc_ObjSet;
