// The GDI fonts: Chinese text drawn one double-byte character at a time with a system font
// (engine/gdi.h) into a small surface of the font's size, whose lit pixels are then copied onto
// the locked back buffer through PutPixel16 (so they are clipped like every pixel). Text is Big5
// and is converted to GB2312 (fnBig5ToGb) before it is drawn; the ASCII inside it comes from the
// bitmap font of the same size (engine/bmpfonts.h). A pixel left 0 (black) is transparent, so a
// colour that packs to 0 draws nothing.
//
// The game draws only through gc_Font16 and gc_Font20; gc_Font12 and gc_Font32 are created and
// released like them. Where a screen offers both kinds of font, Language chooses (engine/gamemain.h).
#pragma once

#include <cstdint>

#include "engine/text/gdi.h"
#include "platform/video.h"

// The layout every GDI font class shares, and the work they share.
class qvFontBase {
 public:
  qvFontBase(const qvFontBase&) = delete;
  qvFontBase& operator=(const qvFontBase&) = delete;

  uint32_t m_dwColor = 0;        // the text colour, 0x00BBGGRR; callers set it before drawing
  uint16_t m_wColor = 0;         // a 16-bit form of it that callers may keep; drawing ignores it
  int32_t m_nWidth = 0;          // the last drawn character's size as the font measured it (the
  int32_t m_nHeight = 0;         //   font size after Initialize); TextOut advances by the width
  int32_t m_nLineWidth = 0;      // the x offset at which TextOut starts a new line
  int32_t m_nLineStep = 0;       // pixels added to y at a new line
  SystemFontPtr m_nFont;         // null: none
  int32_t m_bConverted = 0;      // 1 while the character handed to DrawWord is already GB2312
  plat::SurfacePtr m_lpSurface;  // size x size pixels of the screen's format

  // Deletes the font and frees the surface (shutdown).
  void Release();

 protected:
  qvFontBase(int size, const char* className) : m_nSize(size), m_pClassName(className) {}

  // Initialize: the font (SimSun, GB2312, -size pixels high) replaces the old one, and a new
  // size x size surface replaces the old surface. 1, or 0 when no font or no surface was made.
  int InitFont();
  // DrawWord: one double-byte character with its top-left at (x, y). Unless m_bConverted is set
  // the pair is Big5 and is converted first. Each failure logs a line naming the class and
  // draws nothing. The copy takes the measured cell, but never more than the surface holds.
  void DrawGdiWord(int x, int y, uint8_t lead, uint8_t trail);
  // TextOut: Big5 text from (x, y), at most its first 255 bytes, converted to GB2312. Bytes 32
  // to 128 are single characters: 33 to 127 are drawn by ascii(x, y, byte), and each advances
  // asciiAdvance. Any other byte (control bytes too) takes the next byte with it as a pair drawn
  // by DrawWord, advancing the measured width; a pair whose second byte is the terminator ends
  // the text. After each character, once the advance reaches m_nLineWidth, y += m_nLineStep and
  // the line starts again at x.
  void DrawGdiText(int x, int y, const char* text, void (*ascii)(int x, int y, uint8_t c), int asciiAdvance);

 private:
  const int m_nSize;
  const char* const m_pClassName;
};

// Created by Initialize; no text drawing of their own.
class qvFont12 : public qvFontBase {
 public:
  qvFont12() : qvFontBase(12, "qvFont12") {}
  int Initialize() { return InitFont(); }
};

class qvFont16 : public qvFontBase {
 public:
  qvFont16() : qvFontBase(16, "qvFont16") {}
  int Initialize() { return InitFont(); }
  // Without a font yet, DrawWord calls Initialize first.
  void DrawWord(int x, int y, uint8_t lead, uint8_t trail) { DrawGdiWord(x, y, lead, trail); }
  // ASCII from gc_BmpFont16, advancing 8.
  void TextOut(int x, int y, const char* text);
};

class qvFont20 : public qvFontBase {
 public:
  qvFont20() : qvFontBase(20, "qvFont20") {}
  int Initialize() { return InitFont(); }
  void DrawWord(int x, int y, uint8_t lead, uint8_t trail) { DrawGdiWord(x, y, lead, trail); }
  // ASCII from gc_BmpFont20, advancing 10.
  void TextOut(int x, int y, const char* text);
  // One character given as two Big5 bytes: when its converted first byte is 32 to 128 the bitmap
  // font draws the two bytes unconverted (TFont20::WordOut: a first byte up to 0xA0 gives the
  // ASCII character in the second), otherwise DrawWord draws the converted pair.
  void WordOut(int x, int y, uint8_t first, uint8_t second);
};

class qvFont32 : public qvFontBase {
 public:
  qvFont32() : qvFontBase(32, "qvFont32") {}
  int Initialize() { return InitFont(); }
};

// Built before the program's entry, without a font; start-up initialises them. A font left at
// the end is deleted with its object.
extern qvFont12 gc_Font12;
extern qvFont16 gc_Font16;
extern qvFont20 gc_Font20;
extern qvFont32 gc_Font32;
