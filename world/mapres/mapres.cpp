/*
 * Loads the map's picture and layer images and draws them by software copy or by surface blits.
 * LoadPicture turns either file form into plain rows in the screen's layout, tints them and sets
 * the key colour; LoadLayer then reads the layers and hands that key to the display. When they
 * succeed, both end in FindBlueStretches, so the stretches match the latest picture and layers. A
 * draw first marks the visible layers from the map's camera, then copies the picture or the
 * layers, cut to the view and the screen.
 */
#include "world/mapres/mapres.h"

#include <algorithm>
#include <cstring>

#include "engine/data/datafile.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "platform/bytes.h"
#include "screens/hud/bottom.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"
#include "world/packslot.h"

class MapRes MapRes;

namespace {

using plat::Le16;
using plat::Le32;

// No map shows more picture than 40,000 tiles of 64 x 16 pixels each.
constexpr uint64_t kMaxPicturePixels = 40000ull * 64 * 16;

// Decodes a run-coded picture into plain rows: per row from its offset (in words), stretches of
// pixels {n < 0x8000, n pixels} and transparent stretches {0x8000 | n}, which become the layer
// colour. 0 when a row's runs leave the data or a run is empty.
int DecodeRuns(const uint16_t* words, uint32_t count, const uint32_t* offsets, uint32_t width, uint32_t height,
               uint16_t* out) {
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t at = offsets[y];
    uint16_t* row = out + size_t(y) * width;
    uint32_t x = 0;
    while (x < width) {
      if (at >= count) return 0;
      const uint16_t w = words[at++];
      // Only n pixels are written, cut to what the row still lacks: at x 90 of a row 100 wide, a
      // run of 30 writes 10.
      const uint32_t n = std::min<uint32_t>(w & 0x7FFF, width - x);
      if ((w & 0x7FFF) == 0) return 0;
      if (w & 0x8000) {
        std::fill(row + x, row + x + n, MapRes::kLayerColour);
      } else {
        // The whole run has to lie in the data, not just the n pixels copied, because at steps
        // over all of it; at is no larger than count here, so the subtraction can't wrap.
        if ((w & 0x7FFF) > count - at) return 0;
        std::memcpy(row + x, words + at, size_t(n) * 2);
        at += w & 0x7FFF;
      }
      x += n;
    }
  }
  return 1;
}

// The rectangle [x0, x1) x [y0, y1) clipped to another.
bool Intersect(int& x0, int& y0, int& x1, int& y1, int l, int t, int r, int b) {
  x0 = std::max(x0, l);
  y0 = std::max(y0, t);
  x1 = std::min(x1, r);
  y1 = std::min(y1, b);
  return x0 < x1 && y0 < y1;
}

uint16_t* BackRow(int y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(DirectDraw::g_pPixels) +
                                     ptrdiff_t{y} * DirectDraw::g_lPitch);
}

}  // namespace

// ---- Settings and tint --------------------------------------------------------------------------

void MapRes::SetTint(int r, int g, int b) {
  // Values are masked, not clamped: 32 becomes 0. Red sits on top, so 31, 16, 0 packs to 0x7E00.
  // ApplyTint unpacks the same layout.
  m_wTint = static_cast<uint16_t>(((r & 0x1F) << 10) | ((g & 0x1F) << 5) | (b & 0x1F));
}

void MapRes::SetSaturation(int level) { m_sSaturation = static_cast<int16_t>(std::clamp(level, -31, 31)); }

