/*
 * Turns a flight definition into live objects on the map. Launch loads the definition, stores the
 * launch's settings in the set's members and picks a pattern by move kind; each place of the
 * pattern goes through Create, which takes a free slot, lets Init fill in the numbers and
 * InitPosition work out route and tile. Create, Init and InitPosition read those shared members,
 * so they are meaningful only while a launch is in progress. A slot is free while its index is 0,
 * and Free undoes the tile mark that InitPosition set.
 */
#include "characters/fly/flyset.h"
#include "characters/fly/flytiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "world/map/map.h"

TFlySet gc_FlySet;

namespace {

using fly::Barrier;
using fly::PlayerIndex;
using fly::TileCentre;

// The tiles of a field (MoveKind 11) of size s by the definition's Region, each handed to
// place(x, y, w) in order; place gives 0 when no object can be had, which ends the field.
template <class Place>
int FieldTilesOf(int region, int s, int tx, int ty, int ox, int oy, int D, Place&& place) {
  switch (region) {
    // A square of s by s tiles around the target: it starts s / 2 tiles to the side, runs each row
    // in direction 5 and shifts the rows in direction 7. With s = 3 the middle tile is the target
    // itself.
    case 1: {
      int rx = tx, ry = ty;
      Map::StepN(rx, ry, 2, s / 2);
      for (int k = 0; k < s; ++k) {
        int x = rx, y = ry;
        for (int i = 0; i < s; ++i) {
          if (i) Map::Step(x, y, 5);
          if (!place(x, y, 0)) return 0;
        }
        Map::Step(rx, ry, 7);
      }
      return 1;
    }
    // Four diagonal arms of s tiles from the origin, whose own tile stays empty. The step number
    // is the wait factor, so the arms grow outwards.
    case 2:
      for (const int dir : {1, 3, 5, 7}) {
        int x = ox, y = oy;
        for (int i = 0; i < s; ++i) {
          Map::Step(x, y, dir);
          if (!place(x, y, i)) return 0;
        }
      }
      return 1;
    case 3:
    case 4: {
      // P and Q are the two opposite directions across D: D = 0 gives 2 and 6, D = 5 gives 3 and
      // 7.
      const int P = (D < 2 ? D + 2 : D - 2) % 4;
      const int Q = (P + 4) % 8;
      for (int k = 0; k < s; ++k) {
        int x = ox, y = oy;
        if (region == 3) {
          // Row k lies k + 1 steps ahead. Sideways (2 and 6) a full step is as wide as two
          // diagonal ones, so even rows take half the steps plus one diagonal.
          if (D != 2 && D != 6) {
            Map::StepN(x, y, D, k + 1);
          } else if (k % 2 == 0) {
            Map::StepN(x, y, D, k / 2);
            Map::Step(x, y, D + 1);
          } else {
            Map::StepN(x, y, D, (k + 1) / 2);
          }
          // Moves to one end of a row of five. Across direction 2 the row is walked in a zigzag of
          // 5 and 7, whose four half steps cover two tiles, so one tile back centres it; other
          // rows need two.
          if (P == 2)
            Map::Step(x, y, 2);
          else
            Map::StepN(x, y, P, 2);
          for (int i = 0; i < 5; ++i) {
            if (i) Map::Step(x, y, Q == 6 ? (i % 2 ? 5 : 7) : Q);
            if (!place(x, y, k)) return 0;
          }
        } else {
          // A triangle: row k has 2k + 1 tiles, so 1, 3, 5 and so on. The starting side alternates
          // from row to row.
          const int side = k % 2 ? Q : P, run = k % 2 ? P : Q;
          Map::StepN(x, y, D, k + 1);
          Map::StepN(x, y, side, k);
          for (int i = 0; i < 2 * k + 1; ++i) {
            if (i) Map::Step(x, y, run);
            if (!place(x, y, k)) return 0;
          }
        }
      }
      return 1;
    }
    default: return 1;
  }
}

}  // namespace

// ---- TFlyObj -----------------------------------------------------------------------------------

FlyDrs* TFlyObj::Drs() const {
  // The slot alone is not enough, since it may since have been loaded with another definition; the
  // serial tells the two apart.
  FlyDrs* d = gc_FlyDrsLib.Get(drs);
  return d && gc_FlyDrsLib.Serial(drs) == drsSerial ? d : nullptr;
}

int TFlyObj::MoveKind() const {
  const FlyDrs* d = Drs();
  return d ? static_cast<int>(d->m_dwMoveKind) : 0;
}

