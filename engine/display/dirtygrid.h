// The dirty-rectangle grid and the dimming of 16-bit pixels.
//
// The grid divides the screen into 20 x 20 cells; a HUD piece asks it to paint the background
// under its rectangle once (through the game state's RedrawBackgroundRect) before it draws itself.
// Marks are never cleared: after Init each cell is painted at most once.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/app.h"

class TDirtyGrid {
 public:
  static constexpr int kCells = 20;

  // The painter of a cell's background: RedrawBackgroundRect, the game state's, for the game's
  // grid (and when null); a grid of its own may take another.
  using Redraw = int (*)(int x, int y, int width, int height);
  explicit TDirtyGrid(Redraw redraw = nullptr) : m_pfnRedraw(redraw) {}

  // Cell size from the screen size; a fresh block of 400 unmarked cells.
  void Init();
  // Paints the background of every unmarked cell the rectangle touches, marking it. The rect is
  // clamped in place. 0 only before Init.
  int Restore(plat::Rect& rect);
  // Marks every cell the rectangle touches without painting. The rect is clamped in place. 0
  // only before Init.
  int Mark(plat::Rect& rect);

  // The bottom bar's flag (1 after construction); the grid itself does not read it.
  int m_bActive = 1;

  // A cell's mark (0 before Init).
  int MarkAt(int column, int row) const { return m_pMarks ? m_pMarks[row * kCells + column] : 0; }

 private:
  // Cells from the clamped rectangle: columns c0..c1 and rows r0..r1 (upper ends at most 19).
  void CellRange(const plat::Rect& r, int& c0, int& c1, int& r0, int& r1) const;

  uint16_t m_wCellWidth = 0, m_wCellHeight = 0;
  std::unique_ptr<uint8_t[]> m_pMarks;
  Redraw m_pfnRedraw;
};

extern TDirtyGrid gc_DirtyGrid;

// Darkens count consecutive pixels by k / 32, two at a time as one 32-bit word.
void DimPixels(uint16_t* pixels, int count, int k);
// Darkens [left, right) x [top, bottom) of a pixel array with rows of rowLength pixels (the back
// buffer and the screen width), clipped to the row length and the screen height.
void DimRect(int left, int top, int right, int bottom, uint16_t* pixels, int rowLength, int k);
