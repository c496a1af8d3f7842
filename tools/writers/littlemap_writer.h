// Writers of the little map's files:
// - LM, the little-map picture: "LM", width, height, offset x and y (i16), 16 spare bytes, then
//   width x height 5-6-5 pixels;
// - .Sen, a map's explored cells: the window's Left and Top (i16), then runs {count 1 to 255,
//   value} over the cells in row order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace writers {

struct LmPicture {
  int16_t width = 0, height = 0;
  int16_t offsetX = 0, offsetY = 0;
  std::vector<uint16_t> pixels;  // as many as given are written
  std::string magic = "LM";
};
std::string BuildLm(const LmPicture& picture);

// The cells as runs as given: {count, value} pairs (count 1 to 255).
std::string BuildSenRuns(int16_t left, int16_t top, const std::vector<std::pair<uint8_t, uint8_t>>& runs);

}  // namespace writers
