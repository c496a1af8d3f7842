/*
 * Each builder gathers its picture data in a string first, because the sizes and offsets in front
 * depend on it, and returns header, offset table and data joined. MgRunRow makes the word lists
 * that a run-coded picture passes to BuildMg as its rows. An override changes just the number or
 * table written, while the data stay as given.
 */
#include "tools/writers/map_picture_writer.h"

#include "tools/writers/le_bytes.h"

namespace writers {

namespace {

void PutMagic(std::string& out, const std::string& magic, size_t size) {
  std::string m = magic;
  m.resize(size, '\0');
  out += m;
}

}  // namespace

// A stretch ends at 0x7FFF pixels, which keeps bit 15 free to mark transparency; a longer one goes
// on in a further run. With T transparent, the row T T 5 6 becomes 0x8002, 2, 5, 6.
std::vector<uint16_t> MgRunRow(const std::vector<uint16_t>& pixels, uint16_t transparent) {
  std::vector<uint16_t> words;
  size_t i = 0;
  while (i < pixels.size()) {
    size_t j = i;
    if (pixels[i] == transparent) {
      while (j < pixels.size() && pixels[j] == transparent && j - i < 0x7FFF) ++j;
      words.push_back(static_cast<uint16_t>(0x8000 | (j - i)));
    } else {
      while (j < pixels.size() && pixels[j] != transparent && j - i < 0x7FFF) ++j;
      words.push_back(static_cast<uint16_t>(j - i));
      words.insert(words.end(), pixels.begin() + static_cast<ptrdiff_t>(i), pixels.begin() + static_cast<ptrdiff_t>(j));
    }
    i = j;
  }
  return words;
}

std::string BuildMg(const MgPicture& p) {
  std::string data;
  std::vector<uint32_t> offsets;
  if (p.runCoded) {
    uint32_t at = 0;
    for (const auto& row : p.rows) {
      offsets.push_back(at);
      for (uint16_t w : row) Put16(data, w);
      // Offsets count words, so a row of 5 words moves the next one on by 5, not by its 10 bytes.
      at += static_cast<uint32_t>(row.size());
    }
  } else {
    for (uint16_t px : p.pixels) Put16(data, px);
  }
  if (!p.rowOffsets.empty()) offsets = p.rowOffsets;

  std::string out;
  PutMagic(out, p.magic, 2);
  Put16(out, 0);
  Put32(out, p.width);
  Put32(out, p.height);
  // The size covers the data alone, in bytes, without the offset table.
  Put32(out, p.dataSize.value_or(static_cast<uint32_t>(data.size())));
  out.push_back(static_cast<char>(p.runCoded ? 1 : 0));
  out.append(15, '\0');
  if (p.runCoded)
    for (uint32_t o : offsets) Put32(out, o);
  return out + data;
}

std::string BuildLayers(const LayerFile& f) {
  const uint16_t count = f.count.value_or(static_cast<uint16_t>(f.layers.size()));
  std::string out;
  PutMagic(out, f.magic, 2);
  Put16(out, 0);
  Put16(out, count);
  out.append(18, '\0');
  std::vector<uint32_t> offsets;
  // The first record follows the 24 header bytes and the offset table: with two layers it starts
  // at 32.
  uint32_t at = 24 + 4 * static_cast<uint32_t>(f.layers.size());
  std::string records;
  for (const auto& l : f.layers) {
    offsets.push_back(at);
    std::string r;
    Put32(r, static_cast<uint32_t>(l.imageX));
    Put32(r, static_cast<uint32_t>(l.imageY));
    Put32(r, l.imageWidth);
    Put32(r, l.imageHeight);
    Put32(r, static_cast<uint32_t>(l.windowX));
    Put32(r, static_cast<uint32_t>(l.windowY));
    Put32(r, l.windowWidth);
    Put32(r, l.windowHeight);
    r.push_back(static_cast<char>(l.speed));
    r.append(17, '\0');
    for (uint16_t px : l.pixels) Put16(r, px);
    // The step comes from the pixels really given, not from width x height: 4 pixels make 50 + 8 =
    // 58 bytes.
    at += static_cast<uint32_t>(r.size());
    records += r;
  }
  if (!f.offsets.empty()) offsets = f.offsets;
  for (uint32_t o : offsets) Put32(out, o);
  return out + records;
}

}  // namespace writers
