// Writer of package files: "PACK", the entry count, a directory of {size, offset, hash} sorted
// by the name hash of each lowercase key, then per entry a block table and its 64 KB blocks,
// each LZO1X-1-compressed or raw. Options make the damaged packages that readers must survive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace writers {

enum class BlockMode {
  Compressed,  // compressed when that makes it shorter than 65,536 bytes, else raw
  Raw,         // always raw (65,536 bytes, the last block zero-padded)
};

struct PackFile {
  PackFile(std::string k, std::string b, BlockMode m = BlockMode::Compressed, std::vector<BlockMode> per = {})
      : key(std::move(k)), bytes(std::move(b)), mode(m), blockModes(std::move(per)) {}
  std::string key;  // the name relative to the packed directory; lowercased on writing
  std::string bytes;
  BlockMode mode = BlockMode::Compressed;
  std::vector<BlockMode> blockModes;  // per block, overriding mode where given
};

enum class PackDamage {
  None,
  CorruptData,     // bytes inside every compressed block flipped
  LongBlockLength, // the first compressed block claims more bytes than it has
  BigEntrySize,    // each directory size claims one block more than the table has
  ShortStream,     // each compressed block's stream ends early (decodes to too few bytes)
};

struct PackOptions {
  std::string magic = "PACK";
  bool unsorted = false;   // the directory in the given order
  bool duplicate = false;  // the first entry's record repeated (two entries with one hash)
  size_t truncateTo = SIZE_MAX;  // the file cut to this many bytes
  PackDamage damage = PackDamage::None;
  uint8_t filler = 0;  // bytes 1 and 3 of compressed table words
};

uint32_t PackKeyHash(std::string_view key);

std::string BuildPack(const std::vector<PackFile>& files, const PackOptions& options = {});

// A directory's file list FileList.ini: [Init] Number, then the names as keys "0", "1", ...
std::string FileListIni(const std::vector<std::string>& names);

}  // namespace writers
