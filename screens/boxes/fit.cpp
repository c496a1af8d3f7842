/*
 * Shifts a window's stored left and top, each axis on its own, and never resizes or redraws it.
 */
#include "screens/boxes/fit.h"

void FitInto(TvWindow& w, const plat::Rect& r) {
  if (w.m_nLeft + w.m_nWidth >= r.right)
    w.m_nLeft = r.right - w.m_nWidth;
  else if (w.m_nLeft < 0)
    w.m_nLeft = r.left;
  if (w.m_nTop + w.m_nHeight >= r.bottom)
    w.m_nTop = r.bottom - w.m_nHeight;
  else if (w.m_nTop < 0)
    w.m_nTop = r.top;
}