void MapRes::ApplyTint(uint16_t* pixels, int count, int runCoded) {
  if (!pixels || count <= 0) return;
  const PixelLayout& f = ScreenPixelLayout();
  const int l = m_byLight, s = m_sSaturation;
  const int tr = (m_wTint >> 10) & 0x1F, tg = (m_wTint >> 5) & 0x1F, tb = m_wTint & 0x1F;
  const uint32_t rMax = f.redMask >> f.redShift, gMax = f.greenMask >> f.greenShift, bMax = f.blueMask >> f.blueShift;
  // Each channel through a table: (c + add) x t x l / (31 x 31), truncated and kept in range.
  uint16_t rT[64], gT[64], bT[64];
  const int add = runCoded ? 0 : s;
  auto fill = [&](uint16_t* table, uint32_t max, int t, int shift) {
    for (uint32_t c = 0; c <= max && c < 64; ++c) {
      // With channel 20, saturation 5, full tint 31 and light 16 this is 25 x 31 x 16 / 961 = 12.
      // A sum below 0 from negative saturation ends at 0.
      const int v = std::clamp((static_cast<int>(c) + add) * t * l / (31 * 31), 0, static_cast<int>(max));
      table[c] = static_cast<uint16_t>(v << shift);
    }
  };
  fill(rT, rMax, tr, f.redShift);
  fill(gT, gMax, tg, f.greenShift);
  fill(bT, bMax, tb, f.blueShift);
  auto tint = [&](uint16_t p) {
    return static_cast<uint16_t>(rT[(p & f.redMask) >> f.redShift] | gT[(p & f.greenMask) >> f.greenShift] |
                                 bT[(p & f.blueMask) >> f.blueShift]);
  };
  if (runCoded) {
    for (int i = 0; i < count;) {
      // i now stands past the header word. A transparent run has no pixels behind it, so the next
      // word is again a header; otherwise w pixels follow, cut to what count leaves.
      const uint16_t w = pixels[i++];
      if (w & 0x8000) continue;
      const int n = std::min<int>(w, count - i);
      for (int k = 0; k < n; ++k) pixels[i + k] = tint(pixels[i + k]);
      i += n;
    }
    return;
  }
  for (int i = 1; i < count; ++i) {
    if (m_nWidth > 0 && i % m_nWidth == 0) continue;
    // Pure blue has to stay exactly 0x001F: FindBlueStretches compares with that value after the
    // tint, and a changed pixel would close the hole a layer shows through.
    if (pixels[i] == kLayerColour) continue;
    pixels[i] = tint(pixels[i]);
  }
  // The key is what the blue channel's formula gives for a full 31: saturation -5 with full tint
  // and light gives 26.
  m_wKeyColour = static_cast<uint16_t>(std::clamp((31 + s) * tb * l / (31 * 31), 0, 31));
}

// ---- Loading ------------------------------------------------------------------------------------

