// The four bitmap fonts of \font, rendered from the system's traditional-Chinese face.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/font_maker.h"

// Makes each font in kGameFontFiles at its own cell size and ASCII advance and writes it to \font.
// The first font that can't be drawn or written ends the step with false; fonts written before it
// stay, and their counts are already printed.
SAMPLE_STEP(Fonts, 20) {
  for (const writers::GameFontFile& f : writers::kGameFontFiles) {
    std::vector<uint8_t> bytes;
    writers::FontMakeCounts counts;
    if (!writers::MakeFontFile(f.cell, f.asciiAdvance, bytes, &counts)) {
      std::fprintf(stderr, "make-sample-data: no traditional-Chinese face is installed for %s\n", f.name);
      return false;
    }
    if (!ctx.WriteFile(std::string("\\font\\") + f.name, bytes.data(), bytes.size())) return false;
    std::printf("make-sample-data: %s: %d characters drawn, %d blank (no installed face has them)\n", f.name,
                counts.drawn, counts.blank);
  }
  return true;
}
