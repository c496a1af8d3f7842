// The player object as constructed, its character and partners let go first: the state every
// character test starts from and leaves behind.
#pragma once

#include <new>

#include "characters/player/player.h"

inline void FreshPlayer() {
  gc_Player.Clear();
  gc_Player.~TPlayer();
  new (&gc_Player) TPlayer();
}