int MapRes::LoadPicture(const char* name) {
  // The old picture goes first, so a failing return below leaves no picture and a size of 0. The
  // layers and their stretches are not touched by a failure.
  m_Picture.Free();
  m_RowOffsets.Free();
  m_nWidth = m_nHeight = 0;
  m_bRunCoded = 0;
  TPackSlotScope slot(1);
  SetDataDir("\\Map");
  TDataFile file;
  if (!name || !file.Open(name)) {
    DebugLog("Don't open the map %s !", name ? name : "");
    return 0;
  }
  const char* mapName = Map.GetName();
  auto fail = [&](const char* line) {
    DebugLog(line, mapName);
    DebugLog("The file %s read error !", name);
    m_Picture.Free();
    m_RowOffsets.Free();
    m_nWidth = m_nHeight = 0;
    return 0;
  };
  uint8_t h[32];
  if (file.Read(h, 32) != 32) return fail("The map file %s 's header read failed!");
  if (h[0] == 'B' && h[1] == 'M') return 0;
  if (h[0] != 'M' || h[1] != 'G') return fail("The map file %s type error!");
  const uint32_t width = Le32(h + 4), height = Le32(h + 8), size = Le32(h + 12);
  const int runCoded = h[16] & 1;
  // Multiplied in 64 bits: 65536 by 65536 would come out as 0 in 32 bits and pass the size limit.
  const uint64_t pixels = uint64_t{width} * height;
  // A picture of no width or height, larger than any map, or whose plain data is not its size is
  // refused before anything is drawn from it. Both sides count: a picture no rows high would
  // otherwise pass with any width, one beyond what a coordinate can hold.
  if (width == 0 || height == 0 || pixels > kMaxPicturePixels || (!runCoded && uint64_t{size} != pixels * 2))
    return fail("The map file %s type error!");
  const uint64_t left = static_cast<uint64_t>(std::max(0, file.GetSize() - file.Tell()));
  if (runCoded) {
    if (uint64_t{height} * 4 > left || !m_RowOffsets.Alloc(height * 4) ||
        file.Read(m_RowOffsets.Data(), height * 4) != height * 4)
      return fail("The map file %s offset tabel read failed!");
  }
  const uint64_t rest = left - (runCoded ? uint64_t{height} * 4 : 0);
  // Plain data is the picture; run-coded data is decoded into it.
  TMemBlock runs;
  TMemBlock& data = runCoded ? runs : m_Picture;
  // The size is checked before memory is taken. Size 0 gets this far only with run-coded data, as
  // plain data has to match the picture; DecodeRuns then refuses it at the first row.
  if (uint64_t{size} > rest || (size && !data.Alloc(size)) || file.Read(data.Data(), size) != size)
    return fail("The map file %s read data failed!");
  if (runCoded) {
    // The pixel limit keeps this at 81,920,000 bytes or less, so the cast to 32 bits loses
    // nothing.
    if (!m_Picture.Alloc(static_cast<uint32_t>(pixels * 2)) ||
        !DecodeRuns(reinterpret_cast<const uint16_t*>(runs.Data()), size / 2,
                    reinterpret_cast<const uint32_t*>(m_RowOffsets.Data()), width, height,
                    reinterpret_cast<uint16_t*>(m_Picture.Data())))
      return fail("The map file %s read data failed!");
    m_RowOffsets.Free();
  }
  m_bRunCoded = runCoded;
  m_nWidth = static_cast<int32_t>(width);
  m_nHeight = static_cast<int32_t>(height);
  Map.SetPixelSize(m_nWidth, m_nHeight);
  uint16_t* px = reinterpret_cast<uint16_t*>(m_Picture.Data());
  // Run-coded pictures are plain rows from here on: they convert and tint as plain ones.
  if (ScreenPixelLayout().greenBits == 5) Convert565To555(m_nWidth, m_nHeight, px);
  // Set before the tint, which replaces it; an untinted picture keeps 31. The tint follows the
  // conversion because it reads pixels by the screen's masks.
  m_wKeyColour = 31;
  if (IsTinted()) ApplyTint(px, static_cast<int>(pixels), 0);
  // Needs the final pixels and m_nWidth. If layers are already loaded, their stretches now match
  // the new picture; with none it just leaves the tables empty.
  FindBlueStretches();
  return 1;
}

void MapRes::FreeLayers() {
  m_pLayers.reset();
  m_sLayers = 0;
  for (auto& b : m_Blue) b = BlueStretches{};
}

void MapRes::FindBlueStretches() {
  const uint16_t* pic = Pixels();
  for (int i = 0; i < kMaxLayers; ++i) {
    BlueStretches& b = m_Blue[i];
    b = BlueStretches{};
    if (i >= m_sLayers || !pic) continue;
    const TLayerObject& l = m_pLayers[i];
    const int64_t y0 = std::max<int64_t>(l.windowY, 0), y1 = std::min<int64_t>(int64_t{l.windowY} + l.windowHeight, m_nHeight);
    const int64_t x0 = std::max<int64_t>(l.windowX, 0), x1 = std::min<int64_t>(int64_t{l.windowX} + l.windowWidth, m_nWidth);
    if (y0 >= y1 || x0 >= x1) continue;
    b.top = static_cast<int32_t>(y0);
    // rowStart holds one entry more than there are rows. Three rows with 2, 0 and 1 stretches give
    // 0, 2, 2, 3, so equal neighbours mean a row without blue.
    b.rowStart.push_back(0);
    for (int64_t y = y0; y < y1; ++y) {
      const uint16_t* row = pic + size_t(y) * m_nWidth;
      for (int64_t x = x0; x < x1;) {
        if (row[x] != kLayerColour) {
          ++x;
          continue;
        }
        int64_t e = x + 1;
        while (e < x1 && row[e] == kLayerColour) ++e;
        b.runs.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(e));
        x = e;
      }
      b.rowStart.push_back(static_cast<uint32_t>(b.runs.size()));
    }
  }
}

