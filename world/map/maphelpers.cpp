// The map's grid helpers: conversions, steps, directions, barriers, sight, the per-tile marks,
// sound position and camera movement.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "characters/fly/flyset.h"
#include "characters/npc/npcset.h"
#include "engine/shell/debuglog.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/objects/objset.h"
#include "world/zbuffer/zbuffer.h"

namespace {

// Converts between tiles, map pixels and screen pixels on a staggered grid, and moves the view
// over it. Steps, directions and sight lines build on the tile conversions. Movement and sight
// tests read GetBlock, whose answer depends on the character and object marks that the Add and
// Remove methods keep on the tiles. Camera moves are clamped to the map before they are stored,
// while a shake displaces the camera around a saved position.
constexpr int kStepXEven[8] = {0, -1, -1, -1, 0, 0, 1, 0};
// Directions run clockwise from 0, straight down, through 2 left, 4 up and 6 right. Odd rows lie
// half a tile right of even ones, so a diagonal changes x only from rows of one parity: direction
// 1 from (4,6) gives (3,7), then (3,8).
constexpr int kStepXOdd[8] = {0, 0, -1, 0, 0, 1, 1, 1};
constexpr int kStepY[8] = {2, 1, 0, -1, -2, -1, 0, 1};
constexpr int kScrollX[8] = {0, -2, -2, -2, 0, 2, 2, 2};
constexpr int kScrollY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

bool EvenRow(int y) { return (y & 1) == 0; }

// The sum is an int before clamping, so 255 plus 1 stays 255 and 0 minus 1 stays 0 instead of
// wrapping.
uint8_t Saturated(uint8_t v, int d) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); }

// Integer division rounding half away from zero by 64, as the grid's diagonal coordinates use it.
int64_t Diagonal(int64_t v) { return (v + (v > 0 ? 32 : -32)) / 64; }

// A pixel sum of any tile held to what an int holds: far off the map it stops at the ends.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

void Map::PixelToTile(int& x, int& y) {
  // The centre of tile (3,4) is pixel (192,64): the sums are 320 and 64, p is 5, q is 1, and the
  // result is (3,4) again. The tile's corner (160,48) gives (2,3), so a result of TileToPixel
  // needs (32,16) added before it converts back.
  const int64_t a = static_cast<int64_t>(x) + 2 * static_cast<int64_t>(y);
  const int64_t b = static_cast<int64_t>(x) - 2 * static_cast<int64_t>(y);
  const int64_t p = Diagonal(a), q = Diagonal(b);
  x = static_cast<int>((p + q) / 2);
  y = static_cast<int>(p - q);
}

// Gives the top left of the tile's 64 by 32 box, not its centre: (3,4) becomes (160,48).
void Map::TileToPixel(int& x, int& y) {
  const bool even = EvenRow(y);
  x = ToInt(64 * int64_t{x} - (even ? 32 : 0));
  y = ToInt((32 * int64_t{y} - 32) / 2);
}

void Map::WorldToScreen(int& x, int& y) const {
  x = ToInt(int64_t{x} + m_ViewRect.left - m_nCameraX);
  y = ToInt(int64_t{y} + m_ViewRect.top - m_nCameraY);
}

void Map::ScreenToWorld(int& x, int& y) const {
  x = x - m_ViewRect.left + m_nCameraX;
  y = y - m_ViewRect.top + m_nCameraY;
}

void Map::ScreenToTile(int& x, int& y) const {
  ScreenToWorld(x, y);
  PixelToTile(x, y);
}

void Map::TileToScreen(int& x, int& y) const {
  TileToPixel(x, y);
  WorldToScreen(x, y);
}

void Map::ToViewCenterOffset(int& x, int& y) const {
  x = x + m_ViewRect.left - m_sViewWidth / 2 - m_nCameraX;
  y = y + m_ViewRect.top - m_sViewHeight / 2 - m_nCameraY;
}

// Null before the tiles exist and for places off the map; GetBlock and the marks rely on it as
// their range check.
TMapTile* Map::GetTile(int x, int y) const {
  TMapTile* tiles = GetTiles();
  if (!tiles || !InMap(x, y)) return nullptr;
  return tiles + Index(x, y);
}

// byHeight holds the size and kTileHeightNeg the sign. Off the map the height reads 32.
int Map::GetTileHeight(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t) return 32;
  return (t->byFlags & kTileHeightNeg) ? -t->byHeight : t->byHeight;
}

