// System fonts as the GDI fonts use them: a font created from a description, byte text of its
// character set measured and drawn onto a 16-bit surface. The fonts come from a font source, a
// seam of the text: the platform's text layer, or another put in with SetSystemFontSource (a
// host without fonts, a recording font).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/video.h"

// The character sets a description names; any other value is taken as GB2312.
enum : uint8_t { kGb2312CharSet = 134, kBig5CharSet = 136 };

// What a font is created from.
struct FontDesc {
  int32_t height = 0;  // pixels; negative gives the character height, positive the cell height
  int32_t width = 0, escapement = 0, orientation = 0;
  int32_t weight = 0;  // 600 and above: bold
  uint8_t italic = 0, underline = 0, strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  char faceName[32] = {};  // NUL-terminated, in the character set's code page
};

struct TextSize {
  int32_t cx = 0, cy = 0;
};

// A created font. Text is bytes of its character set's code page (GB2312/GBK or Big5) and is
// laid out on one line.
class SystemFont {
 public:
  virtual ~SystemFont() = default;
  // The text's extent: the sum of its characters' advances, and the height of the font's cell.
  virtual TextSize Measure(std::string_view text) const = 0;
  // Draws the text's glyphs in pixel (a value of the surface's format) with the cell's top-left
  // at (x, y) on a transparent background: only lit pixels are written, clipped to the surface.
  // False when the surface is lost.
  virtual bool Draw(plat::Surface& dst, int x, int y, std::string_view text, uint16_t pixel) const = 0;
};
using SystemFontPtr = std::unique_ptr<SystemFont>;

class SystemFontSource {
 public:
  virtual ~SystemFontSource() = default;
  // A font for the description; null when no installed face fits it.
  virtual SystemFontPtr Open(const FontDesc& desc) = 0;
};

// Creates a font from the current source: the installed face that best fits the face name for
// Chinese text, at the height. Null when there is none (a height of 0 has none either).
SystemFontPtr CreateSystemFont(const FontDesc& desc);

// A text colour 0x00BBGGRR as a pixel of the format (the channels' high bits).
uint16_t PackTextColor(uint32_t colour, plat::PixelFormat format);

// Fonts are created from source from now on; null goes back to the platform's fonts. Fonts
// already created keep drawing as they did.
void SetSystemFontSource(SystemFontSource* source);