void MapRes::Free() {
  m_Picture.Free();
  m_RowOffsets.Free();
  m_nWidth = m_nHeight = 0;
  m_bRunCoded = 0;
  FreeLayers();
}

// Belongs after LoadPicture: the back buffer's key is taken from m_wKeyColour, which the picture's
// load sets, and this function chooses no data directory of its own.
int MapRes::LoadLayer(const char* name) {
  FreeLayers();
  TPackSlotScope slot(1);
  TDataFile file;
  if (!name || !file.Open(name)) {
    DebugLog("The file %s opened error!", name ? name : "");
    return 0;
  }
  uint8_t h[24];
  if (file.Read(h, 24) != 24) {
    DebugLog("Date Readed error from the file %s", name);
    return 0;
  }
  if (h[0] != 'L' || h[1] != 'Y') {
    DebugLog("The style of file %s is incorrect!", name);
    return 0;
  }
  // Only five display surfaces exist: of more layers the first five are loaded.
  const int count = std::min<int>(Le16(h + 4), kMaxLayers);
  auto fail = [&]() {
    FreeLayers();
    DebugLog("Date Readed error from the file %s", name);
    return 0;
  };
  if (count > 0) {
    m_pLayers = std::make_unique<TLayerObject[]>(count);
    m_sLayers = static_cast<int16_t>(count);
    uint8_t offsets[4 * kMaxLayers];
    if (file.Read(offsets, 4 * count) != 4u * count) return fail();
    const uint64_t fileSize = static_cast<uint64_t>(std::max(0, file.GetSize()));
    for (int i = 0; i < count; ++i) {
      const uint32_t at = Le32(offsets + 4 * i);
      uint8_t r[50];
      // An offset counts from the file's start. The 64-bit sum can't wrap for a large offset, and
      // once it passes, at fits the signed Seek and fileSize - at - 50 below is not negative.
      if (uint64_t{at} + 50 > fileSize || file.Seek(static_cast<int32_t>(at), 0) != static_cast<int32_t>(at) ||
          file.Read(r, 50) != 50)
        return fail();
      const uint32_t iw = Le32(r + 8), ih = Le32(r + 12), ww = Le32(r + 24), wh = Le32(r + 28);
      // The image must lie in the file; sizes past 2^31 fit no map.
      const uint64_t bytes = uint64_t{iw} * ih * 2;
      if (bytes > fileSize - at - 50 || ww > INT32_MAX || wh > INT32_MAX) return fail();
      TLayerObject& l = m_pLayers[i];
      if (bytes) {
        l.pixels.reset(new (std::nothrow) uint16_t[bytes / 2]);
        if (!l.pixels || file.Read(l.pixels.get(), static_cast<uint32_t>(bytes)) != bytes) return fail();
      }
      DirectDraw::CreateMapLayer(i, static_cast<int>(iw), static_cast<int>(ih), l.pixels.get());
      l.imageX = static_cast<int32_t>(Le32(r + 0));
      l.imageY = static_cast<int32_t>(Le32(r + 4));
      l.imageWidth = static_cast<int32_t>(iw);
      l.imageHeight = static_cast<int32_t>(ih);
      l.windowX = static_cast<int32_t>(Le32(r + 16));
      l.windowY = static_cast<int32_t>(Le32(r + 20));
      l.windowWidth = static_cast<int32_t>(ww);
      l.windowHeight = static_cast<int32_t>(wh);
      l.speed = r[32];
      l.flags |= kLayerLoaded;
    }
  }
  DirectDraw::SetBackBufColorKey(m_wKeyColour);
  // FreeLayers emptied the stretches at the start, so without this call the software copy would
  // draw none of the new layers.
  FindBlueStretches();
  return 1;
}

void MapRes::RedrawLayer(int i) {
  const TLayerObject* l = Layer(i);
  if (l && l->pixels) DirectDraw::CopyToMapLayer(i, l->imageWidth, l->imageHeight, l->pixels.get());
}

void RedrawMapResLayer(int i) { MapRes.RedrawLayer(i); }

