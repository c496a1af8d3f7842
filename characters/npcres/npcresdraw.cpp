// The draws of the current frame, the after-image trail, the head line and the sound position.
#include <cstring>

#include "characters/npcres/npcres.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "engine/sound/wavlib.h"
#include "world/map/map.h"

// Draws the current frame of the character whose pictures sit in the slot ShownSlot() gives, in
// several styles that share one pattern. Each body draw turns the direction into a frame with
// FrameIndex, lets DrawOverlay put the extra picture down first, then hands the same frame to the
// MPC library. The normal and flash draws also feed the after-image trail, a ring of past frames
// that moves on by one place per such draw. Since the ring advances nowhere else, a trail that is
// stopping fades out only while those two styles are in use.
int NpcRes::FrameIndex(int dir) const {
  if (dir < 0 || dir >= m_wDirections) dir = 0;
  return dir * m_wFrames + m_wFrame;
}

int NpcRes::GetHeadRise(int dir) {
  if (m_sSlot < 0 || m_sSlot >= kSpecial) return 0;
  const int image = m_Pic[m_sSlot].imageSlot;
  return gc_MpcLib.GetFrameRise(image, FrameIndex(dir)) - gc_MpcLib.GetBodyHeight(image);
}

// x and y arrive as tile coordinates and are turned into pixels in place. The slot only decides
// whether to act; the sound moved is the one held in m_sVoice.
void NpcRes::UpdateSoundPos(int slot, int x, int y) {
  if (!Valid(slot) || m_sVoice == kNoVoice) return;
  Map::TileToPixel(x, y);
  gc_WavLib.SetPosition(m_sVoiceSound, m_sVoice, x, y);
}

void NpcRes::DrawOverlay(int x, int y, int frame, int depth) {
  if (!Valid(m_sSlot)) return;  // the fading slots show the stand picture alone
  const int overlay = m_Pic[m_sSlot].imageExSlot;
  if (!overlay) return;
  // The position and depth are adjusted on this method's own copies, so the caller still draws the
  // body at the values it passed.
  gc_Rle16Lib.GetDepthDrawPos(overlay, &x, &y, &depth);
  gc_Rle16Lib.DrawDepth(overlay, x, y, frame, g_DepthView.values, depth, g_DepthView.columns, g_DepthView.rows);
}

void NpcRes::DrawNormal(int x, int y, int dir, int level, int depth, uint16_t board) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawDepth(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, depth, board);
  if (m_bTrail) DrawTrail(x, y, frame, level, depth);
}

// The silhouette takes no level; level serves the trail alone.
void NpcRes::DrawFlash(int x, int y, int dir, int level, int depth, uint16_t flash, uint16_t board) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawSilhouette(m_Pic[ShownSlot()].imageSlot, x, y, frame, depth, flash, board);
  if (m_bTrail) DrawTrail(x, y, frame, level, depth);
}

void NpcRes::DrawTinted(int x, int y, int dir, int level, int depth, int tint, uint16_t board) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawDepthTinted(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, depth, tint, board);
}

void NpcRes::DrawOutlinedTinted(int x, int y, int dir, int level, int depth, int tint) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawOutlinedTinted(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, depth, tint);
}

void NpcRes::DrawOutlined(int x, int y, int dir, int level, int depth) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawOutlined(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, depth);
  // The tinted outline leaves m_wOutlined unchanged; only this draw records its frame there.
  m_wOutlined = static_cast<uint16_t>(frame);
}

void NpcRes::DrawAlpha(int x, int y, int dir, int level, int depth, uint16_t board) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  gc_MpcLib.DrawAlpha(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, depth, board);
}

void NpcRes::DrawAlphaTinted(int x, int y, int dir, int level, int depth, int tint, uint16_t board) {
  const int frame = FrameIndex(dir);
  DrawOverlay(x, y, frame, depth);
  // Here tint goes before depth, the reverse of DrawDepthTinted. Both are ints, so a swapped pair
  // would still compile.
  gc_MpcLib.DrawAlphaTinted(m_Pic[ShownSlot()].imageSlot, x, y, frame, level, tint, depth, board);
}

void NpcRes::DrawShadow(int x, int y, int dir, int, int depth) {
  gc_ShdLib.Draw(m_Shade[ShownSlot()].shadeSlot, x, y, FrameIndex(dir), depth);
}

// ---- The after-image trail -----------------------------------------------------------------------

void NpcRes::SetTrail(int on) {
  m_bTrail = on ? 1 : 0;
  m_bTrailStopping = 0;
  if (!on) {
    std::memset(m_wTrailFrame, 0, sizeof(m_wTrailFrame));
    std::memset(m_wTrailImage, 0, sizeof(m_wTrailImage));
    std::memset(m_nTrailX, 0, sizeof(m_nTrailX));
    std::memset(m_nTrailY, 0, sizeof(m_nTrailY));
    m_wTrailIndex = m_wTrailEnd = 0;
  }
}

// The trail keeps recording and drawing after this call. The end mark is the next place to be
// written, so SetTrail(0) comes once the index has gone round the whole ring, after kTrail draws.
void NpcRes::StopTrail() {
  if (!m_bTrail) return;
  m_wTrailEnd = m_wTrailIndex;
  m_bTrailStopping = 1;
}

void NpcRes::DrawTrail(int x, int y, int frame, int level, int depth) {
  const int index = m_wTrailIndex;
  // World coordinates are stored so that past images stay where they were on the map when the view
  // scrolls; draw turns them back for the current view.
  Map.ScreenToWorld(x, y);
  m_wTrailFrame[index] = static_cast<uint16_t>(frame);
  m_wTrailImage[index] = static_cast<uint16_t>(m_Pic[ShownSlot()].imageSlot);
  m_nTrailX[index] = x;
  m_nTrailY[index] = y;
  // Oldest first: the places after the index, then those before it, each one nearer in time
  // drawn more solid; the one just stored is the body itself.
  const uint32_t alpha = g_dwAlphaLevel;
  auto draw = [&](int p, int a) {
    int sx = m_nTrailX[p], sy = m_nTrailY[p];
    Map.WorldToScreen(sx, sy);
    SetAlphaLevel(a);
    gc_MpcLib.DrawAlpha(m_wTrailImage[p], sx, sy, m_wTrailFrame[p], level, depth, 0);
  };
  // With index 3, place 4 is drawn at alpha 2 and place 5 at 4; the second loop then gives place 0
  // alpha 14 and place 2 alpha 18.
  for (int p = index + 1; p < kTrail; ++p) draw(p, 2 * (p - index));
  for (int p = 0; p < index; ++p) draw(p, 20 - 2 * (index - p));
  // The alpha level is global, so the value found on entry is put back for later draws.
  SetAlphaLevel(static_cast<int>(alpha));
  m_wTrailIndex = static_cast<uint16_t>(index + 1 < kTrail ? index + 1 : 0);
  if (m_bTrailStopping && m_wTrailIndex == m_wTrailEnd) SetTrail(0);
}
