// The name labels of goods lying on the map, drawn once a frame over the map: the goods under the
// cursor, or with Alt held every goods item in view.
#include <cstring>

#include "characters/player/player.h"
#include "engine/display/atrest.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/shell/gamemain.h"
#include "engine/text/bmpfonts.h"
#include "engine/text/gdifont.h"
#include "game/script/scriptrunner.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb LabelColour(const TGoodsItem& item) {
  if (item.Specail & 2) return {0, 200, 255};
  if (item.Specail & 4) return {0, 255, 200};
  if (item.Specail & 8) return {255, 0, 0};
  if (item.Specail & 16) return {202, 169, 245};
  switch (gc_GoodsKindList.GetKind(item.KindSlot)) {
    case 8:
    case 10:
    case 12:
    case 15:
    case 16: return {255, 255, 125};
    default: return {255, 255, 255};
  }
}

// One label: the name at the item's tile on the screen, in a box that must lie wholly on it.
void DrawLabel(int slot, bool highlighted) {
  const TGoodsItem* item = Map.GetGoods().Item(slot);
  if (!item || item->IsEmpty() || !DirectDraw::g_pPixels) return;
  int x = item->MapX, y = item->MapY;
  Map.TileToScreen(x, y);
  const int w = static_cast<int>(strnlen(item->Name, sizeof(item->Name)) / 2) * 16, h = 16;
  if (w == 0 || x < 0 || y < 0 || x + w > 800 || y + h > 600) return;
  if (highlighted)
    DrawFilledRect(plat::Rect{x, y, x + w - 1, y + h - 1}, MakeColor16(0, 128, 255));  // ends included
  else
    DimRect(x, y, x + w, y + h, DirectDraw::g_pPixels, DirectDraw::g_lPitch / 2, 10);
  const Rgb c = LabelColour(*item);
  // One line as long as the name: the fonts' lines are shared with every other text.
  const int line = 8 * static_cast<int>(strnlen(item->Name, sizeof(item->Name)));
  if (Language != 0) {
    gc_BmpFont16.SetColor(c.r, c.g, c.b);
    gc_BmpFont16.SetLine(line, 16);
    gc_BmpFont16.TextOutA(x, y, item->Name);
  } else {
    gc_Font16.m_dwColor = static_cast<uint32_t>(c.r | c.g << 8 | c.b << 16);
    gc_Font16.m_nLineWidth = line;
    gc_Font16.m_nLineStep = 16;
    gc_Font16.TextOut(x, y, item->Name);
  }
}

}  // namespace

void TPlayer::DrawHoverLabel() {
  // At rest (the world under the panels) no label is shown.
  if (!Npc() || gc_ScriptRunner.IsBusy() || DrawingAtRest()) return;
  if (!m_bAltHeld) {
    if (m_sGoodsIdx >= 1 && m_sGoodsIdx < Map::kGoodsSlots) DrawLabel(m_sGoodsIdx, false);
    return;
  }
  int cx = Map.GetCameraX(), cy = Map.GetCameraY();
  Map::PixelToTile(cx, cy);
  const int lastX = cx + Map.GetViewWidth() / 64 + 2, lastY = cy + 2 * Map.GetViewHeight() / 32 + 12;
  for (int y = cy; y <= lastY; ++y)
    for (int x = cx - 1; x <= lastX; ++x) {
      const int slot = Map.GetGoodsAt(x, y);
      if (slot >= 1 && slot < Map::kGoodsSlots) DrawLabel(slot, slot == m_sGoodsIdx);
    }
}
