// The player's list of learnt magic: 15 slots, slot 0 unused, slots 1 to 14 each holding a
// magic's definition file (in <Set>\<Magic>), its level and the values read for that level.
//
// magic.ini (LZPK, beside player.ini in \save\game): [Head] Count = the used slots; one section
// "%d" per used slot s with IniFile and Level. Reading ignores Count and tries sections 1 to 14.
// A magic file: [Init] Name, Intro, Image (its icon in <Gfx>\<Magic>), Action, SpecialKind;
// "Level%d" of the slot's level: Effect, ManaCost, LifeFrame.
#pragma once

#include <cstdint>

struct TMagicSlot {
  char IniFile[32];  // empty: a free slot
  char Name[32];
  char Image[32];
  char Intro[128];
  uint32_t Icon;  // gc_Rle16Lib slot, 0 none
  int32_t Level;
  int32_t Effect;  // added to the player's attack
  int32_t ManaCost;
  int32_t LifeFrame;
  uint16_t Action;  // the character action that casts it
  uint32_t SpecialKind;
};

class TMagicList {
 public:
  static constexpr int kSlots = 15;

  TMagicList();
  ~TMagicList() = default;  // the icons go with the image library
  TMagicList(const TMagicList&) = delete;
  TMagicList& operator=(const TMagicList&) = delete;

  // Slots 1 to 14: the icon released, the slot cleared.
  void Clear();
  // Clears, then reads the file from the current data directory (plain or LZPK); a file that
  // cannot be read logs "TMagicList::Load() Failed !" and leaves the list empty. 1 or 0.
  int Load(const char* file);
  // Writes the used slots LZPK-packed into the current data directory; a file that cannot be
  // prepared logs "TMagicList::Save() Failed !". 1 or 0.
  int Save(const char* file) const;
  // Reads the slot's magic file at its Level and loads its icon (the one held before is given
  // back). A file that cannot be opened leaves the names "名字錯誤" and "沒有簡介" and zero values.
  void LoadMagic(int slot);
  // A used slot whose Level is below 10 gets Level + 1 and is read again. 1 or 0.
  int LevelUp(int slot);

  // The slot (1 to 14) holding the file name, or 0.
  int FindByName(const char* name) const;
  int Count() const;
  // Slots 1 to 14 (used or not); null for any other number.
  TMagicSlot* Get(int slot) { return slot >= 1 && slot < kSlots ? &m_Slots[slot] : nullptr; }
  const TMagicSlot* Get(int slot) const { return slot >= 1 && slot < kSlots ? &m_Slots[slot] : nullptr; }
  // The slot when it is 1 to 14 and holds a magic, else null.
  const TMagicSlot* Used(int slot) const {
    const TMagicSlot* s = Get(slot);
    return s && s->IniFile[0] ? s : nullptr;
  }

 private:
  void ClearSlot(int slot);

  TMagicSlot m_Slots[kSlots];
};
