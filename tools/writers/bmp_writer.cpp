/*
 * Builds picture files in memory as byte strings, leaving it to the caller to store them. The
 * 24-bit and 8-bit builders first make their pixel data, then fill a BmpHeader with the sizes that
 * follow from it, and BmpBytes puts the header in front. Pixels come in top row first and go out
 * bottom row first; Bm16File instead keeps the given order behind a short header of its own.
 */
#include "tools/writers/bmp_writer.h"

#include "tools/writers/le_bytes.h"

namespace writers {
namespace {

void Pad4(std::string& row) {
  while (row.size() % 4) row.push_back('\0');
}

}  // namespace

std::string Bm16File(uint32_t width, uint32_t height, uint32_t mask, const std::vector<uint16_t>& pixels) {
  std::string out = "BM16";
  Put32(out, width);
  Put32(out, height);
  Put32(out, mask);
  for (uint16_t p : pixels) Put16(out, p);
  return out;
}

// The header takes 54 bytes, 14 for the file part and 40 for the info part. A fileSize of 0 is
// computed from rest; another value is written as given.
std::string BmpBytes(const BmpHeader& h, const std::string& rest) {
  std::string out;
  Put16(out, h.type);
  Put32(out, h.fileSize ? h.fileSize : static_cast<uint32_t>(54 + rest.size()));
  Put32(out, 0);  // two reserved words
  Put32(out, h.dataOffset);
  Put32(out, h.infoSize);
  Put32(out, static_cast<uint32_t>(h.width));
  Put32(out, static_cast<uint32_t>(h.height));
  Put16(out, h.planes);
  Put16(out, h.bitCount);
  Put32(out, h.compression);
  Put32(out, h.imageSize);
  Put32(out, 2835);  // 72 dpi, both ways
  Put32(out, 2835);
  Put32(out, h.coloursUsed);
  Put32(out, 0);
  return out + rest;
}

std::string Bmp24Rows(int width, int height, const std::vector<uint32_t>& rgb) {
  std::string out;
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb[size_t(y) * size_t(width) + size_t(x)];
      row.push_back(static_cast<char>(c & 0xFF));
      row.push_back(static_cast<char>((c >> 8) & 0xFF));
      row.push_back(static_cast<char>((c >> 16) & 0xFF));
    }
    // BMP rows fill whole groups of four bytes: 3 pixels make 9 bytes, padded to 12.
    Pad4(row);
    out += row;
  }
  return out;
}

std::string Bmp24File(int width, int height, const std::vector<uint32_t>& rgb) {
  BmpHeader h;
  h.width = width;
  h.height = height;
  std::string rows = Bmp24Rows(width, height, rgb);
  h.imageSize = static_cast<uint32_t>(rows.size());
  return BmpBytes(h, rows);
}

std::string Bmp8File(int width, int height, const std::vector<uint8_t>& indices, const std::vector<uint32_t>& palette,
                     bool rle8) {
  std::string pal;
  for (uint32_t c : palette) Put32(pal, c & 0xFFFFFF);  // blue, green, red, 0
  std::string data;
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = &indices[size_t(y) * size_t(width)];
    if (rle8) {
      // Encoded runs of one index each, then the end of the line.
      for (int x = 0; x < width; ++x) {
        data.push_back(1);
        data.push_back(static_cast<char>(row[x]));
      }
      // A count of 0 introduces an escape code. The length is passed because the literal's zero
      // bytes would otherwise end the string at once.
      data.append("\0\0", 2);
    } else {
      std::string r(reinterpret_cast<const char*>(row), size_t(width));
      Pad4(r);
      data += r;
    }
  }
  if (rle8) data.append("\0\1", 2);  // end of the picture
  BmpHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = 8;
  h.compression = rle8 ? 1 : 0;
  h.coloursUsed = static_cast<uint32_t>(palette.size());
  // The pixels start after the palette, at 4 bytes an entry: 256 colours give 54 + 1024 = 1078.
  h.dataOffset = static_cast<uint32_t>(54 + pal.size());
  h.imageSize = static_cast<uint32_t>(data.size());
  return BmpBytes(h, pal + data);
}

}  // namespace writers