// ---- Drawing ------------------------------------------------------------------------------------

void MapRes::MarkVisibleLayers() {
  // Touching edges count as meeting: a window that ends at 100 is marked with the camera at 100.
  // The draws clip again and drop such an empty piece.
  const int64_t cx = Map.GetCameraX(), cy = Map.GetCameraY();
  const int64_t vw = Map.GetViewWidth(), vh = Map.GetViewHeight();
  for (int i = 0; i < m_sLayers; ++i) {
    TLayerObject& l = m_pLayers[i];
    const bool meets = l.windowX <= cx + vw && int64_t{l.windowX} + l.windowWidth >= cx && l.windowY <= cy + vh &&
                       int64_t{l.windowY} + l.windowHeight >= cy;
    l.flags = static_cast<uint8_t>(meets ? (l.flags | kLayerVisible) : (l.flags & ~kLayerVisible));
  }
}

void MapRes::CopyPicture(int x0, int y0, int x1, int y1, int offX, int offY) {
  // Screen pixel (x, y) shows picture pixel (x + offX, y + offY).
  if (!Intersect(x0, y0, x1, y1, -offX, -offY, m_nWidth - offX, m_nHeight - offY)) return;
  // The clip above keeps the source inside the picture: offX 500 with a picture 800 wide leaves
  // screen x from -500 up to, not including, 300. The callers make sure there is a picture.
  const uint16_t* src = Pixels();
  for (int y = y0; y < y1; ++y)
    std::memcpy(BackRow(y) + x0, src + size_t(y + offY) * m_nWidth + x0 + offX, size_t(x1 - x0) * 2);
}

void MapRes::CopyLayers(int x0, int y0, int x1, int y1) {
  // Screen x is world x + dx; world pixels are picture pixels.
  const plat::Rect& mv = Map.GetViewRect();
  // With the view at 0 and the camera at 300, dx is -300 and world x 310 lands on screen x 10.
  const int dx = mv.left - Map.GetCameraX(), dy = mv.top - Map.GetCameraY();
  // Stretches of an earlier picture can outlast a failed load, so the picture itself is tested.
  if (!Pixels()) return;
  for (int i = 0; i < m_sLayers; ++i) {
    const TLayerObject& l = m_pLayers[i];
    if (!(l.flags & kLayerVisible) || !l.pixels) continue;
    // The window, within the image and the picture, in world pixels.
    int64_t wx0 = std::max<int64_t>({l.windowX, l.imageX, 0});
    int64_t wy0 = std::max<int64_t>({l.windowY, l.imageY, 0});
    int64_t wx1 = std::min<int64_t>({int64_t{l.windowX} + l.windowWidth, int64_t{l.imageX} + l.imageWidth, m_nWidth});
    int64_t wy1 =
        std::min<int64_t>({int64_t{l.windowY} + l.windowHeight, int64_t{l.imageY} + l.imageHeight, m_nHeight});
    // ... and within the screen rectangle.
    wx0 = std::max<int64_t>(wx0, x0 - dx);
    wy0 = std::max<int64_t>(wy0, y0 - dy);
    wx1 = std::min<int64_t>(wx1, x1 - dx);
    wy1 = std::min<int64_t>(wy1, y1 - dy);
    if (wx0 >= wx1 || wy0 >= wy1) continue;
    const BlueStretches& blue = m_Blue[i];
    for (int64_t wy = wy0; wy < wy1; ++wy) {
      const int64_t r = wy - blue.top;
      if (r < 0 || r + 1 >= static_cast<int64_t>(blue.rowStart.size())) continue;
      const uint16_t* s = l.pixels.get() + size_t(wy - l.imageY) * l.imageWidth;
      uint16_t* d = BackRow(static_cast<int>(wy + dy));
      for (uint32_t k = blue.rowStart[r]; k < blue.rowStart[r + 1]; ++k) {
        // Stretches span the whole window, so each is cut to the columns being drawn; one that
        // lies outside ends with a >= b and is passed over.
        const int64_t a = std::max<int64_t>(blue.runs[k].first, wx0), b = std::min<int64_t>(blue.runs[k].second, wx1);
        if (a < b) std::memcpy(d + (a + dx), s + (a - l.imageX), size_t(b - a) * 2);
      }
    }
  }
}

