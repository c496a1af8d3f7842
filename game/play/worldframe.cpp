/*
 * Composes one frame of the world in the back buffer and, on request, copies a still version of it
 * out. Draw picks one of two fixed orders by state, and DrawAtRest runs that same Draw while
 * DrawingAtRest() holds back what only passes over the world. DrawAtRest also puts the depth
 * buffer's Build and EndFrame around the draw, which Draw itself leaves out.
 */
#include "game/play/worldframe.h"

#include <algorithm>
#include <cstddef>

#include "characters/player/player.h"
#include "engine/display/atrest.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/input/mouse.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "screens/hud/dialog.h"
#include "screens/hud/duelword.h"
#include "screens/hud/hud.h"
#include "screens/messages/message.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/zbuffer/zbuffer.h"

namespace WorldFrame {
namespace {

void DimWhole() {
  // The pitch counts bytes and a pixel takes two, so a pitch of 1280 over 480 rows dims 640 * 480
  // = 307200 pixels in one run.
  if (TOption::Dimmed && DirectDraw::g_pPixels)
    DimPixels(DirectDraw::g_pPixels, DirectDraw::g_lPitch / 2 * DirectDraw::GetScreenHeight(), TOption::FadeLum);
}

void DrawPlay() {
  if (gc_Game.m_bWideScreen) {
    DirectDraw::SetClipRect(gc_Game.m_rcFull);
    DirectDraw::Clear(static_cast<uint16_t>(gc_Game.m_dwLetterboxColour));
  }
  MapRes.BltLayerObjects();
  if (!DirectDraw::Lock(&gc_Game.m_rcView)) return;
  Map.Draw();
  if (!gc_Game.m_bWideScreen) LittleMap.Draw();
  gc_Game.DrawEnemyBar();
  GuiHud::DrawAll();
  // Dimmed before the message line and the dialog, which so keep their full light during a fade;
  // DrawDuel dims last and darkens its words and pointer too.
  DimWhole();
  if (!DrawingAtRest()) {
    gc_GuiMessage.Draw();
    if (!gc_GuiDialog.IsFinished()) gc_GuiDialog.Draw();
  }
  DirectDraw::Unlock();
}

void DrawDuel() {
  MapRes.BltLayerObjects();
  if (!DirectDraw::Lock(&gc_Duel.m_rcScreen)) return;
  Map.Draw();
  if (gc_Game.GetDeveloperSwitch()) gc_Duel.DrawFps();
  GuiHud::DrawAll();
  if (!DrawingAtRest()) {
    gc_GuiDuelWord.Draw();
    gc_Mouse.Draw();
  }
  DimWhole();
  DirectDraw::Unlock();
}

}  // namespace

void Draw(int32_t state) {
  if (state == GS_DUEL)
    DrawDuel();
  else
    DrawPlay();
}

bool DrawAtRest(int32_t state, std::vector<uint16_t>& out) {
  TTileRange tiles;
  Map.GetVisibleTiles(&tiles);
  gc_ZBuffer.Build(tiles.firstX, tiles.firstY, tiles.lastX, tiles.lastY);
  {
    // Nothing lies under the pointer at rest: no person, thing or goods is drawn outlined,
    // whoever draws it.
    const int16_t npc = gc_Player.m_sNpcIdx, obj = gc_Player.m_sObjIdx, goods = gc_Player.m_sGoodsIdx;
    gc_Player.m_sNpcIdx = gc_Player.m_sObjIdx = gc_Player.m_sGoodsIdx = 0;
    TAtRest rest;
    Draw(state);
    gc_Player.m_sNpcIdx = npc, gc_Player.m_sObjIdx = obj, gc_Player.m_sGoodsIdx = goods;
  }
  gc_ZBuffer.EndFrame();
  // The drawn frame read back whole, whatever clip the state drew it in.
  const plat::Rect keep = [] {
    plat::Rect r;
    DirectDraw::GetClipRect(&r);
    return r;
  }();
  const plat::Rect whole{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
  const bool locked = DirectDraw::Lock(&whole) != 0;
  if (locked) {
    const int w = whole.right, h = whole.bottom;
    const ptrdiff_t stride = DirectDraw::g_lPitch / 2;
    // Sized only once the lock holds: after a failed lock out keeps what it had.
    out.resize(size_t(w) * size_t(h));
    // Row by row, since the surface's stride may be wider than the screen while out is packed.
    for (int y = 0; y < h; ++y) std::copy_n(DirectDraw::g_pPixels + y * stride, w, out.data() + ptrdiff_t(y) * w);
    DirectDraw::Unlock();
  }
  DirectDraw::SetClipRect(keep);
  return locked;
}

}  // namespace WorldFrame
