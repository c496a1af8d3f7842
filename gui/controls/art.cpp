/*
 * Gives the controls one access point for images, text and sound, and forwards the calls to the
 * engine's global libraries and fonts. Callers get the current TGuiArt from GuiArt(): the engine's
 * own object, until SetGuiArt puts another in its place. Text calls choose a font by its size, and
 * a size without a font draws nothing. The free functions at the end choose one of the two image
 * libraries by number and also go through GuiArt().
 */
#include "gui/controls/art.h"

#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/sound/wavlib.h"
#include "engine/text/bmpfonts.h"
#include "engine/text/gdifont.h"

int TGuiArt::RleLoad(const char* name, int mode) { return gc_Rle16Lib.Load(name, mode); }
void TGuiArt::RleRelease(int slot) { gc_Rle16Lib.Release(slot); }
void TGuiArt::RleDraw(int slot, int x, int y, int frame) { gc_Rle16Lib.Draw(slot, x, y, frame); }
void TGuiArt::RlePurge(int slot) { gc_Rle16Lib.Purge(slot); }
int TGuiArt::RleWidth(int slot) { return gc_Rle16Lib.GetWidth(slot); }
int TGuiArt::RleHeight(int slot) { return gc_Rle16Lib.GetHeight(slot); }
int TGuiArt::RleFrames(int slot) { return gc_Rle16Lib.GetFrameCount(slot); }
int TGuiArt::RleInterval(int slot) { return gc_Rle16Lib.GetInterval(slot); }

int TGuiArt::ImgLoad(const char* name) { return gc_ImgLib.Load(name); }
void TGuiArt::ImgRelease(int slot) { gc_ImgLib.Release(slot); }
void TGuiArt::ImgPurge(int slot) { gc_ImgLib.Purge(slot); }
void TGuiArt::ImgDraw(int slot, int x, int y, int frame) { gc_ImgLib.Draw(slot, x, y, frame); }
void TGuiArt::ImgDrawPal(int slot, int x, int y, int frame, const uint16_t* palette) {
  gc_ImgLib.DrawPal(slot, x, y, frame, palette);
}
void TGuiArt::ImgDrawAlphaPal(int slot, int x, int y, int frame, const uint16_t* palette) {
  gc_ImgLib.DrawAlphaPal(slot, x, y, frame, palette);
}
int TGuiArt::ImgWidth(int slot) { return gc_ImgLib.GetWidth(slot); }
int TGuiArt::ImgHeight(int slot) { return gc_ImgLib.GetHeight(slot); }
int TGuiArt::ImgFrames(int slot) { return gc_ImgLib.GetFrameCount(slot); }
int TGuiArt::ImgInterval(int slot) { return gc_ImgLib.GetInterval(slot); }
int TGuiArt::ImgColors(int slot) { return gc_ImgLib.GetColorCount(slot); }
void TGuiArt::ImgTintPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* palette) {
  gc_ImgLib.MakeTintPalette(slot, r, g, b, 0, palette);
}
void TGuiArt::ImgMonoPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* palette) {
  gc_ImgLib.MakeMonoPalette(slot, r, g, b, 0, palette);
}

namespace {

// Calls f with the font of that size. Callers pass lambdas with an auto& parameter because f is
// compiled for each of the four font objects. There is no nearest match: size 14, for example,
// calls nothing and reports nothing.
template <class F>
void WithFont(int size, F&& f) {
  switch (size) {
    case 12: f(gc_BmpFont12); break;
    case 16: f(gc_BmpFont16); break;
    case 20: f(gc_BmpFont20); break;
    case 32: f(gc_BmpFont32); break;
    default: break;
  }
}

// Only sizes 16 and 20 exist here, so a size of 12 or 32, valid for the bitmap fonts, is silently
// ignored.
template <class F>
void WithGdiFont(int size, F&& f) {
  switch (size) {
    case 16: f(gc_Font16); break;
    case 20: f(gc_Font20); break;
    default: break;
  }
}

TGuiArt g_EngineArt;
// Never null: it starts at the engine's object and SetGuiArt turns null back into it, so GuiArt()
// needs no test.
TGuiArt* g_pArt = &g_EngineArt;

}  // namespace

