// The map's grid: conversions between tiles, pixels and the screen, steps, directions and
// distances, barriers, passability and sight.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/npc/npcset.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

constexpr int kStepXEven[8] = {0, -1, -1, -1, 0, 0, 1, 0};
constexpr int kStepXOdd[8] = {0, 0, -1, 0, 0, 1, 1, 1};
constexpr int kStepY[8] = {2, 1, 0, -1, -2, -1, 0, 1};

bool EvenRow(int y) { return (y & 1) == 0; }

// Integer division rounding half away from zero by 64, as the grid's diagonal coordinates use it.
int64_t Diagonal(int64_t v) { return (v + (v > 0 ? 32 : -32)) / 64; }

// A pixel sum of any tile held to what an int holds: far off the map it stops at the ends.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

void Map::PixelToTile(int& x, int& y) {
  const int64_t a = static_cast<int64_t>(x) + 2 * static_cast<int64_t>(y);
  const int64_t b = static_cast<int64_t>(x) - 2 * static_cast<int64_t>(y);
  const int64_t p = Diagonal(a), q = Diagonal(b);
  x = static_cast<int>((p + q) / 2);
  y = static_cast<int>(p - q);
}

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

TMapTile* Map::GetTile(int x, int y) const {
  TMapTile* tiles = GetTiles();
  if (!tiles || !InMap(x, y)) return nullptr;
  return tiles + Index(x, y);
}

int Map::GetTileHeight(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t) return 32;
  return (t->byFlags & kTileHeightNeg) ? -t->byHeight : t->byHeight;
}

// ---- Steps, directions, distances ---------------------------------------------------------------

void Map::Step(int& x, int& y, int dir) {
  if (dir < 0 || dir > 7) return;
  x += EvenRow(y) ? kStepXEven[dir] : kStepXOdd[dir];
  y += kStepY[dir];
}

void Map::StepBack(int& x, int& y, int dir, int n) {
  if (dir < 0 || dir > 7) return;
  // The row was of the other parity before an odd step.
  x -= n * (EvenRow(y) ? kStepXOdd[dir] : kStepXEven[dir]);
  y -= n * kStepY[dir];
}

void Map::StepN(int& x, int& y, int dir, int n) {
  for (int i = 0; i < n; ++i) Step(x, y, dir);
}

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
  const int64_t r = std::llabs((dy * 1000) / dx);
  if (r >= 1207) return dy < 0 ? 4 : 0;
  if (r < 207) return dx < 0 ? 2 : 6;
  if (dx > 0) return dy < 0 ? 5 : 7;
  return dy < 0 ? 3 : 1;
}

int Map::GetDistance(int x1, int y1, int x2, int y2) {
  const int64_t a1 = x1 + (int64_t{y1} + 1) / 2, b1 = int64_t{x1} - y1 / 2;
  const int64_t a2 = x2 + (int64_t{y2} + 1) / 2, b2 = int64_t{x2} - y2 / 2;
  const uint64_t da = static_cast<uint64_t>(std::llabs(a2 - a1)), db = static_cast<uint64_t>(std::llabs(b2 - b1));
  // The root is at least the longer leg: from 2^31 on it is past what an int holds. Below, the
  // squares' sum and the root's neighbours' squares all fit 64 bits.
  constexpr uint64_t kLeg = uint64_t{1} << 31;
  if (da >= kLeg || db >= kLeg) return INT32_MAX;
  const uint64_t v = da * da + db * db;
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

int Map::GetBlock(int x, int y) const {
  const TMapTile* t = GetTile(x, y);
  if (!t) return kTileBlocked;
  if (t->byFlags & kTileNpc) return gc_NpcSet.GetBlockAt(x, y);
  if (t->byFlags & kTileObj) return gc_ObjSet.GetSlotBarrier(t->byObj);
  return t->byFlags & kTileBarriers;
}

void Map::SetBarrier(int x, int y, int kind) {
  TMapTile* t = GetTile(x, y);
  if (!t) return;
  if (kind == 0) t->byFlags |= kTileNoWalk;
  if (kind == 1) t->byFlags |= kTileBlocked;
}

void Map::ClearBarrier(int x, int y) {
  if (TMapTile* t = GetTile(x, y)) t->byFlags &= static_cast<uint8_t>(~(kTileNoWalk | kTileBlocked));
}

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
