/*
 * Tracks which cells of the screen already have their background painted, and darkens runs of
 * 16-bit pixels. Init has to run before Restore or Mark does anything; both clamp a rectangle,
 * turn it into cells through CellRange and share the same marks, so a cell passed to Mark is
 * skipped by Restore. The dimming functions are independent of the grid and meet in DimRun.
 */
#include "engine/display/dirtygrid.h"

#include <algorithm>
#include <cstring>

#include "engine/display/ddraw.h"
#include "engine/shell/gamestate.h"
#include "engine/display/pixelformat.h"
#include "platform/pixelblend.h"

TDirtyGrid gc_DirtyGrid;

namespace {
// Rounds up: 41 / 40 gives 2. Zero gives 0, which makes the last cell -1 and the range empty.
int CeilDiv(int a, int b) { return a > 0 ? (a + b - 1) / b : a / b; }
}  // namespace

void TDirtyGrid::Init() {
  // 800 x 600 gives cells of 40 x 30 pixels.
  m_wCellWidth = static_cast<uint16_t>(DirectDraw::GetScreenWidth() / kCells);
  m_wCellHeight = static_cast<uint16_t>(DirectDraw::GetScreenHeight() / kCells);
  m_pMarks.reset(new uint8_t[kCells * kCells]());
}

void TDirtyGrid::CellRange(const plat::Rect& r, int& c0, int& c1, int& r0, int& r1) const {
  // At least 1, so a screen under 20 pixels cannot cause a division by zero.
  const int cw = std::max<int>(m_wCellWidth, 1), ch = std::max<int>(m_wCellHeight, 1);
  c0 = r.left / cw;
  c1 = std::min(CeilDiv(r.right, cw) - 1, kCells - 1);
  r0 = r.top / ch;
  r1 = std::min(CeilDiv(r.bottom, ch) - 1, kCells - 1);
}

int TDirtyGrid::Restore(plat::Rect& r) {
  if (!m_pMarks) return 0;
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  if (r.right < 0 || r.bottom < 0 || r.top > h || r.left > w) return 1;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  // One less than in Mark, yet the last column is still reached: 799 / 40 rounds up to 20, so c1
  // is 19.
  if (r.right >= w) r.right = w - 1;
  if (r.bottom >= h) r.bottom = h - 1;
  int c0, c1, r0, r1;
  CellRange(r, c0, c1, r0, r1);
  Redraw redraw = m_pfnRedraw ? m_pfnRedraw : RedrawBackgroundRect;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      uint8_t& mark = m_pMarks[row * kCells + col];
      if (mark == 1) continue;
      mark = 1;
      // The whole cell is painted, even if the rectangle touches one pixel of it.
      redraw(col * m_wCellWidth, row * m_wCellHeight, m_wCellWidth, m_wCellHeight);
    }
  }
  return 1;
}

int TDirtyGrid::Mark(plat::Rect& r) {
  if (!m_pMarks) return 0;
  const int w = DirectDraw::GetScreenWidth(), h = DirectDraw::GetScreenHeight();
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right >= w) r.right = w;
  if (r.bottom >= h) r.bottom = h;
  // Rectangles off the screen need no early return: left 900 gives c0 = 22 against c1 = 19, so
  // nothing is marked.
  int c0, c1, r0, r1;
  CellRange(r, c0, c1, r0, r1);
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col) m_pMarks[row * kCells + col] = 1;
  return 1;
}

namespace {

void DimRun(uint16_t* p, int count, int k) {
  // Each mask picks green from the upper pixel of a pair and red and blue from the lower.
  const uint32_t lowMask = ScreenPixelLayout().greenBits == 5 ? 0x03E0FC1Fu : 0x07E0F81Fu;
  const uint32_t kk = static_cast<uint32_t>(k);
  const auto wide = plat::pixel::Wide();
  if (!wide) {
    for (int i = 0; i < count; ++i) plat::pixel::Put(p + i, plat::pixel::Dim(kk, lowMask));
    return;
  }
  int i = 0;
  for (; i + 1 < count; i += 2) {
    uint32_t w;
    // memcpy, because p + i need not be aligned to four bytes.
    std::memcpy(&w, p + i, 4);
    w = plat::pixel::DimPair(*wide, w, kk, lowMask);
    std::memcpy(p + i, &w, 4);
  }
  // An odd last pixel goes through alone with the upper half zero: count 5 makes two pairs and
  // this one.
  if (i < count) p[i] = static_cast<uint16_t>(plat::pixel::DimPair(*wide, p[i], kk, lowMask));
}

}  // namespace

void DimPixels(uint16_t* pixels, int count, int k) {
  if (pixels && count > 0) DimRun(pixels, count, k);
}

void DimRect(int left, int top, int right, int bottom, uint16_t* pixels, int rowLength, int k) {
  if (!pixels || rowLength < 1) return;
  // Clipped: the boxes behind texts reach past the screen's edges.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, rowLength);
  bottom = std::min(bottom, DirectDraw::GetScreenHeight());
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) DimRun(pixels + ptrdiff_t{y} * rowLength + left, right - left, k);
}
