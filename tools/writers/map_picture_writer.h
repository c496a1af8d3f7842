// Writers of the map's background files:
// - MG, the whole-map picture: "MG", 2 spare bytes, width, height and data size (u32), a flags
//   byte (bit 0 run-coded) and 15 spare bytes; a run-coded picture then has one u32 offset per
//   row (counted in 16-bit words from the start of the data); then the data: rows of 5-6-5
//   pixels, or per row the runs {count < 0x8000, count pixels} and {0x8000 | count}, a
//   transparent stretch of one word;
// - LY, the layer file: "LY", 2 spare bytes, the layer count (u16), 18 spare bytes, one u32 file
//   offset per layer, and at each offset a 50-byte record {image x, y (i32), image width, height
//   (u32), window x, y (i32), window width, height (u32), speed (u8), 17 spare bytes} followed by
//   the image's width x height 16-bit pixels.
// Header fields can be overridden so that tests can build damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct MgPicture {
  uint32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;  // width x height, top row first (plain pictures)
  // Run-coded pictures: the words of each row (written in row order, offsets made from them).
  bool runCoded = false;
  std::vector<std::vector<uint16_t>> rows;
  // Overrides of what the header claims.
  std::string magic = "MG";
  std::optional<uint32_t> dataSize;
  std::vector<uint32_t> rowOffsets;  // when not empty, written instead of the real offsets
};
std::string BuildMg(const MgPicture& picture);

// One row's words for a run-coded picture: stretches of pixels, with `transparent` marking
// the pixels written as transparent runs.
std::vector<uint16_t> MgRunRow(const std::vector<uint16_t>& pixels, uint16_t transparent);

struct LayerRecord {
  int32_t imageX = 0, imageY = 0;
  uint32_t imageWidth = 0, imageHeight = 0;
  int32_t windowX = 0, windowY = 0;
  uint32_t windowWidth = 0, windowHeight = 0;
  uint8_t speed = 0;
  std::vector<uint16_t> pixels;  // imageWidth x imageHeight
};

struct LayerFile {
  std::vector<LayerRecord> layers;
  std::string magic = "LY";
  std::optional<uint16_t> count;
  std::vector<uint32_t> offsets;  // when not empty, written instead of the real offsets
};
std::string BuildLayers(const LayerFile& file);

}  // namespace writers