void MapRes::DrawPicture(int cameraX, int cameraY) {
  if (!DirectDraw::g_pPixels || !Pixels()) return;
  const plat::Rect& mv = Map.GetViewRect();
  const int left = m_rcView.left, top = m_rcView.top;
  int w = std::min<int>(m_rcView.right - left, Map.GetViewWidth());
  int h = std::min<int>(m_rcView.bottom - top, Map.GetViewHeight());
  // The bottom bar's rows stay free while the bar is shown.
  if (const int bar = gc_GuiBottom.IsOpen() ? gc_GuiBottom.GetBarHeight() : 0) h = h + 5 - bar;
  int srcX = cameraX - mv.left + left, srcY = cameraY - mv.top + top;
  // The map's camera is set to 0 too, because the layers are placed by Map.GetCameraX and would
  // otherwise be shifted against the picture.
  if (srcX < 0) {
    srcX = 0;
    Map.SetCameraX(0);
  }
  if (srcY < 0) {
    srcY = 0;
    Map.SetCameraY(0);
  }
  const int offX = srcX - left, offY = srcY - top;
  int x0 = left, y0 = top, x1 = left + w, y1 = top + h;
  const plat::Rect& c = DirectDraw::g_rcClip;
  if (!Intersect(x0, y0, x1, y1, c.left, c.top, c.right, c.bottom)) return;
  // The part that the little map's picture covers is left to the little map.
  int hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
  if (TOption::ShowLittleMap && LittleMap.HasPicture()) {
    hx0 = left + LittleMap.GetLeft() + LittleMap.GetOffsetX();
    hy0 = top + LittleMap.GetTop() + LittleMap.GetOffsetY();
    hx1 = hx0 + LittleMap.GetWidth();
    hy1 = hy0 + LittleMap.GetHeight();
  }
  // While the little map is hidden its rectangle stays all 0, the intersection is empty, and the
  // picture is copied in one piece.
  if (!Intersect(hx0, hy0, hx1, hy1, x0, y0, x1, y1)) {
    CopyPicture(x0, y0, x1, y1, offX, offY);
    return;
  }
  // Four strips surround the hole: above, left, right, below. In an 800 x 600 view with a hole at
  // 600 to 800 by 0 to 200, the first and third are empty and CopyPicture drops them.
  CopyPicture(x0, y0, x1, hy0, offX, offY);
  CopyPicture(x0, hy0, hx0, hy1, offX, offY);
  CopyPicture(hx1, hy0, x1, hy1, offX, offY);
  CopyPicture(x0, hy1, x1, y1, offX, offY);
}

void MapRes::DrawLayerObjects() {
  if (!DirectDraw::g_pPixels) return;
  MarkVisibleLayers();
  int x0 = m_rcView.left, y0 = m_rcView.top;
  int x1 = x0 + std::min<int>(m_rcView.right - m_rcView.left, Map.GetViewWidth());
  int y1 = y0 + std::min<int>(m_rcView.bottom - m_rcView.top, Map.GetViewHeight());
  const plat::Rect& c = DirectDraw::g_rcClip;
  if (Intersect(x0, y0, x1, y1, c.left, c.top, c.right, c.bottom)) CopyLayers(x0, y0, x1, y1);
}

