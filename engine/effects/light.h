// The light halo: one 24-bit picture, loaded at start-up, added in software onto the locked back
// buffer around a character that carries a light, in white or one colour, only where the halo
// lies in front of the depth buffer. One global object.
#pragma once

#include <cstdint>

#include "engine/data/file.h"
#include "platform/app.h"

class TLightImage {
 public:
  // Reads a 24-bit BMP and keeps, row by row from the top, half of each pixel's red, green and
  // blue. 0 when the file is refused or the bytes cannot be allocated ("Momory not enough!!!").
  int Load(const char* name);
  // The picture's top-left corner: x - width / 2, y - height / 2.
  void SetCenter(int x, int y);

  // Add the picture onto the locked back buffer inside the clip rectangle, where its middle row
  // is nearer than the depth buffer (strictly) and the light is not black: each changed channel
  // gains its light byte and is then held to 24 of 31 (48 of 63 for 5-6-5 green). DrawRGB
  // changes all three channels; DrawRed, DrawGreen and DrawBlue only their own; DrawYellow red
  // and green, on a 5-6-5 screen only. Nothing without a picture or a depth buffer.
  void DrawRGB();
  void DrawRed();
  void DrawGreen();
  void DrawBlue();
  void DrawYellow();

  int GetLeft() const { return m_nLeft; }
  int GetTop() const { return m_nTop; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  const uint8_t* GetData() const { return m_Data.Data(); }

 private:
  void Draw(bool red, bool green, bool blue);

  int32_t m_nLeft = 0, m_nTop = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  plat::Rect m_rcClip;
  TMemBlock m_Data;  // width x height x {red, green, blue}
};

extern TLightImage gc_LightImage;
