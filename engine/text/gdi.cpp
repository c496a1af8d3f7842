/*
 * Makes system fonts from the platform's text layer and packs text colours into 16-bit pixels.
 * CreateSystemFont asks the current source, which at the start is the host's; that one turns the
 * description into a HostFont, which measures and draws with the code page it was opened for.
 */
#include "engine/text/gdi.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text.h"

namespace {

plat::CodePage PageOf(uint8_t charSet) {
  return charSet == kBig5CharSet ? plat::CodePage::Big5 : plat::CodePage::Gbk;
}

class HostFont : public SystemFont {
 public:
  HostFont(plat::TextFontPtr font, plat::CodePage page) : m_font(std::move(font)), m_page(page) {}
  TextSize Measure(std::string_view text) const override {
    const plat::TextExtent e = plat::MeasureText(*m_font, text, m_page);
    return TextSize{e.width, e.height};
  }
  bool Draw(plat::Surface& dst, int x, int y, std::string_view text, uint16_t pixel) const override {
    return plat::DrawText(dst, x, y, *m_font, text, m_page, pixel);
  }

 private:
  plat::TextFontPtr m_font;
  plat::CodePage m_page;
};

class HostFontSource : public SystemFontSource {
 public:
  SystemFontPtr Open(const FontDesc& desc) override {
    const plat::CodePage page = PageOf(desc.charSet);
    // The face name is in the description's own code page; the host matches names in UTF-8.
    const std::string name(desc.faceName, strnlen(desc.faceName, sizeof(desc.faceName)));
    const std::string utf8 = plat::EncodeUtf8(plat::DecodeText(name, page));
    // Our faces are as tall as their cell: both signs of the height give the same pixel size.
    plat::TextFontPtr font = plat::OpenTextFont(utf8, std::abs(desc.height), desc.weight >= 600, desc.italic != 0);
    if (!font) return nullptr;
    return std::make_unique<HostFont>(std::move(font), page);
  }
};

HostFontSource g_hostSource;
SystemFontSource* g_source = &g_hostSource;

}  // namespace

SystemFontPtr CreateSystemFont(const FontDesc& desc) { return g_source->Open(desc); }

// For example, 0x00FF8040 is red 0x40, green 0x80 and blue 0xFF: it gives 0x441F in Rgb565 and
// 0x221F otherwise.
uint16_t PackTextColor(uint32_t colour, plat::PixelFormat format) {
  const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (format == plat::PixelFormat::Rgb565) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

// The pointer is kept but not owned, so the source must live as long as it is the current one.
void SetSystemFontSource(SystemFontSource* source) { g_source = source ? source : &g_hostSource; }