void TGuiArt::TextLine(int size, int lineWidth, int lineStep) {
  WithFont(size, [&](auto& font) { font.SetLine(lineWidth, lineStep); });
}

void TGuiArt::Text(int size, const uint8_t colour[3], int x, int y, const char* text) {
  WithFont(size, [&](auto& font) {
    // The fonts are shared by all callers, so the colour is set before each draw and not assumed
    // from the last one.
    font.SetColor(colour[0], colour[1], colour[2]);
    font.TextOutA(x, y, text);
  });
}

void TGuiArt::TextErect(int size, const uint8_t colour[3], int x, int y, const char* text) {
  auto erect = [&](auto& font) {
    font.SetColor(colour[0], colour[1], colour[2]);
    font.TextOutErect(x, y, text);
  };
  // The two fonts are named directly because WithFont would compile the lambda for all four, and
  // each would then need a TextOutErect.
  if (size == 20) erect(gc_BmpFont20);
  if (size == 32) erect(gc_BmpFont32);
}

void TGuiArt::GdiTextLine(int size, int lineWidth, int lineStep) {
  WithGdiFont(size, [&](qvFontBase& font) {
    // Both values stay in the shared font, so they apply to later GdiText calls of this size until
    // they are changed.
    font.m_nLineWidth = lineWidth;
    font.m_nLineStep = lineStep;
  });
}

void TGuiArt::GdiText(int size, const uint8_t colour[3], int x, int y, const char* text) {
  WithGdiFont(size, [&](auto& font) {
    // Red goes in the lowest byte, then green, then blue: {255, 128, 0} gives 0x000080FF. Each
    // byte is widened before its shift.
    font.m_dwColor = uint32_t{colour[0]} | uint32_t{colour[1]} << 8 | uint32_t{colour[2]} << 16;
    font.TextOut(x, y, text);
  });
}

void TGuiArt::Word(int size, const uint8_t colour[3], int x, int y, uint8_t lead, uint8_t trail) {
  WithFont(size, [&](auto& font) {
    font.SetColor(colour[0], colour[1], colour[2]);
    font.WordOut(x, y, lead, trail);
  });
}

void TGuiArt::GdiWord(int size, const uint8_t colour[3], int x, int y, uint8_t lead, uint8_t trail) {
  WithGdiFont(size, [&](auto& font) {
    // The same byte order as in GdiText.
    font.m_dwColor = uint32_t{colour[0]} | uint32_t{colour[1]} << 8 | uint32_t{colour[2]} << 16;
    font.DrawWord(x, y, lead, trail);
  });
}

int TGuiArt::CellWidth(int size) {
  // Stays 0 for a size without a bitmap font, so a caller that divides by the width must allow for
  // that.
  int w = 0;
  WithFont(size, [&](auto& font) { w = font.GetWidth(); });
  return w;
}

int TGuiArt::SoundLoad(const char* name) { return gc_WavLib.Load(name); }
void TGuiArt::SoundPlay(int slot) { gc_WavLib.Play(slot, 0, 0, 0); }

TGuiArt& GuiArt() { return *g_pArt; }
// Only the pointer is kept, so the object given must live until another one, or null, replaces it.
void SetGuiArt(TGuiArt* art) { g_pArt = art ? art : &g_EngineArt; }

// Library 0 is the image library and any other number the RLE one. A slot has meaning only in the
// library that loaded it, so the draw and size calls below need the same number as the load.
int LoadLibImage(uint8_t library, const char* name) {
  return library == 0 ? GuiArt().ImgLoad(name) : GuiArt().RleLoad(name, 2);
}
void DrawLibImage(uint8_t library, int slot, int x, int y, int frame) {
  if (library == 0)
    GuiArt().ImgDraw(slot, x, y, frame);
  else
    GuiArt().RleDraw(slot, x, y, frame);
}
int LibImageWidth(uint8_t library, int slot) {
  return library == 0 ? GuiArt().ImgWidth(slot) : GuiArt().RleWidth(slot);
}
int LibImageHeight(uint8_t library, int slot) {
  return library == 0 ? GuiArt().ImgHeight(slot) : GuiArt().RleHeight(slot);
}
