/*
 * Keeps a halved copy of a picture and adds it, pixel by pixel, to the locked 16-bit back buffer.
 * Load comes first, since SetCenter needs the size to place the corner; the colour variants then
 * share Draw and differ only in the channels they let through. The picture as a whole has a single
 * depth, compared with the depth buffer at each pixel.
 */
#include "engine/effects/light.h"

#include <algorithm>

#include "engine/display/bm16.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/display/depthview.h"
#include "platform/pixelblend.h"

TLightImage gc_LightImage;

int TLightImage::Load(const char* name) {
  TsBmp24 bmp;
  // A refused file leaves the previous picture in place, while a failed allocation zeroes the size
  // so that Draw does nothing.
  if (!bmp.Open(name)) return 0;
  const int w = bmp.GetWidth(), h = bmp.GetHeight();
  if (!m_Data.Alloc(uint32_t(w) * uint32_t(h) * 3)) {
    DebugLog("Momory not enough!!!");
    m_nWidth = m_nHeight = 0;
    return 0;
  }
  m_nWidth = w;
  m_nHeight = h;
  uint8_t* p = m_Data.Data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 3) {
      uint8_t r = 0, g = 0, b = 0;
      bmp.GetPixel(x, y, r, g, b);
      p[0] = r / 2;
      p[1] = g / 2;
      p[2] = b / 2;
    }
  return 1;
}

void TLightImage::SetCenter(int x, int y) {
  // Width 65 centred on 100 gives left 68 and a last column of 132.
  m_nLeft = x - m_nWidth / 2;
  m_nTop = y - m_nHeight / 2;
}

void TLightImage::DrawRGB() { Draw(true, true, true); }
void TLightImage::DrawRed() { Draw(true, false, false); }
void TLightImage::DrawGreen() { Draw(false, true, false); }
void TLightImage::DrawBlue() { Draw(false, false, true); }

void TLightImage::DrawYellow() {
  if (DirectDraw::GetRGB16Mask() == 0xFFFF) Draw(true, true, false);
}

void TLightImage::Draw(bool red, bool green, bool blue) {
  const TDepthView& depth = g_DepthView;
  if (!m_Data.Data() || m_nWidth < 1 || m_nHeight < 1 || !DirectDraw::g_pPixels) return;
  if (!depth.values || !depth.columns || !depth.rows) return;
  const int right = m_nLeft + m_nWidth - 1, bottom = m_nTop + m_nHeight - 1;
  m_rcClip = DirectDraw::g_rcClip;
  // right and bottom are inclusive but the clip rectangle's are exclusive, hence the - 1.
  const int x0 = std::max(m_nLeft, m_rcClip.left), x1 = std::min(right, m_rcClip.right - 1);
  const int y0 = std::max(m_nTop, m_rcClip.top), y1 = std::min(bottom, m_rcClip.bottom - 1);
  if (x0 > x1 || y0 > y1) return;

  // The halo stands at its middle row.
  const int z = (m_nTop + bottom + 1) / 2;
  const bool is565 = DirectDraw::GetRGB16Mask() == 0xFFFF;
  const int width = DirectDraw::GetScreenWidth();
  for (int y = y0; y <= y1; ++y) {
    // The pitch counts bytes, so the row is found through a byte pointer.
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(DirectDraw::g_pPixels) +
                                                ptrdiff_t{y} * DirectDraw::g_lPitch);
    // Skips what the clip cuts off: with left -10 and x0 = 0 the row starts 30 bytes in.
    const uint8_t* light = m_Data.Data() + (size_t(y - m_nTop) * size_t(m_nWidth) + size_t(x0 - m_nLeft)) * 3;
    const size_t depthRow = size_t(depth.rows[y]) * size_t(width);
    for (int x = x0; x <= x1; ++x, light += 3) {
      // Top 100 and height 64 give z = 132, so a stored depth of 132 or more hides the pixel.
      if (z <= int(depth.values[depthRow + depth.columns[x]])) continue;
      if ((light[0] | light[1] | light[2]) == 0) continue;
      plat::pixel::Put(row + x, plat::pixel::Lighten(light[0], light[1], light[2], red, green, blue, is565));
    }
  }
}
