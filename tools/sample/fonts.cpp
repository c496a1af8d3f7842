// The four bitmap fonts of \font, rendered from the system's Chinese face.
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/font_maker.h"

SAMPLE_STEP(Fonts, 20) {
  for (const writers::GameFontFile& f : writers::kGameFontFiles) {
    std::vector<uint8_t> bytes;
    if (!writers::MakeFontFile(f.cell, f.asciiAdvance, bytes)) return false;
    if (!ctx.WriteFile(std::string("\\font\\") + f.name, bytes.data(), bytes.size())) return false;
  }
  return true;
}
