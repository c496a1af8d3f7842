// The player's list of learnt magic: 15 slots (slot 0 unused, 1 to 14 hold magic), each with the
// magic's file in <Set>\<Magic>, its level and what that file says for the level. The flight
// definition of the same name enters the pool (gc_FlyDrsLib) when the magic is added or first
// launched.
//
// A magic file: [Init] Name, Intro, Image (the icon in <Gfx>\<Magic>, an RPC image), Action (the
// character action that casts it), SpecialKind; [Level%d] Effect, ManaCost, LifeFrame.
// magic.ini (saved LZPK-packed beside the player): [Head] Count = the used slots; a section "%d"
// per used slot with IniFile and Level. Reading tries sections 1 to 14 whatever Count says.
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/inirecord.h"

struct TMagicSlot {
  char IniFile[32];  // empty: a free slot
  char Name[32];
  char Image[32];
  char Intro[128];
  uint32_t Icon;  // run-length image library slot, 0 none
  int32_t Level;
  int32_t Effect;
  int32_t ManaCost;
  int32_t LifeFrame;
  uint16_t Action;
  uint32_t SpecialKind;
};

class TMagicList {
 public:
  static constexpr int kSlots = 15;
  static constexpr int kMaxLevel = 14;

  TMagicList();
  ~TMagicList() = default;
  TMagicList(const TMagicList&) = delete;
  TMagicList& operator=(const TMagicList&) = delete;

  // Nothing (0) for an empty name or a slot outside 1 to 14. A slot that holds the name already
  // rises one level and is read again: that slot. Otherwise the given slot lets go of what it
  // held (as Remove does), takes the name at level 1, is read, and the definition enters the
  // pool: the slot, or 0 when the pool refuses it.
  int Add(int slot, const char* name);
  // The slot holding the name: its definition leaves the pool, its icon is released, the slot
  // is cleared.
  void Remove(const char* name);
  // Remove of every slot 1 to 14.
  void Clear();
  int FindByName(const char* name) const;
  int Count() const;
  // A used slot 1 to 14 below level 10 rises one level and is read again: 1, else 0.
  int LevelUp(int slot);
  // A used slot 1 to 14 takes a level 0 to 14 and is read again: 1 (the caller tells the
  // screens), else 0.
  int SetLevel(int slot, int level);
  // Reads the slot's magic file for its level; a file that does not open names the slot
  // "名字錯誤" with the intro "沒有簡介" and leaves it nothing else but its file and level
  // (no icon, every value 0).
  void LoadMagic(int slot);
  // magic.ini: "TMagicList::Save() Failed !" / "TMagicList::Load() Failed !" when the file
  // cannot be written or read.
  int Save(const char* file) const;
  // The keys of a used slot's section "%d", in the order Save writes them and Load reads them.
  static std::span<const TIniKey<TMagicSlot>> SlotKeys();
  int Load(const char* file);

  // Slots 1 to 14 (used or not); null for any other number.
  TMagicSlot* Get(int slot) { return Valid(slot) ? &m_Slots[slot] : nullptr; }
  const TMagicSlot* Get(int slot) const { return Valid(slot) ? &m_Slots[slot] : nullptr; }
  // The slot when it is 1 to 14 and holds a magic, else null.
  const TMagicSlot* Used(int slot) const {
    const TMagicSlot* s = Get(slot);
    return s && s->IniFile[0] ? s : nullptr;
  }
  static bool Valid(int slot) { return slot >= 1 && slot < kSlots; }

 private:
  void ClearSlot(int slot);
  void ReleaseIcon(int slot);

  TMagicSlot m_Slots[kSlots];
};
