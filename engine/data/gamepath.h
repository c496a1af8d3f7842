// The directory table of \ini\GamePath.ini: eighteen directory names that every loader joins
// into its paths (graphics, sounds, maps, fonts, settings, screen layouts ...).
#pragma once

#include <cstddef>

class TGamePath {
 public:
  static constexpr int kCount = 18;
  static constexpr int kNameSize = 20;  // each name keeps at most 19 characters

  // Empties every name, then reads \ini\GamePath.ini ([Directory] Gfx to Set, [Sort] Character
  // to PlayerItemRes; "Npc" is never read). A missing key gives an empty name; a file that cannot
  // be read logs "File::Load(GamePath.ini) Failed" and leaves every name empty.
  void Load();
  // The stored directory of a key, also copied to out when out is given (at least 20 bytes); null
  // for any other key, out untouched. Keys are compared exactly, letter case included.
  const char* Get(const char* key, char* out = nullptr) const;

 private:
  char m_szName[kCount][kNameSize] = {};
};

extern TGamePath gc_GamePath;
