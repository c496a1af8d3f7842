/*
 * Renders the map scene through the hooks in g_GameLayers.scene and saves the back buffer as
 * 24-bit BMP files. Each shot goes through the same steps: Setup sizes the buffer, the scene is
 * drawn under a lock, Capture converts the screen into the buffer, and Save writes it out. SnapMap
 * sets the buffer up once and reuses it for each picture, then frees it at the end.
 */
#include "engine/display/snap.h"

#include <algorithm>
#include <cstdio>

#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/layers.h"
#include "platform/bmp.h"

TSnapShot gc_SnapShot;
int32_t TSnapShot::s_nShotNumber = 0;

int TSnapShot::Setup() {
  m_nWidth = DirectDraw::GetScreenWidth();
  m_nHeight = DirectDraw::GetScreenHeight();
  // BMP rows are padded to a multiple of 4 bytes: a width of 801 needs 2403 bytes and gets 2404.
  m_nStride = (m_nWidth * 3 + 3) & ~3;
  if (m_nWidth < 1 || m_nHeight < 1 || !m_Buffer.Alloc(uint32_t(m_nStride) * uint32_t(m_nHeight))) {
    DebugLog("TSnapShot::Snap() Alloc Memroy Failed");
    return 0;
  }
  return 1;
}

void TSnapShot::Snap() {
  if (!Setup()) return;
  const TSceneHooks& scene = g_GameLayers.scene;
  plat::Rect full, view;
  scene.playRects(&full, &view);
  DirectDraw::SetClipRect(full);
  DirectDraw::Clear(0);
  DirectDraw::SetClipRect(view);
  DirectDraw::Clear(0);
  scene.relight();
  if (DirectDraw::Lock(&view)) {
    scene.drawMap();
    DirectDraw::Unlock();
  }
  // Capture takes its own lock, so the one for drawing is released before this call.
  Capture();
  char name[40];
  std::snprintf(name, sizeof name, "\\snap\\snap%02d.bmp", s_nShotNumber++);
  Save(name);
  m_Buffer.Free();
}

void TSnapShot::SnapMap() {
  if (!Setup()) return;
  const TSceneHooks& scene = g_GameLayers.scene;
  const int w = m_nWidth, h = m_nHeight;
  int mapWidth = 0, mapHeight = 0, cameraX = 0, cameraY = 0;
  scene.mapSize(&mapWidth, &mapHeight);
  scene.camera(&cameraX, &cameraY);
  const plat::Rect oldView = scene.viewRect();
  const plat::Rect screen{0, 0, w, h};
  // Setup has refused sizes below 1, so the divisions are defined. A map 2000 wide on a screen 800
  // wide gives columns 0, 1 and 2, the last covering the remaining 400.
  for (int r = 0; r <= mapHeight / h; ++r) {
    for (int c = 0; c <= mapWidth / w; ++c) {
      DirectDraw::SetClipRect(screen);
      DirectDraw::Clear(0);
      scene.setViewRect(screen);
      scene.setCamera(c * w, r * h);
      scene.relight();
      if (DirectDraw::Lock(nullptr)) {
        scene.drawMap();
        DirectDraw::Unlock();
      }
      Capture();
      char name[48];
      std::snprintf(name, sizeof name, "\\snap\\snap%02d-%02d.bmp", r, c);
      Save(name);
    }
  }
  // The loop has moved the camera and the view rectangle, so the values saved before it go back
  // here.
  scene.setCamera(cameraX, cameraY);
  scene.setViewRect(oldView);
  m_Buffer.Free();
}

void TSnapShot::Capture() {
  if (!DirectDraw::Lock(nullptr)) return;
  const plat::Surface* bb = DirectDraw::GetBackBuffer();
  const bool is565 = DirectDraw::GetRGB16Mask() == 0xFFFF;
  // Every pixel of the screen, whatever the clip rectangle: the file has no undefined parts.
  const int w = bb ? std::min(bb->width, m_nWidth) : 0, h = bb ? std::min(bb->height, m_nHeight) : 0;
  for (int y = 0; y < h; ++y) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(DirectDraw::g_pPixels) +
                                                            ptrdiff_t{y} * DirectDraw::g_lPitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      // The low bits of each channel stay 0, so 5-6-5 white comes out as 248, 252, 248. The masks
      // and casts cut off neighbouring channels that the shifts leave above bit 7.
      if (is565)
        SetPixel24(x, y, uint8_t((p >> 11) << 3), uint8_t(((p >> 5) << 2) & 0xFF), uint8_t((p << 3) & 0xFF));
      else
        SetPixel24(x, y, uint8_t((p >> 10) << 3), uint8_t(((p >> 5) << 3) & 0xFF), uint8_t((p << 3) & 0xFF));
    }
  }
  DirectDraw::Unlock();
}

void TSnapShot::SetPixel24(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (!m_Buffer.Data() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  // BMP rows run from the bottom up, so screen row 0 goes into the last row of the buffer.
  uint8_t* p = m_Buffer.Data() + size_t(m_nHeight - 1 - y) * size_t(m_nStride) + size_t(x) * 3;
  p[0] = b;
  p[1] = g;
  p[2] = r;
}

int TSnapShot::Save(const char* path) {
  DebugLog("TSnapShot::Save(\"%s\")...", path ? path : "");
  TFile file;
  // A snapshot without its pixels is not put in the old one's place.
  if (!path || !m_Buffer.Data() || !file.CreateWhole(path)) {
    DebugLog("  Can't Create File");
    return 0;
  }
  // The same product Setup allocated, padding included, so the write covers the buffer exactly.
  const uint32_t bytes = uint32_t(m_nHeight) * uint32_t(m_nStride);
  uint8_t header[plat::kBmpHeaderBytes];
  plat::PutBmp24Header(header, uint32_t(m_nWidth), uint32_t(m_nHeight));
  file.Write(header, sizeof header);
  file.Write(m_Buffer.Data(), bytes);
  // The results of the two writes are not kept; the return value is Commit's alone.
  return file.Commit();
}
