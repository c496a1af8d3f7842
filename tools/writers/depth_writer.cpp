/*
 * Turns depth values into run-coded rows, lays these out as a ZBF record and packs finished
 * records into a ZBG package. Data flows from ZbfFromDepths through ZbfRunRow into a record's
 * rows, and BuildZbf derives sizes and offsets from those rows unless the caller has overridden
 * them. BuildZbg appends each record's bytes as they are, without checking that they form a
 * record.
 */
#include "tools/writers/depth_writer.h"

#include "tools/writers/le_bytes.h"

namespace writers {

std::vector<uint16_t> ZbfRunRow(const std::vector<uint16_t>& d) {
  std::vector<uint16_t> words;
  size_t i = 0;
  while (i < d.size()) {
    size_t j = i;
    while (j < d.size() && d[j] == d[i] && j - i < 0x7FFF) ++j;
    // The count stops at 0x7FFF because the top bit marks a fill. A gap becomes a fill even for
    // one value: {5, 5, 0, 7, 7, 7} gives {2, 5, 5, 0x8001, 0, 0x8003, 7}.
    if (j - i >= 3 || d[i] == 0) {
      words.push_back(static_cast<uint16_t>(0x8000 | (j - i)));
      words.push_back(d[i]);
      i = j;
      continue;
    }
    // A literal stretch up to the next run of three equal values or a gap.
    j = i;
    while (j < d.size() && d[j] != 0 && !(j + 2 < d.size() && d[j] == d[j + 1] && d[j] == d[j + 2]) && j - i < 0x7FFF)
      ++j;
    words.push_back(static_cast<uint16_t>(j - i));
    words.insert(words.end(), d.begin() + static_cast<ptrdiff_t>(i), d.begin() + static_cast<ptrdiff_t>(j));
    i = j;
  }
  return words;
}

ZbfRecord ZbfFromDepths(int32_t worldX, int32_t worldY, uint32_t width, const std::vector<uint16_t>& depths) {
  ZbfRecord r;
  r.worldX = worldX;
  r.worldY = worldY;
  r.width = width;
  // Values left over after the last full row are dropped, and width 0 yields no rows instead of a
  // division by zero.
  for (size_t y = 0; width && y < depths.size() / width; ++y)
    r.rows.push_back(ZbfRunRow(std::vector<uint16_t>(depths.begin() + static_cast<ptrdiff_t>(y * width),
                                                     depths.begin() + static_cast<ptrdiff_t>((y + 1) * width))));
  return r;
}

std::string BuildZbf(const ZbfRecord& r) {
  std::string data;
  std::vector<uint32_t> offsets;
  uint32_t at = 0;
  for (const auto& row : r.rows) {
    offsets.push_back(at);
    for (uint16_t w : row) Put16(data, w);
    at += static_cast<uint32_t>(row.size());
  }
  // The override replaces the list whole, so its length also decides where the data starts.
  if (!r.rowOffsets.empty()) offsets = r.rowOffsets;
  std::string out = r.version;
  out.resize(16, '\0');
  Put32(out, r.unused);
  Put32(out, r.dataSize.value_or(static_cast<uint32_t>(data.size())));
  Put32(out, r.width);
  Put32(out, r.height.value_or(static_cast<uint32_t>(r.rows.size())));
  Put32(out, static_cast<uint32_t>(r.worldX));
  Put32(out, static_cast<uint32_t>(r.worldY));
  out.append(24, '\0');
  for (uint32_t o : offsets) Put32(out, o);
  return out + data;
}

std::string BuildZbg(const ZbgFile& f) {
  std::string out = f.magic;
  out.resize(4, '\0');
  Put32(out, 0);
  Put32(out, f.count.value_or(static_cast<uint32_t>(f.entries.size())));
  for (const auto& e : f.entries) {
    Put16(out, e.number);
    out += e.record;
  }
  return out;
}

}  // namespace writers
