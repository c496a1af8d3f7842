// The player's operations on its magic list, for the members of TPlayer of the same names
// (AddMagic, ClearMagic, DelMagic, MagicLevelUp, SetMagicLevel, SetMagicLevelAt): TPlayer hands
// over its list, its selected magic slot and its three weapon-mode magic links. Every change
// that the screens show posts 1001 (the magic selection changed, target 0); learning and
// levelling tell the player on the message line.
#pragma once

#include <cstdint>

class TMagicList;

struct TPlayerMagic {
  TMagicList& list;
  int32_t& magicSelect;  // m_nMagicSelect
  uint8_t* magicLinks;   // m_byMagicLink, three slots

  // TMagicList::Add; a slot given back shows "<Name><message text 4>" and posts 1001.
  int AddMagic(int slot, const char* name);
  // TMagicList::Clear; no magic selected (-1) and the three links 0.
  void ClearMagic();
  // TMagicList::Remove; posts 1001.
  void DelMagic(const char* name);
  // For a selected slot 1 and up, TMagicList::LevelUp; on success "<Name><message text 5>" and
  // 1001.
  void MagicLevelUp();
  // The slot holding the name takes the level; posts 1001.
  void SetMagicLevel(const char* name, int level);
  // A slot 1 to 14 takes the level; posts 1001 (other slots change nothing).
  void SetMagicLevelAt(int slot, int level);
};
