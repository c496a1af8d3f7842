// The sprite run blitters: they draw one run-length frame into the locked back buffer
// (DirectDraw::g_pPixels, g_lPitch, g_rcClip) opaque, translucent, in one colour or as a shadow,
// with or without a per-pixel depth test, and the outline of a sprite.
//
// A frame is the header of five little-endian 32-bit words {not read, width, height, x offset,
// y offset} followed by its rows, top to bottom, each a sequence of runs covering the width:
// - byte runs: control c < 128 is c opaque pixels of one index byte each; c >= 128 is c - 128
//   transparent pixels;
// - shadow runs: c < 128 is c shadow pixels (no data); c >= 128 is c - 128 transparent pixels;
// - alpha runs: 16-bit control h; bit 15 set is (h & 0x3FFF) transparent pixels; bit 14 set is
//   (h & 0x3FFF) edge pixels of two bytes each {alpha 0..32, index}; else h opaque pixels of one
//   index byte each.
// Decoding never reads past the frame's bytes nor writes outside the clip rectangle: a run that
// crosses the width, runs that end early or an index at or past the palette's colour count end
// the drawing there (what was drawn before stays).
//
// Depth-tested members pass where depth >= the depth buffer's value at the pixel (signed against
// the unsigned value; equal passes). The value at screen (x, y) is
// values[rowTable[y] * screen width + columnTable[x]]. Without the values or either table they
// draw nothing.
//
// One thread draws at a time: the outline keeps its mask in one module buffer.
#pragma once

#include <cstdint>

#include "engine/resources/spriteframe.h"

// The outline colour (0xFFFF at start), the two people-board colours (0 at start) and the last
// non-zero value each has had.
extern uint16_t g_wOutlineColor;
extern uint16_t g_wPeopleBoardColor[2];
extern uint16_t g_wLastPeopleBoardColor[2];

void SetOutlineColor(uint16_t colour);
// Sets both colours; each one that is not 0 is also kept as the last non-zero one of its kind.
void SetPeopleBoardColors(uint16_t first, uint16_t second);

// Byte runs at (x, y): opaque pixels in their palette colour.
void BltSprite(int x, int y, SpriteFrame frame, Palette16 palette);
// Byte runs at (x + dx, y + dy): (S * a + D * (32 - a)) / 32 with a the alpha level.
void BltSpriteAlpha(int x, int y, SpriteFrame frame, Palette16 palette);
// Byte runs at (x, y): the palette colour where the depth test passes.
void BltSpriteDepth(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                    const uint16_t* columnTable, const uint16_t* rowTable);
// Byte runs at (x, y): the one colour where the depth test passes.
void BltSpriteDepthColor(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                         const uint16_t* columnTable, const uint16_t* rowTable, uint16_t colour);
// Shadow runs at (x + dx, y + dy): black.
void BltShadow(int x, int y, SpriteFrame frame);
// Shadow runs at (x + dx, y + dy): D * shadow level / 32 where the depth test passes.
void BltShadowDepth(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                    const uint16_t* columnTable, const uint16_t* rowTable);

// Alpha runs at (x, y): opaque pixels in their colour, edge pixels D + (S - D) * a / 32, blended
// with the 5-6-5 or the 5-5-5 masks. The blitter table holds the member of the screen's format.
void BltAlphaRuns565(int x, int y, SpriteFrame frame, Palette16 palette);
void BltAlphaRuns555(int x, int y, SpriteFrame frame, Palette16 palette);
// The same where the depth test passes; a hidden edge pixel takes the hidden colour when that is
// not 0 (hidden opaque pixels stay).
void BltAlphaRunsDepth565(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                          const uint16_t* columnTable, const uint16_t* rowTable, uint16_t hiddenColour);
void BltAlphaRunsDepth555(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                          const uint16_t* columnTable, const uint16_t* rowTable, uint16_t hiddenColour);
// Alpha runs at (x, y), every covered pixel in one colour where the test passes; hidden edge
// pixels take the hidden colour when that is not 0.
void BltAlphaRunsDepthColor(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                            const uint16_t* columnTable, const uint16_t* rowTable, uint16_t colour,
                            uint16_t hiddenColour);
// Alpha runs at (x, y): opaque pixels where the test passes; edge pixels in the outline colour,
// untested, unless that colour is 0.
void BltAlphaRunsDepthOutline(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette,
                              int depth, const uint16_t* columnTable, const uint16_t* rowTable);
// Alpha runs at (x + dx, y + dy): opaque pixels blended with the alpha level where the test
// passes; edge pixels are not drawn.
void BltAlphaRunsDepthAlpha(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette,
                            int depth, const uint16_t* columnTable, const uint16_t* rowTable);

// The one-pixel outline, in the outline colour, around the opaque pixels of a byte-run frame
// whose top-left is (x, y); plots are clipped. Nothing for frames of more than 160000 pixels.
void DrawSpriteOutline(int x, int y, SpriteFrame frame);