// ---- Steps, directions, distances ---------------------------------------------------------------

void Map::Step(int& x, int& y, int dir) {
  if (dir < 0 || dir > 7) return;
  // x goes first, because the table depends on the row being left.
  x += EvenRow(y) ? kStepXEven[dir] : kStepXOdd[dir];
  y += kStepY[dir];
}

// With n 1 it undoes Step: (3,7) back along 1 gives (4,6). The two x tables differ only for the
// diagonals.
void Map::StepBack(int& x, int& y, int dir, int n) {
  if (dir < 0 || dir > 7) return;
  // The row was of the other parity before an odd step.
  x -= n * (EvenRow(y) ? kStepXOdd[dir] : kStepXEven[dir]);
  y -= n * kStepY[dir];
}

// Goes one step at a time, since each diagonal step flips the row's parity and with it the x
// table.
void Map::StepN(int& x, int& y, int dir, int n) {
  for (int i = 0; i < n; ++i) Step(x, y, dir);
}

// Returns 1 after n free steps, or 0 with x and y on the last tile before the obstacle. The start
// tile is not tested, and the map's edge stops the walk because GetBlock reports tiles beyond it
// as blocked.
int Map::StepUntilBlocked(int& x, int& y, int dir, int n) const {
  for (int i = 0; i < n; ++i) {
    Step(x, y, dir);
    if (GetBlock(x, y) != 0) {
      StepBack(x, y, dir, 1);
      return 0;
    }
  }
  return 1;
}

int Map::GetDirection(int x1, int y1, int x2, int y2) {
  TileToPixel(x1, y1);
  TileToPixel(x2, y2);
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  if (dx == 0) return dy < 0 ? 4 : 0;
  if (dy == 0) return dx < 0 ? 2 : 6;
  // The slope in thousandths; a diagonal step, 32 across and 16 down, has 500. From (4,6) to (6,7)
  // dx is 160 and dy 16, so 100 counts as straight right, 6.
  const int64_t r = std::llabs((dy * 1000) / dx);
  if (r >= 1207) return dy < 0 ? 4 : 0;
  if (r < 207) return dx < 0 ? 2 : 6;
  if (dx > 0) return dy < 0 ? 5 : 7;
  return dy < 0 ? 3 : 1;
}

// Measures along the grid's two diagonals and cuts the root to a whole number, so all eight
// neighbours of a tile are at distance 1. From (4,6) to (7,6) both legs are 3, the squares sum to
// 18 and the result is 4.
int Map::GetDistance(int x1, int y1, int x2, int y2) {
  const int64_t a1 = x1 + (int64_t{y1} + 1) / 2, b1 = int64_t{x1} - y1 / 2;
  const int64_t a2 = x2 + (int64_t{y2} + 1) / 2, b2 = int64_t{x2} - y2 / 2;
  const uint64_t da = static_cast<uint64_t>(std::llabs(a2 - a1)), db = static_cast<uint64_t>(std::llabs(b2 - b1));
  // The root is at least the longer leg: from 2^31 on it is past what an int holds. Below, the
  // squares' sum and the root's neighbours' squares all fit 64 bits.
  constexpr uint64_t kLeg = uint64_t{1} << 31;
  if (da >= kLeg || db >= kLeg) return INT32_MAX;
  const uint64_t v = da * da + db * db;
  // A double holds 53 bits, so the root of a large v can be slightly off; the two loops bring it
  // to the exact whole root.
  uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return static_cast<int>(std::min<uint64_t>(s, INT32_MAX));
}

// ---- Barriers and passability -------------------------------------------------------------------

int Map::GetBarrier(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  return t ? (t->byFlags & kTileBarriers) : kTileBlocked;
}

// The first mark found decides and answers are not combined: characters come before objects, and
// the tile's own flags count only when neither mark is set.
int Map::GetBlock(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t) return kTileBlocked;
  if (t->byFlags & kTileNpc) return gc_NpcSet.GetBlockAt(x, y);
  if (t->byFlags & kTileObj) return gc_ObjSet.GetSlotBarrier(t->byObj);
  return t->byFlags & kTileBarriers;
}

// Adds a flag without removing the other kind; a kind besides 0 and 1 changes nothing.
void Map::SetBarrier(int x, int y, int kind) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  if (kind == 0) t->byFlags |= kTileNoWalk;
  if (kind == 1) t->byFlags |= kTileBlocked;
}

