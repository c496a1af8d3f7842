// A font file of arbitrary bytes through LoadFont, then every drawing call over what it loaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_root.h"
#include "velmora/font.h"

namespace {

constexpr int kWidth = 64, kHeight = 48, kPitch = 70;

void Draw(TFont32& font) {
  static const char* const kTexts[] = {
      "A!~\x7F \x80\xA0",
      "\xA1\x40\xA4\xA4\xF8\xFE\xF9\x40\xFA\x40\xFF\xFF",
      "\xA4\x40\xA4",  // a lone lead at the end
      "\xA1\x20\xA2\x3F",
  };
  const int positions[][2] = {{0, 0}, {-8, 4}, {50, -5}, {-40, 30}, {20, 40}};
  font.SetColor(255, 200, 100);
  for (const auto& p : positions) {
    for (const char* text : kTexts) {
      font.TextOutA(p[0], p[1], text);
      font.TextOutAlpha(p[0], p[1], text, 20);
      font.TextOutErect(p[0], p[1], text);
    }
  }
  // The first glyphs of the table, each by its own pair.
  for (int n = 0; n < 200; ++n) {
    const int cell = n % 157;
    const auto trail = static_cast<uint8_t>(cell < 97 ? 0x40 + cell : cell + 0x62);
    font.WordOut(n % 5 * 12 - 6, n % 7 * 7 - 4, static_cast<uint8_t>(0xA1 + n / 157), trail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzRoot() + "/font.fnt";  // Velmora opens host paths
  FuzzFile("font.fnt", data, size);
  static std::vector<uint16_t> surface(kPitch * kHeight);
  Font_SetSurface(surface.data());
  Font_SetScreenPitch(kPitch * 2);
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  FontRect clip{2, 1, kWidth, kHeight};
  Font_SetClipRect(&clip);

  auto font = std::make_unique<TFont32>();
  if (font->LoadFont(path.c_str())) Draw(*font);
  font->Free();
  return 0;
}
