// What stands on each tile: the marks and counts of objects, characters, flying objects,
// goods and traps.
#include <algorithm>
#include <cstring>

#include "characters/fly/flyset.h"
#include "characters/npc/npcset.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

// Keeps a quick record on each tile of what stands there, so that most questions need no search of
// the object, character or flying sets. Adding sets a flag and raises a count held beside the
// tiles; removing lowers the count and clears the flag only when it reaches 0. Objects and
// characters also leave one number on the tile, which is replaced from their set when others
// remain. Counts stop at 0 and 255, and places off the map are ignored or read as 0.
uint8_t Saturated(uint8_t v, int d) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); }

}  // namespace

// ---- Per-tile marks -----------------------------------------------------------------------------

void Map::AddObj(int x, int y, int slot) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  t->byFlags |= kTileObj;
  t->byObj = static_cast<uint8_t>(slot);
  if (uint8_t* c = m_ObjCount.Data()) c[Index(x, y)] = Saturated(c[Index(x, y)], 1);
}

void Map::RemoveObj(int x, int y) {
  TMapTile* t = GetTile(x, y);
  uint8_t* c = m_ObjCount.Data();
  // Without the count there is no telling whether others remain, so the marks stay untouched.
  if (!t || !c) return;
  uint8_t& n = c[Index(x, y)];
  n = Saturated(n, -1);
  if (n == 0) {
    t->byObj = 0;
    t->byFlags &= static_cast<uint8_t>(~kTileObj);
  } else {
    // With a count of 2 going to 1 the flag stays, and the object set is searched for the number
    // to show.
    t->byObj = static_cast<uint8_t>(GetObjectAt(x, y));
  }
}

int Map::GetObjectAt(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t || !(t->byFlags & kTileObj)) return 0;
  return gc_ObjSet.FindAt(x, y);
}

int Map::GetObjCount(int x, int y) const {
  const uint8_t* c = m_ObjCount.Data();
  return c && InMap(x, y) ? c[Index(x, y)] : 0;
}

void Map::AddNpc(int x, int y, int index) {
  TMapTile* t = GetTile(x, y);
  // Number 0 means no character, so it is refused before the flag or count changes.
  if (!t || index < 1) return;
  t->byNpc = static_cast<uint8_t>(index);
  t->byFlags |= kTileNpc;
  if (uint8_t* c = m_NpcCount.Data()) c[Index(x, y)] = Saturated(c[Index(x, y)], 1);
}

void Map::RemoveNpc(int x, int y) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  uint8_t* c = m_NpcCount.Data();
  if (!c) return;
  uint8_t& n = c[Index(x, y)];
  n = Saturated(n, -1);
  if (n == 0) {
    t->byNpc = 0;
    t->byFlags &= static_cast<uint8_t>(~kTileNpc);
  } else {
    t->byNpc = static_cast<uint8_t>(GetNpcAt(x, y, t->byNpc));
  }
}

// The tile's own number answers at once; the set is searched only when that number is the excluded
// one.
int Map::GetNpcAt(int x, int y, int excluded) const {
  const TMapTile* t = GetTile(x, y);
  if (!t || !(t->byFlags & kTileNpc)) return 0;
  if (t->byNpc != excluded) return t->byNpc;
  return gc_NpcSet.FindOtherAt(x, y, excluded);
}

int Map::GetNpcCount(int x, int y) const {
  const uint8_t* c = m_NpcCount.Data();
  return c && InMap(x, y) ? c[Index(x, y)] : 0;
}

void Map::AddFlyObj(int x, int y) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  // No number is kept for flying objects, so GetFlyObjAt has to ask their set.
  t->byFlags |= kTileFly;
  if (uint8_t* c = m_FlyCount.Data()) c[Index(x, y)] = Saturated(c[Index(x, y)], 1);
}

void Map::RemoveFlyObj(int x, int y) {
  TMapTile* t = GetTile(x, y);
  uint8_t* c = m_FlyCount.Data();
  if (!t || !c) return;
  uint8_t& n = c[Index(x, y)];
  n = Saturated(n, -1);
  if (n == 0) t->byFlags &= static_cast<uint8_t>(~kTileFly);
}

int Map::GetFlyObjAt(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t || !(t->byFlags & kTileFly)) return 0;
  return gc_FlySet.FindAt(x, y);
}

int Map::GetFlyCount(int x, int y) const {
  const uint8_t* c = m_FlyCount.Data();
  return c && InMap(x, y) ? c[Index(x, y)] : 0;
}

int Map::GetGoodsAt(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  return t ? t->wGoods : 0;
}

void Map::ClearGoodsAt(int x, int y) {
  if (TMapTile* t = GetTile(x, y)) t->wGoods = 0;
}

int Map::GetTrap(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  return t ? t->byTrap : 0;
}

// Returns 1 when the tile's trap has a script name. out may be null to ask only that; otherwise it
// needs room for kNameSize bytes, the last of which is set to zero.
int Map::GetTrapScriptAt(int x, int y, char* out) const {
  const int n = GetTrap(x, y);
  if (n < 1 || n >= kTrapSlots || !m_szTrapScript[n][0]) return 0;
  if (out) {
    std::memcpy(out, m_szTrapScript[n], kNameSize - 1);
    out[kNameSize - 1] = 0;
  }
  return 1;
}

int Map::FindObjAlong(int x, int y, int dir, int n) const {
  if (dir > 7 || n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const TMapTile* t = GetTile(x, y);
    // Leaving the map ends the search, even with steps left.
    if (!t) return 0;
    if (t->byFlags & kTileObj) return t->byObj;
    Step(x, y, dir);
  }
  return 0;
}