void Map::ClearBarrier(int x, int y) {
  if (TMapTile* t = GetTile(x, y)) t->byFlags &= static_cast<uint8_t>(~(kTileNoWalk | kTileBlocked));
}

// Replaces the whole byte, occupancy marks included, and leaves the counts alone, so flags must
// carry any mark that is to stay.
void Map::SetTileFlags(int x, int y, int flags) {
  if (TMapTile* t = GetTile(x, y)) t->byFlags = static_cast<uint8_t>(flags);
}

int Map::TestPass(int x, int y, int dir) const {
  int nx = x, ny = y;
  Step(nx, ny, dir);
  if (GetBlock(nx, ny) & (kTileNoWalk | kTileBlocked)) return 0;
  if (dir & 1) return 1;
  // A move across a tile corner also needs the two tiles beside it free of walls.
  int ax = x, ay = y;
  // Adding 7 goes one direction back without turning negative: for direction 0 the sides are 7 and
  // 1. A side tile with only kTileNoWalk does not stop the move.
  Step(ax, ay, (dir + 7) % 8);
  if (GetBlock(ax, ay) & kTileBlocked) return 0;
  int bx = x, by = y;
  Step(bx, by, (dir + 1) % 8);
  if (GetBlock(bx, by) & kTileBlocked) return 0;
  return 1;
}

namespace {

// The points of a line between two tiles' centres, one per 32 pixels across or 16 down.
struct SightLine {
  int64_t startX = 0, startY = 0, dx = 0, dy = 0;
  int steps = 0;
  int64_t s = 0;
  bool alongY = false;

  SightLine(int x1, int y1, int x2, int y2) {
    int px1 = x1, py1 = y1, px2 = x2, py2 = y2;
    Map::TileToPixel(px1, py1);
    Map::TileToPixel(px2, py2);
    dx = static_cast<int64_t>(px2) - px1;
    dy = static_cast<int64_t>(py2) - py1;
    startX = static_cast<int64_t>(px1) + 32;
    startY = static_cast<int64_t>(py1) + 16;
    const int64_t nx = std::llabs(dx) / 32, ny = std::llabs(dy) / 16;
    // The axis with more steps leads, which also keeps the divisor in Tile from being zero
    // whenever there is a point to ask for.
    alongY = nx < ny;
    if (alongY) {
      steps = static_cast<int>(ny);
      s = dy < 0 ? -16 : 16;
    } else {
      steps = static_cast<int>(nx);
      s = dx < 0 ? -32 : 32;
    }
  }
  // The tile of point i (1 to steps).
  void Tile(int i, int& x, int& y) const {
    // Each point is worked out from the start, so rounding does not add up. From (4,6) to (4,10)
    // there are 4 steps of 16, and point 2 is pixel (256,128), tile (4,8).
    if (alongY) {
      x = static_cast<int>(startX + (i * s * dx) / dy);
      y = static_cast<int>(startY + i * s);
    } else {
      x = static_cast<int>(startX + i * s);
      y = static_cast<int>(startY + (i * s * dy) / dx);
    }
    Map::PixelToTile(x, y);
  }
};

}  // namespace

// Returns 1 when the line is blocked and 0 when it is clear. The start tile is not tested, but the
// target is, as the last point is its centre.
int Map::LineOfSight(int x1, int y1, int x2, int y2) const {
  if (x1 == x2 && y1 == y2) return 0;
  const SightLine line(x1, y1, x2, y2);
  for (int i = 1; i <= line.steps; ++i) {
    int x, y;
    line.Tile(i, x, y);
    if (GetBlock(x, y) & kTileBlocked) return 1;
  }
  return 0;
}

int Map::GetFirstStepBarrier(int x1, int y1, int x2, int y2) const {
  if (x1 == x2 && y1 == y2) return 0;
  const SightLine line(x1, y1, x2, y2);
  if (line.steps < 1) return 0;
  int x, y;
  line.Tile(1, x, y);
  return GetBlock(x, y) & kTileBarriers;
}

// ---- Per-tile marks -----------------------------------------------------------------------------

void Map::AddObj(int x, int y, int slot) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  t->byFlags |= kTileObj;
  // The newest object takes the byte; only the count tells of others on the tile.
  t->byObj = static_cast<uint8_t>(slot);
  if (uint8_t* c = m_ObjCount.Data()) c[Index(x, y)] = Saturated(c[Index(x, y)], 1);
}

