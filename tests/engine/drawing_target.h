// Points the display's drawing state (pixel pointer, pitch, clip rectangle) at pixels of a test's
// own for as long as it lives, and puts the old state back.
#pragma once

#include <cstdint>

#include "engine/display/ddraw.h"

class DrawingTarget {
 public:
  DrawingTarget() = default;
  ~DrawingTarget() {
    DirectDraw::g_pPixels = m_pixels;
    DirectDraw::g_lPitch = m_pitch;
    DirectDraw::g_rcClip = m_clip;
  }
  DrawingTarget(const DrawingTarget&) = delete;
  DrawingTarget& operator=(const DrawingTarget&) = delete;

  // pitch in bytes.
  void Use(uint16_t* pixels, int32_t pitch, const plat::Rect& clip) {
    DirectDraw::g_pPixels = pixels;
    DirectDraw::g_lPitch = pitch;
    DirectDraw::g_rcClip = clip;
  }

 private:
  uint16_t* m_pixels = DirectDraw::g_pPixels;
  int32_t m_pitch = DirectDraw::g_lPitch;
  plat::Rect m_clip = DirectDraw::g_rcClip;
};