void TFlyObj::Free() {
  // The mark must go before MapX is cleared below, as it is found by the object's tile.
  if (marked) Map.RemoveFlyObj(MapX, MapY);
  marked = 0;
  if (Launcher >= 0 && Launcher < TNpc::kCount) g_Npc[Launcher].m_sFreeze = 0;
  index = 0;
  MapX = 0;
  drs = 0;
  drsSerial = 0;
  Damage = 0;
  counted = 0;
}

int TFlyObj::DirFromVector(int dx, int dy, int dirs) {
  if (dirs < 16) return 0;
  if (dx == 0) return dy < 0 ? 8 : 0;
  if (dy == 0) return dx < 0 ? 4 : 12;
  const int r = std::abs(dy * 1000 / dx);
  const bool up = dy < 0;
  if (r > 2513) return up ? 8 : 0;
  if (r > 748) return dx > 0 ? (up ? 9 : 15) : (up ? 7 : 1);
  if (r > 334) return dx > 0 ? (up ? 10 : 14) : (up ? 6 : 2);
  if (r <= 99) return dx < 1 ? 4 : 12;
  return dx > 0 ? (up ? 11 : 13) : (up ? 5 : 3);
}

void TFlyObj::DirVector(int d, int16_t* x, int16_t* y) {
  // The magnitudes of a quarter turn, d = 0 to 8.
  static constexpr int kQuarter[9] = {0, 200, 392, 569, 724, 851, 946, 1004, 1024};
  // Wraps out-of-range directions into 0 to 31. The quarter then picks signs and whether the table
  // is read forwards or backwards: d = 4 gives (-1448, 724), down and left, and d = 8 gives
  // (-2048, 0).
  d &= 31;
  const int q = d / 8, r = d % 8;
  int s = 0, c = 0;  // 1024 sin and cos of d * 11.25 degrees
  switch (q) {
    case 0: s = kQuarter[r], c = kQuarter[8 - r]; break;
    case 1: s = kQuarter[8 - r], c = -kQuarter[r]; break;
    case 2: s = -kQuarter[r], c = -kQuarter[8 - r]; break;
    default: s = -kQuarter[8 - r], c = kQuarter[r]; break;
  }
  *x = static_cast<int16_t>(-2 * s);
  *y = static_cast<int16_t>(c);
}

// ---- Launch ------------------------------------------------------------------------------------

int TFlySet::FindFree() const {
  // Starts at 1 so that 0 can mean that no slot is free.
  for (int i = 1; i < kCount; ++i)
    if (!m_Obj[i].IsLive()) return i;
  return 0;
}

int TFlySet::CountLiving() const {
  int n = 0;
  for (int i = 1; i < kCount; ++i) n += m_Obj[i].IsLive();
  return n;
}

int TFlySet::FindAt(int x, int y) const {
  for (int i = 1; i < kCount; ++i)
    if (m_Obj[i].IsLive() && m_Obj[i].MapX == x && m_Obj[i].MapY == y) return i;
  return 0;
}

int TFlySet::FindAtNamed(int x, int y, const char* file) const {
  if (!file) return 0;
  for (int i = 1; i < kCount; ++i) {
    const TFlyObj& o = m_Obj[i];
    if (!o.IsLive() || o.MapX != x || o.MapY != y) continue;
    // An object whose definition has left the pool has no file name to compare and is passed over.
    if (const FlyDrs* d = o.Drs(); d && std::strcmp(d->File(), file) == 0) return i;
  }
  return 0;
}

void TFlySet::Clear() {
  // Live objects go through Free first so that their tile marks leave the map and their launchers
  // are released; overwriting the slots alone would leave the marks behind.
  for (int i = 0; i < kCount; ++i)
    if (m_Obj[i].IsLive()) m_Obj[i].Free();
  for (TFlyObj& o : m_Obj) o = TFlyObj{};
}

// What a pattern places: tile-placed objects give the pixel of their tile.
struct TFlySet::Pattern {
  TFlySet& set;
  FlyDrs& drs;
  TNpc& caster;
  int isPlayer;
  // Creates one object; 1 made (or renewed, or refused for its place), 0 when no slot is left.
  int Make(int w, int d) { return set.Create(w, d, 0, 0, 0) != 0; }
  int MakeAt(int w, int d, int px, int py) { return set.Create(w, d, px, py, 1) != 0; }
  // Create works in pixels, so the tile goes in as its centre and Create turns it back into a tile
  // when it looks for an object to renew.
  int MakeOnTile(int w, int d, int x, int y) {
    int32_t px, py;
    TileCentre(x, y, px, py);
    return MakeAt(w, d, px, py);
  }
};

