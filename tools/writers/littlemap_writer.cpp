/*
 * Packs the little map's picture and its explored cells as little-endian bytes, taking sizes,
 * pixels and runs as given without comparing them.
 */
#include "tools/writers/littlemap_writer.h"

#include "tools/writers/le_bytes.h"

namespace writers {

std::string BuildLm(const LmPicture& p) {
  std::string out = p.magic;
  // Cut or zero-filled to two bytes, so that the pixels start at 2 + 8 + 16 = 26.
  out.resize(2, '\0');
  Put16(out, static_cast<uint16_t>(p.width));
  Put16(out, static_cast<uint16_t>(p.height));
  Put16(out, static_cast<uint16_t>(p.offsetX));
  Put16(out, static_cast<uint16_t>(p.offsetY));
  out.append(16, '\0');
  for (uint16_t px : p.pixels) Put16(out, px);
  return out;
}

std::string BuildSenRuns(int16_t left, int16_t top, const std::vector<std::pair<uint8_t, uint8_t>>& runs) {
  std::string out;
  Put16(out, static_cast<uint16_t>(left));
  Put16(out, static_cast<uint16_t>(top));
  // No number of runs is stored; n runs take 2n bytes after the 4-byte start.
  for (const auto& [count, value] : runs) {
    out.push_back(static_cast<char>(count));
    out.push_back(static_cast<char>(value));
  }
  return out;
}

}  // namespace writers
