// Package files: the directory as TPack opens and searches it, and every entry's block table and
// blocks as TDataFile reads and seeks them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/data/pack.h"
#include "fuzz/fuzz_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.dat", data, size);
  TPack pack;
  if (!pack.Open("\\in.dat")) return 0;
  uint32_t offset, entrySize;
  pack.Find("a.txt", &offset, &entrySize);
  static std::vector<uint8_t> buf(3 * kPackBlockSize);
  const uint32_t count = pack.GetCount() < 16 ? pack.GetCount() : 16;
  for (uint32_t i = 0; i < count; ++i) {
    TPackEntry e;
    if (!pack.GetEntry(i, &e)) continue;
    TDataFile f;
    if (!f.OpenEntry(pack.File(), e.offset, e.size)) continue;
    // Reads of several sizes, each crossing or filling blocks, at most 1 MB in all.
    const uint32_t sizes[] = {1, 40000, kPackBlockSize, 70000, 2 * kPackBlockSize + 7};
    uint32_t total = 0;
    for (int k = 0; total < (1u << 20); ++k) {
      uint32_t n = f.Read(buf.data(), sizes[(k + i) % 5]);
      if (n == 0) break;
      total += n;
    }
    f.Seek(static_cast<int32_t>(e.size / 2), 0);
    f.Read(buf.data(), 100);
    f.Seek(0, 2);
    f.Read(buf.data(), 2);
  }
  return 0;
}
