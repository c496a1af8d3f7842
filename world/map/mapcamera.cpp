// The camera: where sounds sit from it, its movement and its shake.
#include <algorithm>
#include <cstdlib>

#include "engine/shell/debuglog.h"
#include "game/play/game.h"
#include "platform/system.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/zbuffer/zbuffer.h"

namespace {

// Screen pixels per unit of speed for directions 0 to 7. The diagonals go two across for one down,
// the slope of a 64 x 32 tile's edges: direction 1 at speed 8 moves the camera by (-16, 8).
constexpr int kScrollX[8] = {0, -2, -2, -2, 0, 2, 2, 2};
constexpr int kScrollY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// A pixel sum of any tile held to what an int holds: far off the map it stops at the ends.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- Sound position -----------------------------------------------------------------------------

int Map::GetSoundVolume(int x, int y) const {
  TileToPixel(x, y);
  const int64_t cx = int64_t{m_nCameraX} + m_sViewWidth / 2, cy = int64_t{m_nCameraY} + m_sViewHeight / 2;
  // Height counts double because tiles are half as high as wide. With the camera at (0, 0) and an
  // 800 x 600 view, tile (5, 11) lies at pixel (320, 160), so the result is -(80 + 2 * 140) =
  // -360.
  return ToInt(-(std::llabs(x - cx) + 2 * std::llabs(y - cy)));
}

int Map::GetSoundPan(int x, int y) const {
  TileToPixel(x, y);
  return ToInt(5 * (x - (int64_t{m_nCameraX} + m_sViewWidth / 2)));
}

// ---- Camera -------------------------------------------------------------------------------------

int Map::MaxCameraY() const { return m_nPixelHeight - m_sViewHeight - (m_nHeight >= 200 ? 160 : 0); }

void Map::ClampCamera(int& x, int& y) const {
  // The lower limit is applied last, so a map narrower than the view, whose upper limit is
  // negative, gets 0.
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
  // The clamp has already made both values non-negative, so clearing the low bits rounds towards 0
  // and cannot pass the far limit: 100 becomes 96.
  m_nCameraX = x & ~31;
  m_nCameraY = y & ~15;
  m_sScrollX = m_sScrollY = 0;
  PlaceLayers();
  gc_ZBuffer.Reset();
  // A shake still running swings around the saved position and ends on it, so it has to follow the
  // jump.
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
  SetCamera(std::max(0, x + 32 - m_sViewWidth / 2), std::max(0, y + 16 - m_sViewHeight / 2));
}

void Map::MoveCamera(int dx, int dy) { FollowScroll(dx, dy, -1); }

void Map::FollowScroll(int dx, int dy, int dir) {
  // During a shake the resting position moves instead of the shown one, which UpdateShake rebuilds
  // from it.
  int32_t& cx = m_bShaking ? m_nSavedCameraX : m_nCameraX;
  int32_t& cy = m_bShaking ? m_nSavedCameraY : m_nCameraY;
  int x = cx, y = cy;
  // Straight directions drop the movement across them; -1, as MoveCamera passes, keeps both parts.
  if (dir != 0 && dir != 4) x += dx;
  if (dir != 2 && dir != 6) y += dy;
  ClampCamera(x, y);
  // Only the distance left after clamping is counted, so pushing against the map's edge adds
  // nothing.
  AddScroll(x - cx, y - cy);
  cx = x;
  cy = y;
  PlaceLayers();
}

void Map::ScrollByDir(int dir, int speed) {
  if (dir < 0 || dir > 7) return;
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

int Map::GetFollowDir(int px, int py, int dir) const {
  // A diagonal direction is kept only when the character has reached the view's centre on both
  // axes. With one axis reached it becomes the straight direction along that axis: for 1, below
  // but right of the centre gives 0.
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
  // A second call during a shake keeps the first resting position, since the current camera is
  // already displaced.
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
  // The signed difference stays right when the 32-bit tick count wraps: tick 5 against end
  // 0xFFFFFFFB gives 10, so the shake is over.
  if (static_cast<int32_t>(plat::TickMs() - m_dwShakeEnd) > 0) {
    m_nCameraX = m_nSavedCameraX;
    m_nCameraY = m_nSavedCameraY;
    m_bShaking = 0;
  }
  if (m_nCameraX < 0) m_nCameraX = 0;
  if (m_nCameraY < 0) m_nCameraY = 0;
}
