// The small 16-bit drawing routines every 2D path shares: colours in the screen's format, the
// sprite blitter table, clipped pixels, lines and rectangles, the translucency parameters of the
// sprite blitters, 5-5-5 / 5-6-5 conversion and clipped block copies. They draw into the locked
// back buffer (DirectDraw::g_pPixels, g_lPitch, g_rcClip) and lock nothing themselves.
#pragma once

#include <cstdint>

#include "engine/resources/spriteframe.h"
#include "platform/app.h"

// The screen's 16-bit colour of 8-bit channels (only their low 8 bits count): 5-6-5 when the
// 16-bit mask is 0xFFFF, else 5-5-5.
uint16_t MakeColor16(int r, int g, int b);

// The sprite blitters that come in a 5-6-5 and a 5-5-5 member (alpha-run frames, without and
// with the depth test); the caller goes through the table and never asks for the format.
using BltAlphaRunsFn = void (*)(int x, int y, SpriteFrame frame, Palette16 palette);
using BltAlphaRunsDepthFn = void (*)(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette,
                                     int depth, const uint16_t* columnTable, const uint16_t* rowTable,
                                     uint16_t hiddenColour);
struct BlitterTable {
  BltAlphaRunsFn plain = nullptr;
  BltAlphaRunsDepthFn depth = nullptr;
};
extern BlitterTable g_Blitters;

// 1 fills the table with the 5-6-5 members, 0 with the 5-5-5 members; other values change nothing.
void SelectBlitters(int is565);
// The start-up's choice: SelectBlitters(0) for a green bit count of 5, (1) for 6, else nothing.
void SelectBlitMode();

// Alpha level 0 to 32 (32 opaque), 16 at start; shadow level (background x level / 32), 16.
extern uint32_t g_dwAlphaLevel;
extern int32_t g_nShadowLevel;
// Stores n when 0 <= n <= 32; other values are ignored.
void SetAlphaLevel(int n);
// Stores k as it is.
void SetShadowLevel(int k);

// Inside the clip rectangle (right and bottom exclusive) only; GetPixel16 leaves out untouched
// outside it. Without a locked back buffer these and the lines draw (and read) nothing.
void PutPixel16(int x, int y, uint16_t colour);
void GetPixel16(int x, int y, uint16_t* out);
// Every pixel from the smaller to the larger end, both included.
void DrawHLine(int x0, int x1, int y, uint16_t colour);
void DrawVLine(int x, int y0, int y1, uint16_t colour);
// All four edges inclusive: the frame covers the right column and bottom row too.
void DrawRectFrame(const plat::Rect& rect, uint16_t colour);
// Rows top to bottom inclusive, each DrawHLine(left, right); nothing when top > bottom.
void DrawFilledRect(const plat::Rect& rect, uint16_t colour);

// In place over width x height contiguous pixels; nothing for null or a size below 1.
// 5-5-5 to 5-6-5 moves red and green up a bit (new low green bit 0); back drops that bit.
void Convert555To565(int width, int height, uint16_t* pixels);
void Convert565To555(int width, int height, uint16_t* pixels);

// Copies a width x height block (rows of width pixels) to (x, y) of the back buffer, clipped to
// the clip rectangle; nothing for a null source or a size below 1.
void CopyBlock16(int x, int y, int width, int height, const uint16_t* source);
// The same copy with every pixel scaled by k / 32 (0 to 32), into destination (null: the back
// buffer) addressed with the back buffer's pitch and clip rectangle.
void CopyBlock16Scaled(int x, int y, int width, int height, const uint16_t* source, int k, uint16_t* destination);
