// The public blitters: the display's drawing state handed to the run decoder of blitcore.
#include "engine/display/blit.h"

#include "engine/display/blitcore.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"

uint16_t g_wOutlineColor = 0xFFFF;
uint16_t g_wPeopleBoardColor[2] = {0, 0};
// The last nonzero colour given for each slot, kept when the current one is set to 0.
uint16_t g_wLastPeopleBoardColor[2] = {0, 0};

namespace {

// Gathers the drawing state afresh for each blit, so a change of clip, alpha level or shadow level
// takes effect with the next call and nothing needs to be told of it. The pixel pointer and pitch
// are copied as they stand, so the context must not be kept beyond the call.
blitcore::Context Display() {
  blitcore::Context c;
  const plat::Rect& clip = DirectDraw::g_rcClip;
  c.target = {DirectDraw::g_pPixels, DirectDraw::g_lPitch, clip.left, clip.top, clip.right, clip.bottom};
  c.pairMask = ScreenPixelLayout().pairMask;
  c.alpha = g_dwAlphaLevel;
  c.shadow = static_cast<uint32_t>(g_nShadowLevel);
  c.screenWidth = DirectDraw::GetScreenWidth();
  return c;
}

// Drawing needs a locked back buffer; without one every blitter draws nothing.
bool Unlocked() { return DirectDraw::g_pPixels == nullptr; }

// The depth value moves from second argument to last field. The three pointers share one type, so
// a swapped pair would compile without complaint; only the pointers are stored, and the tables
// must stay alive through the blit.
blitcore::Depth DepthOf(const uint16_t* values, int depth, const uint16_t* columns, const uint16_t* rows) {
  return {values, columns, rows, depth};
}

}  // namespace

void SetOutlineColor(uint16_t colour) { g_wOutlineColor = colour; }

// After (3, 4), a call with (5, 0) leaves the current colours at 5 and 0 but the last ones at 5
// and 4.
void SetPeopleBoardColors(uint16_t first, uint16_t second) {
  g_wPeopleBoardColor[0] = first;
  g_wPeopleBoardColor[1] = second;
  if (first) g_wLastPeopleBoardColor[0] = first;
  if (second) g_wLastPeopleBoardColor[1] = second;
}

// The lock is tested before Display() is built, an order all the blitters below keep. Clipping
// comes from the context, so x and y are passed on unchecked.
void BltSprite(int x, int y, SpriteFrame frame, Palette16 palette) {
  if (Unlocked()) return;
  blitcore::Sprite(Display(), x, y, frame, palette);
}

// The strength is not an argument: set g_dwAlphaLevel before the call, as Display() reads it at
// that moment.
void BltSpriteAlpha(int x, int y, SpriteFrame frame, Palette16 palette) {
  if (Unlocked()) return;
  blitcore::SpriteAlpha(Display(), x, y, frame, palette);
}

// Here the palette stands between the depth values and the depth; the variants without a palette
// close that gap, so check the order when changing one call into another.
void BltSpriteDepth(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                    const uint16_t* columnTable, const uint16_t* rowTable) {
  if (Unlocked()) return;
  blitcore::SpriteDepth(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), palette);
}

// One flat colour takes the place of the palette and comes last, after the tables.
void BltSpriteDepthColor(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                         const uint16_t* columnTable, const uint16_t* rowTable, uint16_t colour) {
  if (Unlocked()) return;
  blitcore::SpriteDepthColor(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), colour);
}

// Takes neither palette nor colour; the shadow level reaches the decoder only through the context.
void BltShadow(int x, int y, SpriteFrame frame) {
  if (Unlocked()) return;
  blitcore::Shadow(Display(), x, y, frame);
}

void BltShadowDepth(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                    const uint16_t* columnTable, const uint16_t* rowTable) {
  if (Unlocked()) return;
  blitcore::ShadowDepth(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable));
}

// The caller picks between this and the 555 twin to suit the screen's format; neither checks
// ScreenPixelLayout() for a match.
void BltAlphaRuns565(int x, int y, SpriteFrame frame, Palette16 palette) {
  if (Unlocked()) return;
  blitcore::AlphaRuns565(Display(), x, y, frame, palette);
}

void BltAlphaRuns555(int x, int y, SpriteFrame frame, Palette16 palette) {
  if (Unlocked()) return;
  blitcore::AlphaRuns555(Display(), x, y, frame, palette);
}

// hiddenColour is handed on unchanged as the decoder's last argument, after the palette. The 555
// twin has the same signature, so the two can be swapped by format alone.
void BltAlphaRunsDepth565(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                          const uint16_t* columnTable, const uint16_t* rowTable, uint16_t hiddenColour) {
  if (Unlocked()) return;
  blitcore::AlphaRunsDepth565(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), palette,
                              hiddenColour);
}

void BltAlphaRunsDepth555(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette, int depth,
                          const uint16_t* columnTable, const uint16_t* rowTable, uint16_t hiddenColour) {
  if (Unlocked()) return;
  blitcore::AlphaRunsDepth555(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), palette,
                              hiddenColour);
}

// colour and hiddenColour are both plain 16-bit values side by side, so swapping them compiles;
// colour comes first.
void BltAlphaRunsDepthColor(int x, int y, SpriteFrame frame, const uint16_t* depthValues, int depth,
                            const uint16_t* columnTable, const uint16_t* rowTable, uint16_t colour,
                            uint16_t hiddenColour) {
  if (Unlocked()) return;
  blitcore::AlphaRunsDepthColor(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), colour,
                                hiddenColour);
}

// Takes no colour argument: g_wOutlineColor is read at the call, so SetOutlineColor must come
// before it and stays in force for later outlines.
void BltAlphaRunsDepthOutline(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette,
                              int depth, const uint16_t* columnTable, const uint16_t* rowTable) {
  if (Unlocked()) return;
  blitcore::AlphaRunsDepthOutline(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), palette,
                                  g_wOutlineColor);
}

// Has the same parameters as the outline variant above, but passes no extra colour; the alpha
// level travels in the context.
void BltAlphaRunsDepthAlpha(int x, int y, SpriteFrame frame, const uint16_t* depthValues, Palette16 palette,
                            int depth, const uint16_t* columnTable, const uint16_t* rowTable) {
  if (Unlocked()) return;
  blitcore::AlphaRunsDepthAlpha(Display(), x, y, frame, DepthOf(depthValues, depth, columnTable, rowTable), palette);
}

// Uses the same g_wOutlineColor as BltAlphaRunsDepthOutline, but without depth tables or palette.
void DrawSpriteOutline(int x, int y, SpriteFrame frame) {
  if (Unlocked()) return;
  blitcore::SpriteOutline(Display(), x, y, frame, g_wOutlineColor);
}
