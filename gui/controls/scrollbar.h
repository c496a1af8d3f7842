// TvScrollBar: a horizontal (style 0) or vertical (style 1) scroll bar: the track image, a slide
// button dragged along it, and two arrow buttons. The position runs from minimum to maximum; the
// slide's left (or top) edge, relative to the bar, from slide begin to slide end. Every change
// by the user posts 301 with the new position, which stays at most maximum - page size (and at
// least minimum).
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/window.h"

class TvScrollBar : public TvWindow {
 public:
  // Section "Init": Left, Top, Width, Height, Style, Min, Max, Position, LineSize (1), PageSize
  // (1), SlideBegin, SlideEnd, SlideBtn (the slide's own file, a TvButton), Image (the track,
  // gc_Rle16Lib); the arrows from the sections "UpBtn" and "DownBtn" of the same file. The three
  // buttons become front children. A line size below 1 is taken as 1. "TvScrollBar::Init(%s)
  // Open Error" when the file can't be read. 1 or 0.
  int Init(const char* path) override;
  // No input guard: a left press on an arrow steps one position's pixels, beside the slide a
  // page; a held message of the slide button (202) drags the slide.
  void HandleEvent(TMessage* msg) override;

  // Position = p within minimum to maximum; the slide follows.
  void SetPosition(int p);
  // When min <= max: the range; the slide follows. Else nothing.
  void SetRange(int min, int max);

  int32_t m_nStyle = 0;
  int32_t m_nMin = 0, m_nMax = 0, m_nPosition = 0;
  int32_t m_nLineSize = 1;
  int32_t m_nPageSize = 1;
  int32_t m_nSlideBegin = 0, m_nSlideEnd = 0;
  TvButton m_SlideBtn;
  TvTrackBtn m_UpBtn, m_DownBtn;

 private:
  int64_t Range() const;
  int64_t Span() const;
  // The slide's left (or top) relative to the bar, and setting it within the slide's range.
  int32_t& SlideEdge();
  void MoveSlide(int64_t edge);
  void SlideFromPosition();
  void PositionFromSlide();
  void PressStep(int x, int y);
};