void Map::RemoveObj(int x, int y) {
  TMapTile* t = GetTile(x, y);
  uint8_t* c = m_ObjCount.Data();
  if (!t || !c) return;
  uint8_t& n = c[Index(x, y)];
  n = Saturated(n, -1);
  if (n == 0) {
    t->byObj = 0;
    t->byFlags &= static_cast<uint8_t>(~kTileObj);
  } else {
    // Asked while kTileObj is still set, since GetObjectAt gives 0 without it.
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
    // Excluding the number the tile holds sends GetNpcAt on to the character set for another one.
    t->byNpc = static_cast<uint8_t>(GetNpcAt(x, y, t->byNpc));
  }
}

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

int Map::GetTrapScriptAt(int x, int y, char* out) const {
  const int n = GetTrap(x, y);
  // Trap number 0 means no trap, so slot 0 is never read here.
  if (n < 1 || n >= kTrapSlots || !m_szTrapScript[n][0]) return 0;
  if (out) {
    std::memcpy(out, m_szTrapScript[n], kNameSize - 1);
    out[kNameSize - 1] = 0;
  }
  return 1;
}

// The given tile is tested first, so n 1 looks at that tile alone.
int Map::FindObjAlong(int x, int y, int dir, int n) const {
  if (dir > 7 || n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const TMapTile* t = GetTile(x, y);
    if (!t) return 0;
    if (t->byFlags & kTileObj) return t->byObj;
    Step(x, y, dir);
  }
  return 0;
}

// ---- Sound position -----------------------------------------------------------------------------

int Map::GetSoundVolume(int x, int y) const {
  TileToPixel(x, y);
  const int64_t cx = int64_t{m_nCameraX} + m_sViewWidth / 2, cy = int64_t{m_nCameraY} + m_sViewHeight / 2;
  // 0 at the view's centre and lower with distance, vertical pixels counting double: 100 across
  // and 50 down gives -200.
  return ToInt(-(std::llabs(x - cx) + 2 * std::llabs(y - cy)));
}

int Map::GetSoundPan(int x, int y) const {
  TileToPixel(x, y);
  // Negative left of the view's centre and positive right of it: 100 pixels to the right gives
  // 500.
  return ToInt(5 * (x - (int64_t{m_nCameraX} + m_sViewWidth / 2)));
}

// ---- Camera -------------------------------------------------------------------------------------

int Map::MaxCameraY() const { return m_nPixelHeight - m_sViewHeight - (m_nHeight >= 200 ? 160 : 0); }

// The lower bound is applied last, so a map smaller than the view, whose upper limit is negative,
// leaves the camera at 0.
void Map::ClampCamera(int& x, int& y) const {
  x = std::max(std::min(x, m_nPixelWidth - m_sViewWidth), 0);
  y = std::max(std::min(y, MaxCameraY()), 0);
}

void Map::AddScroll(int dx, int dy) {
  m_sScrollX = static_cast<int16_t>(m_sScrollX + dx);
  m_sScrollY = static_cast<int16_t>(m_sScrollY + dy);
}

void Map::PlaceLayers() { MapRes.ScrollLayerObjects(m_nCameraX, m_nCameraY); }

void Map::SetCamera(int x, int y) {
  ClampCamera(x, y);
  // Aligns down to half a tile, 1000 to 992 across and 500 to 496 down.
  m_nCameraX = x & ~31;
  m_nCameraY = y & ~15;
  m_sScrollX = m_sScrollY = 0;
  PlaceLayers();
  gc_ZBuffer.Reset();
  // UpdateShake places the camera from the saved position, so without this a running shake would
  // pull it back to the old place.
  m_nSavedCameraX = m_nCameraX;
  m_nSavedCameraY = m_nCameraY;
}

void Map::ClampToMap(int& x, int& y) const {
  x = std::max(0, std::min(x, m_nWidth - 1));
  y = std::max(0, std::min(y, m_nHeight - 1));
}

void Map::CenterOn(int x, int y) {
  // The camera stops at the map's edge: a tile beyond it centres as the last one that way does.
  ClampToMap(x, y);
  TileToPixel(x, y);
  // With an 800 by 600 view, tile (20,40) is pixel (1248,624) and asks for (880,340), which
  // SetCamera aligns to (864,336) if the map reaches that far.
  SetCamera(std::max(0, x + 32 - m_sViewWidth / 2), std::max(0, y + 16 - m_sViewHeight / 2));
}

void Map::MoveCamera(int dx, int dy) { FollowScroll(dx, dy, -1); }

