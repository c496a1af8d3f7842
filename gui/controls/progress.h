// TvProgressBar: the loading bar, a background picture and a step picture revealed from the left
// as the position grows. It is no TvWindow and sits in no control tree: the loading window
// draws it while a map loads. Its pictures lie in <Gfx>\<Gui>\Progress.
#pragma once

#include <cstdint>

#include "engine/input/mouse.h"
#include "platform/rect.h"

class TvProgressBar {
 public:
  // Section "Init": Left, Top, InLeft, InTop, InHeight, Width, Height, Image (the background),
  // StepImage, Style. The Progress folder becomes the data directory; both pictures are read
  // for their sizes only (header-only loading forced on) and given back: a width or height of
  // 0 takes the background's, total = step width - 2 x inner left, step size 10, position 0.
  // "TvProgressBar::Init(%s) Open Error" for an unreadable file. 1 or 0.
  int Init(const char* path);
  // Screen rectangle = origin + (left, top), width x height.
  void Move(const TPoint& origin);
  // The background, then the step picture clipped to the position's columns.
  void Draw();
  // A red line on screen row 599 from the inner left over the position's length.
  void DrawLine();
  // Position 0; unless loaded, both pictures read whole (header-only loading forced off) from the
  // Progress folder, sizes and total taken again; loaded.
  void LoadImages();
  // Both pictures given back; not loaded.
  void Unload();

  // The position moves, each result at most total: by the step size; to total x p / 100 or by it;
  // to total; by the step size while below total x cap / 100.
  void Step();
  void SetStepSize(int n) { m_nStepSize = n; }
  void AddPercent(int p);
  void SetPercent(int p);
  void Finish();
  void AutoStep(int cap);

  int32_t m_nStyle = 0;
  int32_t m_nTotal = 0;
  int32_t m_nPosition = 0;
  int32_t m_nInLeft = 0, m_nInTop = 0, m_nInHeight = 0;
  int32_t m_nStepSize = 10;
  int32_t m_nStepImage = 0;  // gc_ImgLib slots
  char m_szStepImage[60] = {};
  int32_t m_nBackImage = 0;
  char m_szBackImage[60] = {};
  int32_t m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
  plat::Rect m_rcScreen;
  uint32_t m_bLoaded = 0;

 private:
  void SetFolder() const;
  // Loads both pictures with DynamicLoad = dynamic for the call, taking sizes and total.
  void LoadWith(int dynamic);
  void SetPosition(int64_t p);
};
