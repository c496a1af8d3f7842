// The headers of uncompressed 24-bit BMP pictures, as the game writes and reads them: a 14-byte
// file header ("BM", file size, two reserved words, pixel offset) and a 40-byte information
// header, all little-endian; then the rows bottom row first, blue green red, each padded to a
// multiple of four bytes.
#pragma once

#include <cstdint>

#include "platform/bytes.h"

namespace plat {

constexpr uint16_t kBmpType = 19778;  // "BM"
constexpr uint32_t kBmpFileHeaderBytes = 14, kBmpInfoHeaderBytes = 40;
constexpr uint32_t kBmpHeaderBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;

// Bytes of one stored row of a 24-bit picture.
constexpr uint64_t Bmp24Stride(uint32_t width) { return (uint64_t{width} * 3 + 3) & ~uint64_t{3}; }

// The header of a bottom-up picture: file size height x stride + 54, pixels at 54, one plane,
// 24 bits, no compression, image size 0, 2880 pixels per metre both ways, no palette. The caller
// keeps the picture small enough for 32-bit sizes.
constexpr void PutBmp24Header(uint8_t (&out)[kBmpHeaderBytes], uint32_t width, uint32_t height) {
  for (uint8_t& b : out) b = 0;
  PutLe16(out, kBmpType);
  PutLe32(out + 2, static_cast<uint32_t>(Bmp24Stride(width) * height + kBmpHeaderBytes));
  PutLe32(out + 10, kBmpHeaderBytes);
  PutLe32(out + 14, kBmpInfoHeaderBytes);
  PutLe32(out + 18, width);
  PutLe32(out + 22, height);  // positive: rows bottom-up
  PutLe16(out + 26, 1);
  PutLe16(out + 28, 24);
  PutLe32(out + 38, 2880);
  PutLe32(out + 42, 2880);
}

// The fields a reader checks, as stored (nothing is checked here).
struct BmpHeader {
  uint16_t type;
  uint32_t dataOffset;
  int32_t width, height;  // a negative height is a top-down picture
  uint16_t bitCount;
  uint32_t compression;
};

constexpr BmpHeader ParseBmpHeader(const uint8_t (&in)[kBmpHeaderBytes]) {
  const uint8_t* info = in + kBmpFileHeaderBytes;
  return BmpHeader{Le16(in), Le32(in + 10), static_cast<int32_t>(Le32(info + 4)), static_cast<int32_t>(Le32(info + 8)),
                   Le16(info + 14), Le32(info + 16)};
}

}  // namespace plat