// Returns 0 when the definition is not there, and for some move kinds when the way is blocked or
// nothing could be placed; the other kinds return 1 even if the slots ran out. A second Launch
// started inside the pattern would overwrite the members the first still needs.
int TFlySet::Launch(const char* file, int level, int caster, int extra, int physical, int source) {
  const int slot = gc_FlyDrsLib.Load(file, level);
  FlyDrs* d = gc_FlyDrsLib.Get(slot);
  if (!d) return 0;
  // A caster out of range becomes character 0, and a dead or invalid source becomes 0, which means
  // that the launch starts from the caster.
  if (caster < 0 || caster >= TNpc::kCount) caster = 0;
  if (source < 0 || source >= kCount || !m_Obj[source].IsLive()) source = 0;
  m_dwLevel = static_cast<uint32_t>(level);
  m_dwCaster = static_cast<uint32_t>(caster);
  m_nDrs = slot;
  m_nExtra = extra >= 0 && extra < TNpc::kCount ? extra : 0;
  m_nPhysical = physical;
  m_nSource = source;
  TNpc& c = g_Npc[caster];
  const int isPlayer = caster != 0 && caster == PlayerIndex();
  Pattern p{*this, *d, c, isPlayer};
  const int dir = c.m_byDir & 7;
  const int wait = d->m_dwWaitFrame != 0;
  // The origin of tile patterns: the source object's tile, else the caster's.
  const int ox = source ? m_Obj[source].MapX : c.m_MapX;
  const int oy = source ? m_Obj[source].MapY : c.m_MapY;
  const int mk = static_cast<int>(d->m_dwMoveKind);

  switch (mk) {
    case 1:
      // A nonzero LineOfSight means that the way is blocked. Launches from another object skip the
      // test.
      if (!source && Map.LineOfSight(c.m_MapX, c.m_MapY, c.m_nDestX, c.m_nDestY)) return 0;
      if (!p.Make(0, -1)) return 0;
      break;
    case 2:
    case 16: p.Make(0, -1); break;
    case 3: {
      // Levels 1 and 2 give one object, 3 and 4 give two. The sum is done in 64 bits so that the
      // largest level does not overflow.
      const int n = static_cast<int>((int64_t(level) + 1) / 2);
      for (int k = 0; k < n && p.Make(k, -1); ++k) {
      }
      // Set after the loop, because an object that Create throws away goes through Free, which
      // sets this counter to 0.
      if (!physical) c.m_sFreeze = static_cast<int16_t>(wait && n > 0 ? n - 1 : 0);
      break;
    }
    case 4:
      // One object in each of the 32 directions, all without waiting.
      for (int k = 0; k < 32 && p.Make(0, k); ++k) {
      }
      break;
    case 5:
      // Two objects for each direction, one waiting k and the other 31 - k units, so that two
      // sweeps run round the circle in opposite senses.
      for (int k = 0; k < 32 && p.Make(31 - k, k) && p.Make(k, k); ++k) {
      }
      c.m_sFreeze = static_cast<int16_t>(wait ? 31 : 0);
      break;
    case 6: {
      int last = 0;
      // One turn round the caster starting at the way it faces, each object waiting one unit
      // longer than the last.
      for (int k = 0; k < 32 && p.Make(k, (4 * dir + k) % 32); ++k) last = k;
      c.m_sFreeze = static_cast<int16_t>(last);
      break;
    }
    case 7:
    case 8: {
      // A fan of 2m + 1 neighbouring directions centred on the caster's: levels 1 to 3 give three,
      // 4 to 6 give five.
      const int m = (level - 1) / 3 + 1;
      for (int i = 0; i < 2 * m + 1; ++i) {
        // The remainder is taken twice because the first can be negative: dir 0 with m = 1 starts
        // at -1, which becomes 31.
        const int dd = ((4 * dir - m + i) % 32 + 32) % 32;
        if (!p.Make(mk == 8 ? Random(4) : 0, dd)) break;
      }
      break;
    }
    case 9: {
      if (Map.LineOfSight(c.m_MapX, c.m_MapY, c.m_nDestX, c.m_nDestY)) return 0;
      const int tx = source ? ox : c.m_nDestX, ty = source ? oy : c.m_nDestY;
      if (!p.MakeOnTile(0, -1, tx, ty)) return 0;
      // The wall grows from its middle to both sides, at right angles to the caster's direction.
      // Each side ends at its first blocked tile, so level 3 gives at most 7 tiles, and the wait
      // grows by 2 units a tile.
      for (const int side : {(dir + 2) % 8, (dir + 6) % 8}) {
        int x = tx, y = ty;
        for (int i = 1; i <= level; ++i) {
          Map::Step(x, y, side);
          if (!Map.InMap(x, y) || Barrier(x, y) || !p.MakeOnTile(2 * i, -1, x, y)) break;
        }
      }
      break;
    }
    case 10: {
      // A row side by side that starts at the origin, every object flying in the same direction
      // without waiting.
      const int d32 = 4 * dir;
      if (!p.MakeOnTile(0, d32, ox, oy)) break;
      for (const int side : {(dir + 2) % 8, (dir + 6) % 8}) {
        int x = ox, y = oy;
        for (int i = 1; i <= level; ++i) {
          Map::Step(x, y, side);
          if (!Map.InMap(x, y) || Barrier(x, y) || !p.MakeOnTile(0, d32, x, y)) break;
        }
      }
      break;
    }
    case 11:
      if (!source && Map.LineOfSight(c.m_MapX, c.m_MapY, c.m_nDestX, c.m_nDestY)) return 0;
      {
        // The size grows by two every three levels and stays odd: levels 1 to 3 give 3, 4 to 6
        // give 5.
        const int s = ((level - 1) / 3) * 2 + 3;
        int D = source ? m_Obj[source].FlyDir : dir;
        // FlyDir can hold a 32-direction, as Init stores what the pattern hands it; above 7 it is
        // cut to a character direction, so 20 becomes 5.
        if (D > 7) D /= 4;
        const int tx = source ? ox : c.m_nDestX, ty = source ? oy : c.m_nDestY;
        int made = 0;
        FieldTilesOf(static_cast<int>(d->m_dwRegion), s, tx, ty, ox, oy, D, [&](int x, int y, int w) {
          // A blocked tile answers 1 so that it is skipped; 0 would end the whole field.
          if (!Map.InMap(x, y) || Barrier(x, y)) return 1;
          const int r = p.MakeOnTile(w, -1, x, y);
          made += r;
          return r;
        });
        // Tiles whose object was merely renewed count as made, so casting again over a standing
        // field still succeeds.
        if (!made) return 0;
        break;
      }
    case 12: break;
    case 13:
    case 23: {
      // The gain comes from the player's magic attack. It is added in 64 bits and cut at the
      // maximum, so it cannot overflow.
      const int32_t gain = gc_Player.GetMagicAttack();
      switch (d->m_dwSpecialKind) {
        case 1: c.m_nLife = static_cast<int32_t>(std::min<int64_t>(int64_t(c.m_nLife) + gain, c.m_nLifeMax)); break;
        case 2: c.m_nThew = static_cast<int32_t>(std::min<int64_t>(int64_t(c.m_nThew) + gain, c.m_nThewMax)); break;
        case 3:
          // With a shield already up no second object is made, but the launch still sounds and
          // returns 1.
          if (c.m_dwManaShield) goto sound;
          c.m_dwManaShield = 1;
          break;
        default: break;
      }
      p.Make(0, -1);
      break;
    }
    case 14: p.Make(0, -1); break;
    case 15:
    case 22: {
      // The places form n rounds of n: level 4 gives 3 by 3, so 9 objects, and each round waits 4
      // units longer.
      const int n = level / 2 + 1;
      const std::string stem = [&] {
        std::string s = d->File();
        const size_t dot = s.rfind('.');
        return dot == std::string::npos ? s : s.substr(0, dot);
      }();
      // However big the level, no more places are tried than the set has slots.
      int tries = 0;
      for (int i = 0; i < n && tries < kCount; ++i) {
        for (int j = 0; j < n && tries < kCount; ++j, ++tries) {
          // The previous place may have switched to a numbered variant, so each one starts again
          // from the launched definition.
          m_nDrs = slot;
          if (mk == 22) {
            // 0 keeps the launched definition; otherwise the number is put behind the file's stem,
            // so that 1 turns "a.ini" into "a01.ini". A variant that gives slot 0 leaves the
            // launched one in use.
            if (const int r = Random(3)) {
              char number[4];
              std::snprintf(number, sizeof number, "%02d", r);
              if (const int v = gc_FlyDrsLib.Load((stem + number + ".ini").c_str(), level)) m_nDrs = v;
            }
          }
          // Freezing objects count into the set's freeze count as they start (EnterPhase).
          if (!Create(Random(15) + 4 * i, -1, 0, 0, 0)) goto sound;
        }
      }
      m_nDrs = slot;
      break;
    }
    case 17:
    case 18: {
      const int n = mk == 17 ? 1 : level;
      int last = 0;
      for (int k = 0; k < n && p.Make(k, -1); ++k) last = k;
      c.m_sFreeze = static_cast<int16_t>(wait ? last : 0);
      break;
    }
    case 19: {
      int tx = Map.GetCameraX(), ty = Map.GetCameraY();
      Map::PixelToTile(tx, ty);
      // The tiles in view plus a margin: a view 640 pixels wide spans 10 tiles, so x runs from tx
      // - 2 to tx + 12.
      const int x0 = tx - 2, x1 = tx + Map.GetViewWidth() / 64 + 2;
      const int y0 = ty - 2, y1 = ty + Map.GetViewHeight() / 32 + 12;
      int count = 0;
      for (int i = 1; i < TNpc::kCount; ++i) {
        TNpc& n = g_Npc[i];
        // Picks characters of the opposing side: relations 0 and 1 add up to 1, while two equal
        // ones cannot.
        if (!n.IsLive() || n.m_byRelation + c.m_byRelation != 1) continue;
        if (n.m_MapX < x0 || n.m_MapX > x1 || n.m_MapY < y0 || n.m_MapY > y1) continue;
        // Init copies this into the new object's attached field, and InitPosition then puts the
        // object on that character, so it must be set before Make.
        m_nExtra = i;
        if (!p.Make(Random(15) + 4 * count, -1)) break;
        ++count;
      }
      break;
    }
    case 20: {
      int last = 0;
      const bool aim = d->m_dwMouseDir && isPlayer;
      if (aim || m_nExtra) {
        int32_t sx, sy, tx, ty;
        TileCentre(c.m_MapX, c.m_MapY, sx, sy);
        if (aim) {
          tx = m_wAimX + Map.GetCameraX();
          ty = m_wAimY + Map.GetCameraY();
        } else {
          TileCentre(g_Npc[m_nExtra].m_MapX, g_Npc[m_nExtra].m_MapY, tx, ty);
        }
        // Points 32 pixels apart on the line from the caster to the aim. With an offset of (300,
        // 400) the length is 500 and the first point lies at (19, 25). A length of 0 makes
        // nothing, which also keeps the division valid.
        const double len = std::hypot(double(tx - sx), double(ty - sy));
        for (int k = 0; k < level && len > 0; ++k) {
          const int px = sx + static_cast<int>((tx - sx) * 32.0 * (k + 1) / len);
          const int py = sy + static_cast<int>((ty - sy) * 32.0 * (k + 1) / len);
          int x = px, y = py;
          Map::PixelToTile(x, y);
          if (!Map.InMap(x, y) || Barrier(x, y) || !p.MakeAt(aim ? 2 * k : 2 * k + 2, -1, px, py)) break;
          last = k;
        }
      } else {
        // With neither an aim nor a target character, the line follows the caster's direction tile
        // by tile.
        int x = c.m_MapX, y = c.m_MapY;
        for (int k = 0; k < level; ++k) {
          Map::Step(x, y, dir);
          if (!Map.InMap(x, y) || Barrier(x, y) || !p.MakeOnTile(2 * k, -1, x, y)) break;
          last = k;
        }
      }
      c.m_sFreeze = static_cast<int16_t>(last);
      break;
    }
    case 21:
      if (source) {
        int dx = 0, dy = 0;
        dx = c.m_nDestX, dy = c.m_nDestY;
        if (Map.LineOfSight(ox, oy, dx, dy)) return 0;
      }
      if (!p.Make(0, -1)) return 0;
      break;
    default: p.Make(0, -1); break;
  }
sound:
  // One sound for the whole pattern, played at its origin however many objects were made.
  d->PlaySound(FlyDrs::kFlying, ox, oy, 0);
  return 1;
}

