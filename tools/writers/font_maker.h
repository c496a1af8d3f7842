// Makes the game's bitmap font files from the system's Chinese face: every Big5 character the
// face covers and ASCII 33..126, anti-aliased, in the font file's glyph order and coverage levels.
#pragma once

#include <cstdint>
#include <vector>

namespace writers {

// The four files the game loads from \font, with their cell size and the advance of a single
// byte in the font class that reads them.
struct GameFontFile {
  const char* name;
  int cell;
  int asciiAdvance;
};
extern const GameFontFile kGameFontFiles[4];

// Renders a font file of cell x cell glyphs (ASCII centred in asciiAdvance pixels). Characters the
// face lacks stay blank. False when no Chinese face is installed.
bool MakeFontFile(int cell, int asciiAdvance, std::vector<uint8_t>& out);

}  // namespace writers
