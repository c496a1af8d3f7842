// Bitmap fonts: run-length-encoded, anti-aliased glyphs in Big5 order, one "Fontfx Ver 1.0" file
// per size, drawn into one 16-bit surface shared by every font object of the library.
//
// Font file (little-endian): 32 bytes of text "Fontfx Ver 1.0" (NUL-padded), u32 glyph data size,
// u32 glyph count, u32 cell width, u32 cell height, 16 bytes unused, count u32 glyph offsets into
// the glyph data, then the glyph data. A glyph is cell-height rows of run bytes: b < 32 is b
// transparent pixels, b >= 32 is (b & 31) pixels of the text colour at coverage (b >> 5) * 4 / 32.
//
// Glyph numbers: Big5 lead 0xA1 + r (r 0..87) is row r of 157 cells, trail 0x40..0xA0 at cell
// trail - 0x40, any other trail at trail - 0x62; row 88 (glyphs 13816..13910) holds ASCII 33..127.
#pragma once

#include <cstdint>
#include <memory>

#ifndef VELMORA_API
#define VELMORA_API __attribute__((visibility("default")))
#endif

// The clip rectangle handed to Font_SetClipRect: right and bottom are exclusive.
struct FontRect {
  int32_t left, top, right, bottom;
};

extern "C" {
// The 16-bit surface every font draws into (null until set: nothing is drawn).
VELMORA_API void Font_SetSurface(void* pixels);
// Bytes per surface row (1600 until set).
VELMORA_API void Font_SetScreenPitch(int bytes);
// The pixel-format word (0xFFFF: 5-6-5, anything else 5-5-5) and the 32-bit spread mask used for
// blending (0x07E0F81F or 0x03E07C1F). Both 0 until set.
VELMORA_API void Font_SetRGBMask(uint32_t formatWord, uint32_t spreadMask);
// Copies the clip rectangle; null changes nothing. Until one is set (all 0) nothing is drawn.
VELMORA_API void Font_SetClipRect(const FontRect* rect);

// One blended glyph pixel: where, the text colour, its level (0 to 32) and spread mask, what it
// saw and wrote.
struct FontBlend {
  void* at;
  uint32_t level, mask;
  uint16_t colour, seen, out;
};
// While records is set, every blended pixel is noted too (the library's blends all go through
// one primitive, which notes them): the first capacity of them from records[*count] on, *count
// counting every one (also those past capacity). Null stops.
VELMORA_API void Font_LogBlends(FontBlend* records, uint32_t capacity, uint32_t* count);
}

// The file's 64 header bytes.
struct TFontHead {
  char Text[32];
  uint32_t DataSize;
  uint32_t Count;
  uint32_t Width;
  uint32_t Height;
  uint8_t Reserved[16];
};
static_assert(sizeof(TFontHead) == 64);

constexpr int kFontGlyphMax = 89 * 157;  // 13973
constexpr int kFontAsciiLead = 88;        // DrawWord's lead for the ASCII row
constexpr int kFontAsciiFirst = 88 * 157; // glyph of ASCII 33

// The state every font class holds, in this order.
struct TFontData {
  TFontHead Head;
  uint32_t Offsets[kFontGlyphMax];
  // The glyph data. Copies of a font object share it: it lives until the last object that
  // holds it is freed, reloaded or destroyed, so a copy never points at freed data.
  std::shared_ptr<const uint8_t[]> Data;
  uint32_t DataSize;
  uint32_t Count;
  int32_t Width, Height;  // cell
  uint16_t Color;         // in the target's pixel format
  int32_t LineWidth;      // x offset at which horizontal text wraps; column step of vertical text
  int32_t LineStep;       // y added at a wrap; column height of vertical text
};

// Members every font class has.
//  Class(): the class's default cell, line width and step; colour 0, no glyph data.
//  LoadFont(path) -> 1 or 0: reads a font file. path is a full game path (the root followed by
//    the file's path, or relative to the current directory), mapped to the host's file system.
//    Glyph data already held is freed first. Every failure leaves no glyphs to draw.
//  Free(): frees the glyph data. A copy made by operator= shares it: only one of them may Free.
//  SetColor(r, g, b): the text colour (0..255 each), packed by the format word, which must be
//    set before.
//  SetLine(lineWidth, lineStep), GetWidth(), GetHeight(): line settings, the cell's size.
//  TextOutA(x, y, text): Big5/ASCII text in a row from (x, y), wrapping to the next line (y +=
//    line step) once the pen has moved line width or more. Bytes 33..127 are ASCII glyphs; other
//    bytes up to 0xA0 draw nothing but advance; a lead byte above 0xA0 takes the next byte as its
//    trail, and a lead followed by the terminator ends the text.
//  WordOut(x, y, lead, trail): one character; lead <= 0xA0 means the ASCII character in trail.
//  GetFontHead() checks the read header and takes its fields; DrawWord draws one glyph.
#define VELMORA_FONT_MEMBERS(Class)                                          \
 public:                                                                     \
  Class();                                                                   \
  Class(const Class&);                                                       \
  Class& operator=(const Class&);                                            \
  int LoadFont(const char* path);                                            \
  void Free();                                                               \
  void SetColor(int r, int g, int b);                                        \
  void SetLine(int lineWidth, int lineStep);                                 \
  int GetWidth() const;                                                      \
  int GetHeight() const;                                                     \
  void TextOutA(int x, int y, const char* text);                             \
  void WordOut(int x, int y, uint8_t lead, uint8_t trail);                   \
                                                                             \
 private:                                                                    \
  int GetFontHead();                                                         \
  void DrawWord(int x, int y, uint8_t lead, uint8_t trail, uint16_t colour); \
  TFontData m_Font

// TextOutAlpha(x, y, text, alpha): as TextOutA, every drawn pixel blended at alpha (0..32)
// whatever its coverage; a glyph that crosses the clip rectangle's left or right edge is skipped.
#define VELMORA_FONT_ALPHA_MEMBERS                                         \
 public:                                                                   \
  void TextOutAlpha(int x, int y, const char* text, int alpha);            \
                                                                           \
 private:                                                                  \
  void DrawWordAlpha(int x, int y, uint8_t lead, uint8_t trail, uint16_t colour, int alpha)

// TextOutErect(x, y, text) -> columns completed: vertical text, each character at (x, y +
// offset) with offset += full advance; once offset reaches the line step the column ends (x +=
// line width). Stops at a lead byte followed by the terminator.
#define VELMORA_FONT_ERECT_MEMBERS \
 public:                           \
  int TextOutErect(int x, int y, const char* text)

// 12 x 12 cell; line 96 wide, step 12; advances 7 (single byte) and 12.
class VELMORA_API TFont12 {
  VELMORA_FONT_MEMBERS(TFont12);
};

// 16 x 16 cell; line 128 wide, step 16; advances 8 and 16.
class VELMORA_API TFont16 {
  VELMORA_FONT_MEMBERS(TFont16);
  VELMORA_FONT_ALPHA_MEMBERS;
};

// 20 x 20 cell; line 160 wide, step 20; advances 10 and 20.
class VELMORA_API TFont20 {
  VELMORA_FONT_MEMBERS(TFont20);
  VELMORA_FONT_ERECT_MEMBERS;
};

// 32 x 32 cell; line 128 wide, step 32; advances 16 and 32.
class VELMORA_API TFont32 {
  VELMORA_FONT_MEMBERS(TFont32);
  VELMORA_FONT_ERECT_MEMBERS;
  VELMORA_FONT_ALPHA_MEMBERS;
};