// ---- One object ----------------------------------------------------------------------------------

// The slot of the new object; -1 when none was made for its place (a wall renewed, a flight of
// no length, no free tile) and the pattern goes on; 0 when no slot is left.
int TFlySet::Create(int w, int d, int px, int py, int placed) {
  FlyDrs* drs = gc_FlyDrsLib.Get(m_nDrs);
  if (!drs) return 0;
  const int mk = static_cast<int>(drs->m_dwMoveKind);
  const int tilePlaced = mk == 9 || mk == 10 || mk == 11;
  // Objects of the same definition do not pile up on a tile: the standing one gets its full life
  // back. This comes before the search for a slot, so it works even when the set is full.
  if (placed && tilePlaced) {
    int x = px, y = py;
    Map::PixelToTile(x, y);
    if (const int old = FindAtNamed(x, y, drs->File())) {
      m_Obj[old].LifeFrame = static_cast<uint16_t>(drs->m_dwLifeFrame);
      return -1;
    }
  }
  const int i = FindFree();
  if (!i) return 0;
  TFlyObj& o = m_Obj[i];
  // Clears what the slot's last object left; the index then makes the slot live, so later searches
  // pass it over.
  o = TFlyObj{};
  o.index = static_cast<uint16_t>(i);
  Init(o, w, d);
  if (tilePlaced) {
    // The fields' and walls' own damage: player magic by its effect, others by their attack.
    TNpc& c = g_Npc[m_dwCaster];
    const int isPlayer = m_dwCaster != 0 && static_cast<int>(m_dwCaster) == PlayerIndex();
    // Replaces the damage Init has just worked out, so it must come after it. Without a magic
    // attack, level 5 and an effect of 20 give 15 * 20 * 10 / 100 = 30.
    if (isPlayer && !m_nPhysical) {
      const int32_t a = gc_Player.GetMagicAttack();
      o.Damage = a ? a : static_cast<int32_t>((int64_t(m_dwLevel) + 10) * drs->m_dwUseEffect * 10 / 100);
    } else if (!isPlayer) {
      o.Damage = c.m_nAttack;
    }
    if (mk == 9 && isPlayer) {
      if (const int32_t life = gc_Player.GetSelectedLifeFrame()) o.LifeFrame = static_cast<uint16_t>(life);
    }
  }
  InitPosition(o, px, py, placed);
  // InitPosition frees the object when it finds no route or tile, and the pattern then goes on
  // with its next place.
  return o.IsLive() ? i : -1;
}

