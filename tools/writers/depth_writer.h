// Writers of the depth records of a map:
// - ZBF, one record: a 16-byte version text ("ZBF1.01"), an unused u32, the data size, width and
//   height (u32), the world x and y of its top-left corner (i32), 24 spare bytes, one u32 offset
//   per row (counted in 16-bit words from the start of the data), then the run data: per row
//   literal runs {n < 0x8000, n depth values} and fill runs {0x8000 | n, value}, value 0 a gap;
// - ZBG, the package of a map's records: "ZBG" and a zero byte, 4 spare bytes, the record count
//   (u32), then per record its u16 number and the ZBF record.
// Fields can be overridden so that tests can build damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct ZbfRecord {
  int32_t worldX = 0, worldY = 0;
  uint32_t width = 0;
  std::vector<std::vector<uint16_t>> rows;  // the run words of each row
  std::string version = "ZBF1.01";
  uint32_t unused = 0;
  std::optional<uint32_t> dataSize, height;
  std::vector<uint32_t> rowOffsets;  // when not empty, written instead of the real offsets
};
std::string BuildZbf(const ZbfRecord& record);

// One row of depth values (0 = nothing) as runs: equal values of 3 or more as fill runs (0 as
// gaps), the rest as literal runs.
std::vector<uint16_t> ZbfRunRow(const std::vector<uint16_t>& depths);

// A width x height block of depth values (rows top first) as a record at (worldX, worldY).
ZbfRecord ZbfFromDepths(int32_t worldX, int32_t worldY, uint32_t width, const std::vector<uint16_t>& depths);

struct ZbgEntry {
  uint16_t number = 0;
  std::string record;  // a whole ZBF record (BuildZbf), or any bytes
};
struct ZbgFile {
  std::vector<ZbgEntry> entries;
  std::string magic = std::string("ZBG\0", 4);
  std::optional<uint32_t> count;
};
std::string BuildZbg(const ZbgFile& file);

}  // namespace writers
