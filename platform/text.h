// System fonts through the host's font services: a face found by name and language, opened at
// a pixel height, renders one character at a time. Also the decoding of the game's Chinese
// code pages into Unicode, for the fonts' lookups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace plat {

class TextFont;

struct TextFontDeleter {
  void operator()(TextFont* f) const;
};
using TextFontPtr = std::unique_ptr<TextFont, TextFontDeleter>;

// The written form a face is asked for: simplified Chinese (zh-cn, the GB2312 text of the
// system fonts) or traditional Chinese (zh-tw, drawing Big5 characters as themselves).
enum class FaceLanguage { Simplified, Traditional };

// Opens the system face that best matches faceUtf8 for Chinese text of the language at a pixel
// height (the em size, like a font created with a negative height). A simplified face must cover
// the characters 中 and 国, a traditional one 中 and 國; null when no installed face does.
TextFontPtr OpenTextFont(std::string_view faceUtf8, int pixelHeight, bool bold, bool italic,
                         FaceLanguage language = FaceLanguage::Simplified);

// The family name of the face that was opened.
std::string TextFontFamily(const TextFont& font);

// One rendered character. The coverage rows are width bytes each, 0 (empty) to 255 (full); a
// monochrome rendering holds only 0 and 255. left/top place the bitmap relative to the pen
// position on the baseline (top is the distance from the baseline up to the bitmap's first row).
struct Glyph {
  int width = 0, height = 0;
  int left = 0, top = 0;
  int advance = 0;  // pixels
  std::vector<uint8_t> coverage;
};

// Renders a Unicode character. Returns false when the face has no glyph for it.
bool RenderGlyph(const TextFont& font, char32_t codePoint, bool monochrome, Glyph& out);

// The rendering of RenderGlyph, made once and kept by the font (a font is one face at one pixel
// size, so its glyphs are cached by size and code point); null when the face has no glyph. The
// glyph stays valid while the font lives.
const Glyph* CachedGlyph(const TextFont& font, char32_t codePoint, bool monochrome);

// The face's ascender (its design ascent scaled to the size and rounded), in pixels.
int TextFontAscender(const TextFont& font);

enum class CodePage { Gbk, Big5 };

// Decodes text in a Chinese code page (GB2312/GBK as code page 936, or Big5) into Unicode. A byte
// sequence that does not decode gives U+FFFD for its first byte and decoding goes on after it.
std::u32string DecodeText(std::string_view bytes, CodePage page);

// Unicode text as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

// Text in a code page measured and drawn with a font, character after character on one line. A
// character the face has no glyph for is blank: half the pixel height wide when it stands for
// one byte (below U+0080, or a byte that did not decode), else the pixel height.
struct TextExtent {
  int width = 0;   // the sum of the characters' advances
  int height = 0;  // the face's ascent plus descent at its size: the height of a line's cell
};
TextExtent MeasureText(const TextFont& font, std::string_view bytes, CodePage page);

// Draws the text's monochrome glyphs in one 16-bit pixel value into dst, the cell's top-left at
// (x, y) (so the baseline is at y + ascender); only lit pixels are written, clipped to the
// surface. False when the surface is lost.
bool DrawText(Surface& dst, int x, int y, const TextFont& font, std::string_view bytes, CodePage page,
              uint16_t pixel);

}  // namespace plat
