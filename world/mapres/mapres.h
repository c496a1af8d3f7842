// The background of the current map: one 16-bit picture as large as the whole map (the MG file)
// and up to five layer objects (the LY file): images that show through the picture wherever it
// holds pure blue (0x001F) and slide by a speed of their own when the camera scrolls (water,
// sky). The picture is tinted once as it loads by the main light level, the map-time colour and
// the saturation. Each layer also lives in one of the display's five map-layer surfaces, blitted
// to the render target under the back buffer, which is put over it with its key colour
// transparent; in memory mode 1 the map's draw copies the picture and the layers by software too.
//
// `MapRes` names both the class and its one instance: MapRes::ApplyTint(...) reaches the class,
// MapRes.LoadPicture(...) the instance.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/data/file.h"
#include "platform/app.h"

// One layer object: its image and where the image lies and where it is shown, in world pixels.
struct TLayerObject {
  std::unique_ptr<uint16_t[]> pixels;  // width x height, rows of width pixels
  int32_t imageX = 0, imageY = 0;      // top-left corner of the image; moves with the camera
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t windowX = 0, windowY = 0;    // where the layer is shown
  int32_t windowWidth = 0, windowHeight = 0;
  uint8_t speed = 0;                   // pixels per frame of camera movement
  uint8_t flags = 0;                   // kLayerVisible, kLayerLoaded
};

enum : uint8_t { kLayerVisible = 1, kLayerLoaded = 2 };

class MapRes {
 public:
  static constexpr int kMaxLayers = 5;
  static constexpr uint16_t kLayerColour = 0x001F;  // pure blue: the layers show through it

  MapRes() = default;
  ~MapRes() { Free(); }
  MapRes(const MapRes&) = delete;
  MapRes& operator=(const MapRes&) = delete;

  // Reads the picture name from package slot 1 in "\Map"; the map's pixel size becomes the
  // picture's; tinted unless light 31, tint 0x7FFF and saturation 0. 1, or 0 after a log line.
  int LoadPicture(const char* name);
  // Reads the layer file name from package slot 1 (the first five layers), making display
  // map-layer surface i of layer i, and sets the back buffer's colour key. 1, or 0 after a log
  // line with no layers left.
  int LoadLayer(const char* name);
  // The picture, its row offsets and every layer; layer count 0.
  void Free();

  void SetViewRect(const plat::Rect& rect) { m_rcView = rect; }
  const plat::Rect& GetViewRect() const { return m_rcView; }
  // Three 0..31 values; the new tint reaches the picture at its next load.
  void SetTint(int r, int g, int b);
  // Clamped to -31..31; reaches the picture at its next load.
  void SetSaturation(int level);
  // The main light level 0..31 (Map::SetBrightness).
  void SetLight(int level) { m_byLight = static_cast<uint8_t>(level); }
  int GetLight() const { return m_byLight; }
  uint16_t GetTint() const { return m_wTint; }
  int GetSaturation() const { return m_sSaturation; }
  // Whether a picture loaded now is tinted.
  int IsTinted() const { return m_byLight != 31 || m_wTint != 0x7FFF || m_sSaturation != 0; }

  // Tints count pixels in place by the light level, the tint colour and the saturation: plain
  // pixels except the first of each picture row and pure blue ones, or run-coded data. Sets the
  // key colour for plain pixels.
  void ApplyTint(uint16_t* pixels, int count, int runCoded);

  // Software copy of the visible picture at the camera into the locked back buffer (the little
  // map's picture left out while it is shown; the bottom bar's rows, less 5, while it is open).
  void DrawPicture(int cameraX, int cameraY);
  // Software copy of the visible layers through the picture's pure-blue pixels.
  void DrawLayerObjects();
  // Blits each visible layer window from its display surface to the render target.
  void BltLayerObjects();
  // Moves the visible layers' images by their speeds after a camera move (the direction from
  // the map's scroll; the camera arguments are not used).
  void ScrollLayerObjects(int cameraX, int cameraY);
  // Redraws one screen rectangle: the picture, then the visible layers. 1.
  int DrawRegion(int x, int y, int width, int height);

  // Layer i's pixels into display surface i again, after the surface was lost.
  void RedrawLayer(int i);

  const uint16_t* Pixels() const { return reinterpret_cast<const uint16_t*>(m_Picture.Data()); }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  int LayerCount() const { return m_sLayers; }
  const TLayerObject* Layer(int i) const { return i >= 0 && i < m_sLayers ? &m_pLayers[i] : nullptr; }
  uint16_t GetKeyColour() const { return m_wKeyColour; }

 private:
  void MarkVisibleLayers();
  void FreeLayers();
  // Finds the picture's pure-blue stretches under each layer's window, once per picture and
  // layer file: the software copy of the layers walks only those.
  void FindBlueStretches();
  // The picture under the screen rectangle [x0, x1) x [y0, y1) (clipped to the view and the
  // back buffer), screen pixel (x, y) showing picture pixel (x + offX, y + offY).
  void CopyPicture(int x0, int y0, int x1, int y1, int offX, int offY);
  // The visible layers through the picture's pure blue within that rectangle.
  void CopyLayers(int x0, int y0, int x1, int y1);

  uint8_t m_byLight = 31;
  uint16_t m_wTint = 0x7FFF;  // 5-5-5
  int16_t m_sSaturation = 0;
  int16_t m_sLayers = 0;
  std::unique_ptr<TLayerObject[]> m_pLayers;
  TMemBlock m_Picture;
  int32_t m_nWidth = 0, m_nHeight = 0;
  plat::Rect m_rcView{0, 0, 800, 600};
  int32_t m_bRunCoded = 0;  // the file was run-coded (decoded into plain rows as it loaded)
  TMemBlock m_RowOffsets;   // its row offsets, while it loads
  uint16_t m_wKeyColour = 31;

  // Per layer: for picture row top + r, the stretches runs[rowStart[r] .. rowStart[r + 1]) of
  // world x0 .. x1 (end excluded) inside the window.
  struct BlueStretches {
    int32_t top = 0;
    std::vector<uint32_t> rowStart;
    std::vector<std::pair<int32_t, int32_t>> runs;
  };
  BlueStretches m_Blue[kMaxLayers];
};

extern class MapRes MapRes;

// Layer i's pixels into display map-layer surface i again (the display's surface restore).
void RedrawMapResLayer(int i);