void TFlySet::Init(TFlyObj& o, int w, int d) {
  FlyDrs& drs = *gc_FlyDrsLib.Get(m_nDrs);
  TNpc& c = g_Npc[m_dwCaster];
  const int level = static_cast<int>(m_dwLevel);
  const int isPlayer = m_dwCaster != 0 && static_cast<int>(m_dwCaster) == PlayerIndex();
  const int mk = static_cast<int>(drs.m_dwMoveKind);
  o.Level = static_cast<int16_t>(level);
  o.firstLevel = static_cast<uint16_t>(level);
  o.drs = m_nDrs;
  o.drsSerial = gc_FlyDrsLib.Serial(m_nDrs);
  o.Launcher = static_cast<int16_t>(m_dwCaster);
  o.attached = static_cast<uint16_t>(m_nExtra);
  o.physical = static_cast<uint32_t>(m_nPhysical);
  o.Step = static_cast<uint16_t>(drs.m_dwSpeed);
  o.LifeFrame = static_cast<uint16_t>(drs.m_dwLifeFrame);
  o.AttackDir = static_cast<uint8_t>(drs.m_wAttackDir);
  o.SpecialFlag = drs.m_wSpecialFlag;
  o.SpecialDamage = drs.m_wSpecialDamage;
  o.SpecialKind = static_cast<uint16_t>(drs.m_dwSpecialKind);
  o.SpLifeTime = drs.m_dwSpLifeTime;
  o.SpInterval = drs.m_wSpInterval;
  // The pattern's factor times the definition's wait: factor 3 and a wait of 4 give 12.
  o.WaitFrame = static_cast<uint16_t>(drs.m_dwWaitFrame * static_cast<uint32_t>(std::max(w, 0)));
  o.Enemy = c.m_byRelation;
  o.tick = 10;
  if (o.SpecialKind & 2) o.SpInterval = std::max<uint16_t>(o.SpInterval, 75);
  // Without a direction from the pattern the caster's own is stored, so the field holds either 32
  // or 8 directions, depending on the move kind.
  o.FlyDir = static_cast<uint8_t>(d >= 0 ? d : c.m_byDir);

  if (!isPlayer) {
    o.Damage = drs.m_dwUseEffect ? static_cast<int32_t>(drs.m_dwUseEffect) : c.m_nAttack;
    o.SpecialKind = static_cast<uint16_t>(c.GetAttackFlags(o.SpecialKind));
  } else if (m_nPhysical) {
    o.Damage = c.m_nAttack;
    gc_Player.ApplyWeaponSkillBonus(&o.Damage);
    uint32_t flags = o.SpecialKind;
    // The call changes its arguments through pointers to wider types, so the fields pass through
    // locals and are narrowed again afterwards.
    int32_t special = o.SpecialDamage, life = static_cast<int32_t>(o.SpLifeTime), interval = o.SpInterval;
    gc_Player.GetWeaponSpecial(&flags, &special, &life, &interval);
    o.SpecialKind = static_cast<uint16_t>(flags);
    o.SpecialDamage = static_cast<uint16_t>(special);
    o.SpLifeTime = static_cast<uint32_t>(life);
    o.SpInterval = static_cast<uint16_t>(interval);
  } else {
    o.Damage = gc_Player.GetMagicAttack();
    // Used when the magic attack is 0: level 5 and an effect of 20 give 10 * 20 * 20 / 100 = 40.
    if (!o.Damage) o.Damage = static_cast<int32_t>((int64_t(level) + 5) * drs.m_dwUseEffect * 20 / 100);
  }
  // Level raises the special effect, except for the player's weapon shots, whose values
  // GetWeaponSpecial has settled. An interval of 100 at level 3 gains 30.
  if (!(isPlayer && m_nPhysical)) {
    o.SpLifeTime += static_cast<uint32_t>(int64_t(level) * 2000);
    o.SpInterval = static_cast<uint16_t>(o.SpInterval + int64_t(drs.m_wSpInterval) * level / 10);
    o.SpecialDamage = static_cast<uint16_t>(o.SpecialDamage + level);
  }
  if (o.SpecialKind) {
    o.SpLifeTime = std::max<uint32_t>(o.SpLifeTime, 2000);
    o.SpInterval = std::max<uint16_t>(o.SpInterval, 1);
  }
  // 96 sets the bits 32 and 64 together.
  if (mk == 16) {
    o.Step = static_cast<uint16_t>(o.Step + 8);
    o.SpecialKind |= 96;
  }
  if ((o.SpecialKind & 64) || mk == 16) drs.m_dwRegion = 0;
  // Bit 32 is dropped by chance unless bit 0x200 holds it.
  if ((o.SpecialKind & 32) && !(o.SpecialKind & 0x200) && Random(5) < 3) o.SpecialKind &= static_cast<uint16_t>(~32);
  // A definition of speed 0 stands where it starts.
  o.Count = static_cast<uint16_t>(o.Step ? 32 / o.Step : 0);
  gc_FlyDrsLib.AddRefSlot(m_nDrs);
  // Needs the definition slot and serial set above, and must run before InitPosition, which uses
  // the picture directions, frame count and interval it sets.
  EnterPhase(o, FlyDrs::kStart);
}