// During a shake the move goes to the saved position, as UpdateShake would overwrite a move of the
// displaced one. Directions 0 and 4 move only y, 2 and 6 only x, and other values, -1 included,
// both.
void Map::FollowScroll(int dx, int dy, int dir) {
  int32_t& cx = m_bShaking ? m_nSavedCameraX : m_nCameraX;
  int32_t& cy = m_bShaking ? m_nSavedCameraY : m_nCameraY;
  int x = cx, y = cy;
  if (dir != 0 && dir != 4) x += dx;
  if (dir != 2 && dir != 6) y += dy;
  ClampCamera(x, y);
  // Taken after clamping and before cx and cy change, so a move cut short at the edge adds only
  // the part made.
  AddScroll(x - cx, y - cy);
  cx = x;
  cy = y;
  PlaceLayers();
}

void Map::ScrollByDir(int dir, int speed) {
  if (dir < 0 || dir > 7) return;
  // These limits come from the tile counts, not from ClampCamera: 100 by 200 tiles and an 800 by
  // 600 view give 5536 and 2408.
  const int maxX = 64 * m_nWidth - m_sViewWidth - 64;
  const int maxY = ((m_nHeight - 1) / 2) * 32 - m_sViewHeight - (m_nHeight >= 200 ? 160 : 0);
  // In 64 bits: a speed as large as an int scrolls past any edge without wrapping round.
  const int x =
      static_cast<int>(std::max<int64_t>(std::min<int64_t>(m_nCameraX + int64_t{kScrollX[dir]} * speed, maxX), 0));
  const int y =
      static_cast<int>(std::max<int64_t>(std::min<int64_t>(m_nCameraY + int64_t{kScrollY[dir]} * speed, maxY), 0));
  AddScroll(x - m_nCameraX, y - m_nCameraY);
  m_nCameraX = x;
  m_nCameraY = y;
  PlaceLayers();
}

// An axis scrolls only once the point has reached the view's centre or passed it in the direction
// of travel, so a diagonal can fall back to one axis: with the centre at (400,300), a point at
// (500,350) heading 1 gives 0. Here -1 means no scroll, but FollowScroll takes it as both axes, so
// test for it first.
int Map::GetFollowDir(int px, int py, int dir) const {
  const int cx = m_nCameraX + m_sViewWidth / 2, cy = m_nCameraY + m_sViewHeight / 2;
  switch (dir) {
    case 0: return py >= cy ? 0 : -1;
    case 1:
      if (py >= cy) return px <= cx ? 1 : 0;
      return px <= cx ? 2 : -1;
    case 2: return px <= cx ? 2 : -1;
    case 3:
      if (px <= cx) return py <= cy ? 3 : 2;
      return py <= cy ? 4 : -1;
    case 4: return py <= cy ? 4 : -1;
    case 5:
      if (py <= cy) return px >= cx ? 5 : 4;
      return px >= cx ? 6 : -1;
    case 6: return px >= cx ? 6 : -1;
    case 7:
      if (px >= cx) return py >= cy ? 7 : 6;
      return py >= cy ? 0 : -1;
    default: return -1;
  }
}

void Map::Shake(int amplitude, uint32_t durationMs) {
  // A second call during a shake sets a new strength and end, but must not save the displaced
  // camera as the resting place.
  if (!m_bShaking) {
    m_nSavedCameraX = m_nCameraX;
    m_nSavedCameraY = m_nCameraY;
    m_bShaking = 1;
  }
  m_sShakeAmp = static_cast<int16_t>(amplitude);
  m_dwShakeEnd = plat::TickMs() + durationMs;
}

void Map::UpdateShake() {
  if (!m_bShaking || !gc_Game.m_bUpdateDue) return;
  m_nCameraX = Random(2) != 0 ? m_nSavedCameraX + Random(m_sShakeAmp) : m_nSavedCameraX - Random(m_sShakeAmp);
  m_nCameraY = Random(2) == 0 ? m_nSavedCameraY + Random(m_sShakeAmp) : m_nSavedCameraY - Random(m_sShakeAmp);
  // The signed difference stays right when the 32-bit tick count wraps round, for durations below
  // 2^31 ms.
  if (static_cast<int32_t>(plat::TickMs() - m_dwShakeEnd) > 0) {
    m_nCameraX = m_nSavedCameraX;
    m_nCameraY = m_nSavedCameraY;
    m_bShaking = 0;
  }
  if (m_nCameraX < 0) m_nCameraX = 0;
  if (m_nCameraY < 0) m_nCameraY = 0;
}
