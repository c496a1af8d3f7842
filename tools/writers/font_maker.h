// Makes the game's bitmap font files from the system's Chinese faces: every Big5 character drawn
// as itself from the traditional face, and ASCII 33..126, anti-aliased, in the font file's glyph
// order and coverage levels.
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

// The characters of a made file: drawn, and left blank because no installed face has them.
struct FontMakeCounts {
  int drawn = 0;
  int blank = 0;
};

// Renders a font file of cell x cell glyphs (ASCII centred in asciiAdvance pixels): Big5
// characters from the traditional face, ASCII from the simplified face of the system fonts; a
// character the first face lacks is taken from the other face when it has that very character,
// else left blank. False when no traditional face is installed.
bool MakeFontFile(int cell, int asciiAdvance, std::vector<uint8_t>& out, FontMakeCounts* counts = nullptr);

}  // namespace writers
