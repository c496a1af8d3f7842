// The manager of the 200 character records (g_Npc): the character file of the current map and
// the player's partner file, characters added from the character template, the finders and
// changes by name, the per-frame update, the characters drawn per tile, and the map's questions
// about the character on a tile.
//
// Character file (INI, LZPK-packed or plain; read from and written to the current data
// directory, \save\game unless the caller set another): [Head] Map (the map the file belongs
// to, written only), Count (the number of sections), then one section per character, "NPC000",
// "NPC001" ..., holding the record keys. partner.ini has the same form with the partners (Kind
// 5) only and no Map key.
#pragma once

#include <cstdint>
#include <string>

class TNpcSet {
 public:
  // Clears the set, then (for a name) reads the file: for each section while a record is free,
  // a record is initialised with its index, read, given its pictures and put on its tile.
  // A file that cannot be read logs "TNpcSet::Load(%s) Failed".
  void Load(const char* file);
  // Writes [Head] Map and Count and every live record but the player's character and the
  // partners, in index order; LZPK-packed when packed is not 0. Nothing for an empty name. 1, or 0
  // when the file could not be written (the old one then stays).
  int Save(const char* file, int packed);
  // Reads partner.ini: the player's partner list is emptied when the file holds any; every
  // section becomes a record that joins the list and gets its pictures (the player places
  // them). The stored file name stays.
  void LoadPartners(const char* file);
  // Reads every character file "*.npc" of a saved game's directory (a path below the root) as
  // Load reads one, holding something, without loading anything. What is there and does not read
  // whole is a read fault (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir);
  // Writes the partners (Kind 5), always LZPK-packed. 1, or 0 when the file could not be written.
  int SavePartners(const char* file);
  // Removes every live record but the player's character and the partners; the file name empties.
  void Clear();
  // Removes every partner.
  void ClearPartners();
  // Removes every live record and frees the template: the game's end.
  void FreeAll();

  // TNpc::Update of every live record in index order, once a frame.
  void Update();
  // Draws the characters standing on the tile; a tile marked with nobody on it loses its mark.
  void DrawAt(int x, int y);
  // TNpc::Draw of one character number (nothing for a free record).
  void DrawOne(int index);
  // The first live record on the tile that is not dying (state 12) and not excluded; 0 when none.
  int FindOtherAt(int x, int y, int excluded) const;
  // The block value of the first live record on the tile; 0 when none.
  int GetBlockAt(int x, int y) const;
  // Every live record spreads its light on the map.
  void Relight() const;

  int CountSaved() const;     // live records but Kinds 3 and 5
  int CountPartners() const;  // live Kind 5 records
  int CountSpawned() const;   // live records made by a spawner
  // The lowest free index 1 to 199; 0 when every record is in use.
  int FindFree() const;

  // A character copied from the template onto tile (x, y): its index, or 0 when the template is
  // empty, someone stands there, or every record is in use ("NpcSet Overflow !").
  int Add(int x, int y);

  // The first live record of that name (exact bytes); 0 when none.
  int FindByName(const char* name) const;
  void RemoveByName(const char* name);
  // Every live record of that name drops its target and takes the Kind, leaving or joining the
  // partner list or becoming the player's character as the Kind says.
  void SetKindByName(const char* name, int kind);
  void SetRelationByName(const char* name, int relation);

  // Copies the stored file name (at least 80 bytes).
  void GetFileName(char* out) const;
  const char* GetFileName() const { return m_szFileName; }

  // While non-zero every character only finishes its special actions.
  void SetFreezeAll(uint32_t on) { m_dwFreezeAll = on; }
  uint32_t GetFreezeAll() const { return m_dwFreezeAll; }
  // The character the camera follows while it moves.
  void SetFollowed(int index) { m_sFollowed = static_cast<int16_t>(index); }
  int GetFollowed() const { return m_sFollowed; }

 private:
  void StoreName(const char* file);

  char m_szFileName[80] = {};
  uint32_t m_dwFreezeAll = 0;
  int16_t m_sFollowed = 0;
};

extern TNpcSet gc_NpcSet;
