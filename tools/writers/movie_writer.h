// Movie files of plain coloured pictures and tones, for the tests and the sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct ColourMovie {
  int width = 160, height = 120;  // even
  int fps = 10;
  // One solid colour (0xRRGGBB) per part of framesPerColour pictures, in order.
  std::vector<uint32_t> colours;
  int framesPerColour = 10;
  // A white bar that slides along the bottom quarter of the picture (the rows above stay plain).
  bool slidingBar = false;
  // A tone as long as the pictures, its pitch rising with each colour (mono, 22050 Hz).
  bool withSound = false;
};

// Writes the movie as an AVI file. False when it cannot be made.
bool WriteColourMovie(const std::string& hostPath, const ColourMovie& movie);

}  // namespace writers