void TFlySet::InitPosition(TFlyObj& o, int px, int py, int placed) {
  FlyDrs& drs = *o.Drs();
  const int mk = static_cast<int>(drs.m_dwMoveKind);
  TNpc& c = g_Npc[m_dwCaster];
  const TFlyObj* src = m_nSource ? &m_Obj[m_nSource] : nullptr;
  const int isPlayer = m_dwCaster != 0 && static_cast<int>(m_dwCaster) == PlayerIndex();
  const int sx = src ? src->MapX : c.m_MapX, sy = src ? src->MapY : c.m_MapY;
  TileCentre(sx, sy, o.SrcX, o.SrcY);
  // The destination is chosen in this order: the mouse aim, four tiles along the flight direction,
  // the source object, the caster's target. The aim is in screen pixels, so the camera is added.
  if (drs.m_dwMouseDir && isPlayer) {
    o.DesX = m_wAimX + Map.GetCameraX();
    o.DesY = m_wAimY + Map.GetCameraY();
  } else if (drs.m_dwCastDir && o.FlyDir >= 1 && o.FlyDir <= 7) {
    int x = sx, y = sy;
    Map::StepN(x, y, o.FlyDir, 4);
    TileCentre(x, y, o.DesX, o.DesY);
  } else if (src) {
    TileCentre(src->MapX, src->MapY, o.DesX, o.DesY);
  } else {
    TileCentre(c.m_nDestX, c.m_nDestY, o.DesX, o.DesY);
  }
  // A given place replaces the start alone; the destination stays as chosen above.
  if (placed) o.SrcX = px, o.SrcY = py;
  o.CurX = o.SrcX;
  o.CurY = o.SrcY;
  switch (mk) {
    case 1: o.CurX = o.DesX, o.CurY = o.DesY; break;
    case 2:
    case 3:
    case 16:
    case 17:
    case 18: {
      const int dx = o.DesX - o.SrcX, dy = o.DesY - o.SrcY;
      const double len = std::hypot(double(dx), double(dy));
      // Without length there is no direction to divide by, so the object is dropped before it has
      // marked a tile.
      if (len < 1) {
        o.Free();
        return;
      }
      // The unit vector times 1024: an offset of (300, 400) gives 614 and 819.
      o.XFactor = static_cast<int16_t>(std::lround(dx * 1024.0 / len));
      o.YFactor = static_cast<int16_t>(std::lround(dy * 1024.0 / len));
      o.ImgDir = static_cast<int16_t>(drs.m_dwCastDir && o.picDirs == 8 ? o.FlyDir & 7
                                                                        : TFlyObj::DirFromVector(dx, dy, o.picDirs));
      break;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10: {
      TFlyObj::DirVector(o.FlyDir, &o.XFactor, &o.YFactor);
      const int dd = o.FlyDir & 31;
      // Fits the 32-direction to the picture: 20 becomes 20, 10 or 5 for 32, 16 or 8 directions,
      // and 0 for other counts.
      o.ImgDir = static_cast<int16_t>(o.picDirs == 32 ? dd : o.picDirs == 16 ? dd / 2 : o.picDirs == 8 ? dd / 4 : 0);
      break;
    }
    case 14:
    case 19: {
      const TNpc& a = g_Npc[o.attached];
      TileCentre(a.m_MapX, a.m_MapY, o.CurX, o.CurY);
      break;
    }
    case 15:
    case 22: {
      // A random tile near the start that holds no flying object (and, for 22, no barrier),
      // found within a bounded number of tries inside the map; none found, no object.
      bool found = false;
      for (int tries = 0; tries < 64 && !found; ++tries) {
        // One sign serves both axes, so the tile lies either up and left or down and right of the
        // start.
        const int sign = Random(2) ? 1 : -1;
        const int x = sx + sign * (Random(6) + 1), y = sy + sign * (Random(9) + 1);
        if (!Map.InMap(x, y) || Map.GetFlyObjAt(x, y) || FindAt(x, y)) continue;
        if (mk == 22 && Barrier(x, y)) continue;
        TileCentre(x, y, o.CurX, o.CurY);
        if (mk == 22) o.DesX = o.CurX, o.DesY = o.CurY;
        found = true;
      }
      if (!found) {
        o.Free();
        return;
      }
      break;
    }
    default: break;
  }
  if (mk == 21 || mk == 22) {
    // Sets the start back from the destination by n offsets: 10 frames at interval 50 give n = 20,
    // so an offset of 3 starts 60 pixels away.
    const int n = o.FrmCount * o.Interval / 25;
    o.CurX = o.DesX - drs.m_sXOffset * n;
    o.CurY = o.DesY - drs.m_sYOffset * n;
  }
  o.MapX = o.CurX;
  o.MapY = o.CurY;
  Map::PixelToTile(o.MapX, o.MapY);
  // The mark and the flag go together: Free removes the mark only when the flag is set, so the
  // early exits above leave other objects' marks alone.
  Map.AddFlyObj(o.MapX, o.MapY);
  o.marked = 1;
}

void TFlySet::EnterPhase(TFlyObj& o, int phase) {
  FlyDrs* drs = o.Drs();
  if (!drs) return;
  // Without a start picture the object goes straight to flying. This must be settled before the
  // picture's numbers are read below.
  if (phase == FlyDrs::kStart && !drs->HasPicture(FlyDrs::kStart)) phase = FlyDrs::kFlying;
  o.Doing = static_cast<int16_t>(phase);
  o.Frame = 0;
  o.frameTime = plat::TickMs();
  o.picDirs = static_cast<int16_t>(drs->PictureDirs(phase));
  o.FrmCount = static_cast<uint16_t>(drs->PictureFrames(phase));
  o.Interval = static_cast<uint16_t>(drs->PictureInterval(phase));
  // Vanishing ends here, so it does not freeze the characters again.
  if (phase == FlyDrs::kVanish) {
    o.ImgDir = 0;
    o.Lum = static_cast<int16_t>(drs->m_dwVanishLum);
    drs->PlaySound(FlyDrs::kVanish, o.MapX, o.MapY, 0);
    if (o.SpecialFlag & 2) Map.Shake(drs->m_wShockRange, drs->m_wShockTime);
    return;
  }
  o.Lum = static_cast<int16_t>(drs->m_dwFlyingLum);
  if (o.SpecialFlag & 1) {
    gc_NpcSet.SetFreezeAll(1);
    gc_Player.m_bCanInput = 0;
    // An object can pass here twice, at its start and when it begins to fly; counted makes it add
    // to the freeze count once, and the count stops at kMaxFreeze.
    if (!o.counted && m_dwFreeze < kMaxFreeze) {
      ++m_dwFreeze;
      o.counted = 1;
    }
  }
}
