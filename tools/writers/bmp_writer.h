// Writers of whole pictures: BM16 files ("BM16", width, height, the writer's 16-bit mask, then
// the 16-bit pixels top row first) and BMP files (a 14-byte file header, the 40-byte information
// header, an optional palette, then the pixel rows bottom row first, each padded to 4 bytes):
// 24-bit, and 8-bit paletted plain or RLE8-compressed for the cases a 24-bit reader refuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// mask: 0xFFFF for a 5-6-5 writer, 0x7FFF for 5-5-5.
std::string Bm16File(uint32_t width, uint32_t height, uint32_t mask, const std::vector<uint16_t>& pixels);

// The header fields; the writers fill them, tests change them to make damaged files.
struct BmpHeader {
  uint16_t type = 19778;  // "BM"
  uint32_t fileSize = 0;  // 0: the real size
  uint32_t dataOffset = 54;
  uint32_t infoSize = 40;
  int32_t width = 0, height = 0;
  uint16_t planes = 1, bitCount = 24;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t coloursUsed = 0;
};

// The 54 header bytes, then the rest as given (palette and pixel bytes).
std::string BmpBytes(const BmpHeader& h, const std::string& rest);

// Rows of 24-bit pixels as a BMP stores them: bottom row first, blue, green, red, padded to 4.
// rgb: width x height values 0xRRGGBB, top row first.
std::string Bmp24Rows(int width, int height, const std::vector<uint32_t>& rgb);
std::string Bmp24File(int width, int height, const std::vector<uint32_t>& rgb);

// 8-bit paletted (palette of 0xRRGGBB entries), plain or RLE8 compressed.
std::string Bmp8File(int width, int height, const std::vector<uint8_t>& indices, const std::vector<uint32_t>& palette,
                     bool rle8 = false);

}  // namespace writers
