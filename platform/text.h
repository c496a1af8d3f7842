// System fonts through the host's font services: a face found by name and language, opened at
// a pixel height, renders one character at a time. Also the decoding of the game's Chinese
// code pages into Unicode, for the fonts' lookups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TextFont;

struct TextFontDeleter {
  void operator()(TextFont* f) const;
};
using TextFontPtr = std::unique_ptr<TextFont, TextFontDeleter>;

// Opens the system face that best matches faceUtf8 for Chinese text (language zh-cn) at a pixel
// height (the em size, like a font created with a negative height). The face must cover the
// characters 中 and 国; null when no installed face does.
TextFontPtr OpenTextFont(std::string_view faceUtf8, int pixelHeight, bool bold, bool italic);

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

// The face's ascender and line height at its size, in pixels.
int TextFontAscender(const TextFont& font);
int TextFontLineHeight(const TextFont& font);

enum class CodePage { Gbk, Big5 };

// Decodes text in a Chinese code page (GB2312/GBK as code page 936, or Big5) into Unicode. A byte
// sequence that does not decode gives U+FFFD for its first byte and decoding goes on after it.
std::u32string DecodeText(std::string_view bytes, CodePage page);

}  // namespace plat