void MapRes::BltLayerObjects() {
  plat::Surface* target = DirectDraw::GetRenderTarget();
  if (!target) return;
  MarkVisibleLayers();
  const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
  int vx0 = m_rcView.left, vy0 = m_rcView.top, vx1 = m_rcView.right, vy1 = m_rcView.bottom;
  if (!Intersect(vx0, vy0, vx1, vy1, 0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight())) return;
  for (int i = 0; i < m_sLayers; ++i) {
    const TLayerObject& l = m_pLayers[i];
    plat::Surface* layer = DirectDraw::GetMapLayer(i);
    if (!(l.flags & kLayerVisible) || !layer) continue;
    // The window within the image, in world pixels, then on the screen within the view.
    int64_t wx0 = std::max<int64_t>(l.windowX, l.imageX), wy0 = std::max<int64_t>(l.windowY, l.imageY);
    int64_t wx1 = std::min<int64_t>(int64_t{l.windowX} + l.windowWidth, int64_t{l.imageX} + l.imageWidth);
    int64_t wy1 = std::min<int64_t>(int64_t{l.windowY} + l.windowHeight, int64_t{l.imageY} + l.imageHeight);
    const int64_t dx = m_rcView.left - cx, dy = m_rcView.top - cy;
    wx0 = std::max<int64_t>(wx0, vx0 - dx);
    wy0 = std::max<int64_t>(wy0, vy0 - dy);
    wx1 = std::min<int64_t>(wx1, vx1 - dx);
    wy1 = std::min<int64_t>(wy1, vy1 - dy);
    if (wx0 >= wx1 || wy0 >= wy1) continue;
    // Source and target have one size, so nothing is scaled. A window from 100 to 300, an image
    // from 50 to 350 and a camera at 150 with the view at 0 give source columns 100 to 250 at
    // screen x 0.
    const plat::Rect src{static_cast<int>(wx0 - l.imageX), static_cast<int>(wy0 - l.imageY),
                         static_cast<int>(wx1 - l.imageX), static_cast<int>(wy1 - l.imageY)};
    plat::CopyRect(*target, static_cast<int>(wx0 + dx), static_cast<int>(wy0 + dy), *layer, src, false);
  }
}

void MapRes::ScrollLayerObjects(int, int) {
  MarkVisibleLayers();
  const int sx = Map.GetScrollX(), sy = Map.GetScrollY();
  // Only the sign of the scroll counts: a camera step of 1 or of 20 moves the image by speed once.
  const int dx = (sx > 0) - (sx < 0), dy = (sy > 0) - (sy < 0);
  for (int i = 0; i < m_sLayers; ++i) {
    TLayerObject& l = m_pLayers[i];
    if (!(l.flags & kLayerVisible)) continue;
    const int64_t nx = int64_t{l.imageX} + int64_t{l.speed} * dx;
    // The step is taken whole or not at all, and only while the image still covers the window:
    // image x 40, speed 4 and window x 40 stay put on a scroll right, as 44 would bare the left
    // edge. The axes are tested apart, so one can stop while the other slides.
    if (nx <= l.windowX && int64_t{l.windowX} + l.windowWidth <= nx + l.imageWidth) l.imageX = static_cast<int32_t>(nx);
    const int64_t ny = int64_t{l.imageY} + int64_t{l.speed} * dy;
    if (ny <= l.windowY && int64_t{l.windowY} + l.windowHeight <= ny + l.imageHeight)
      l.imageY = static_cast<int32_t>(ny);
  }
}

int MapRes::DrawRegion(int x, int y, int width, int height) {
  int x0 = x, y0 = y, x1 = x + width, y1 = y + height;
  const int vw = std::min<int>(m_rcView.right - m_rcView.left, Map.GetViewWidth());
  const int vh = std::min<int>(m_rcView.bottom - m_rcView.top, Map.GetViewHeight());
  if (!Intersect(x0, y0, x1, y1, m_rcView.left, m_rcView.top, m_rcView.left + vw, m_rcView.top + vh)) return 1;
  if (!Intersect(x0, y0, x1, y1, 0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight())) return 1;
  const plat::Rect& c = DirectDraw::g_rcClip;
  if (!DirectDraw::g_pPixels || !Intersect(x0, y0, x1, y1, c.left, c.top, c.right, c.bottom)) return 1;
  const plat::Rect& mv = Map.GetViewRect();
  // The picture goes first: it writes its blue into the rectangle, and CopyLayers then covers that
  // blue.
  if (Pixels()) CopyPicture(x0, y0, x1, y1, Map.GetCameraX() - mv.left, Map.GetCameraY() - mv.top);
  MarkVisibleLayers();
  CopyLayers(x0, y0, x1, y1);
  return 1;
}
