// The one character template: a record read from a file of \ini\npc (section "INIT") whose
// pictures are loaded once, copied by the character set wherever a character is added (the
// script command AddNpc, the soldier shop, the creature spawner). Each copy loads its own
// pictures, so the template and every copy hold their own library references.
//
// The template is torn down explicitly at the game's end (TNpcSet::FreeAll), never by a
// destructor at static teardown, when the libraries may already be gone.
#pragma once

#include <cstdint>

#include "characters/npc/npc.h"

class TNpcTemplate : public TNpc {
 public:
  static constexpr int kIndex = TNpc::kCount;  // one past the array's last record

  // Releases the loaded pictures first; then, when the file opens in \ini\npc, the record is
  // initialised with index 200, read from "INIT" and given its pictures. A file that does not
  // open leaves the template empty, and nothing can be added from it.
  void Load(const char* file);
  // 1 when the pictures loaded: what was loaded is released, the resources are reset and load
  // NpcIni for the record's Kind.
  int LoadRes();
  // Releases the pictures; the template is empty.
  void Free();
  int IsLoaded() const { return m_bLoaded; }

 private:
  uint32_t m_bLoaded = 0;
};

extern TNpcTemplate gc_NpcTemplate;
