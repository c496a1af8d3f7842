// Reading every entry of a 64 MB package through TDataFile, against plain lzo1x_decompress_safe
// of the same blocks held in memory. The figure that matters is the ratio of the two times.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_root.h"
#include "engine/data/datafile.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/pack_writer.h"

namespace {

// Sixteen whole blocks of 65536 bytes, so no entry ends in a partial block and the raw copy of a
// full block stays inside a buffer of this size.
constexpr size_t kEntries = 64;
constexpr size_t kEntrySize = 1 << 20;

// Game-like data: mostly text and pixel runs that compress, one block in ten of noise.
std::string EntryBytes(uint32_t seed) {
  static const char* words[] = {"goods", "level", "magic", "npc", "map", "script", "=", "\r\n", "Life", "Mana"};
  std::mt19937 rng(seed);
  std::string s;
  s.reserve(kEntrySize);
  while (s.size() < kEntrySize) {
    const size_t block = s.size() / 65536;
    // Runs from block 8 may already have spilled into block 9, so the noise adds only what is left
    // up to byte 655,360.
    if (block % 10 == 9) {
      while (s.size() < (block + 1) * 65536) s.push_back(static_cast<char>(rng()));
    } else if (rng() % 2) {
      for (int i = 0; i < 64; ++i) {
        s += words[rng() % 10];
        s += std::to_string(rng() % 1000);
      }
    } else {
      uint16_t px = static_cast<uint16_t>(rng());
      for (int i = 0, n = 8 + rng() % 200; i < n; ++i) {
        if (rng() % 8 == 0) px = static_cast<uint16_t>(rng());
        s.push_back(static_cast<char>(px));
        s.push_back(static_cast<char>(px >> 8));
      }
    }
  }
  // The last run can overshoot; the cut gives the exact size that the read check relies on.
  s.resize(kEntrySize);
  return s;
}

struct Fixture {
  std::string root;
  std::string pack;  // the package's bytes, also on disk as \Data\Main.dat
  std::vector<TPackEntry> entries;

  Fixture() {
    root = bench_root::Dir("bench_datafile");
    std::vector<writers::PackFile> files;
    for (size_t i = 0; i < kEntries; ++i)
      files.emplace_back("data\\entry" + std::to_string(i) + ".bin", EntryBytes(static_cast<uint32_t>(i)));
    pack = writers::BuildPack(files);
    writers::WriteHostFile(root + "/Data/Main.dat", pack);
    SetRootPath(root + "\\game");
    gc_PackSet.SetPackageName(0, "Main.dat");
    gc_PackSet.Init();
    // A second reading of the package, only to copy out each entry's offset and size for the plain
    // LZO loop.
    TPack p;
    p.Open("\\Data\\Main.dat");
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
      TPackEntry e;
      p.GetEntry(i, &e);
      entries.push_back(e);
    }
  }
};

// Built on the first call and shared by both benchmarks, each of which calls it before its timed
// loop.
Fixture& Data() {
  static Fixture f;
  return f;
}

uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

void BM_TDataFileReadAll(benchmark::State& state) {
  Data();  // the package is written and opened once
  std::vector<uint8_t> buf(kEntrySize);
  SetDataDir("\\Data");
  for (auto _ : state) {
    for (size_t i = 0; i < kEntries; ++i) {
      // A new object for each entry, so the time of opening is measured along with the reading.
      TDataFile d;
      std::string name = "entry" + std::to_string(i) + ".bin";
      if (!d.Open(name.c_str())) state.SkipWithError("open failed");
      if (d.Read(buf.data(), kEntrySize) != kEntrySize) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(buf.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));

}
BENCHMARK(BM_TDataFileReadAll)->Unit(benchmark::kMillisecond);

void BM_PlainLzoSameBlocks(benchmark::State& state) {
  Fixture& f = Data();
  lzo_init();
  std::vector<uint8_t> buf(kEntrySize);
  for (auto _ : state) {
    for (const TPackEntry& e : f.entries) {
      // Rounded up: 1,048,576 bytes give 16 blocks, 65,537 would give 2.
      const uint32_t blocks = (e.size + 65535) / 65536;
      // The entry starts with one 4-byte word per block; the block data follows, 64 bytes in for
      // 16 blocks.
      size_t at = e.offset + blocks * 4;
      for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t w = Le32(f.pack, e.offset + b * 4);
        // The packed length has its low byte in bits 0-7 of the word and its high byte in bits
        // 16-23: 0x00120034 gives 0x1234, or 4660 bytes. A zero word marks a block stored raw at
        // its full 65536 bytes.
        const uint32_t len = w ? ((w & 0xFF) | (w >> 8 & 0xFF00)) : 65536;
        if (w) {
          // Set again for each block, as the call takes the room in it and overwrites it with the
          // length produced.
          lzo_uint out = 65536;
          lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(f.pack.data() + at), len, buf.data() + b * 65536,
                                &out, nullptr);
        } else {
          std::memcpy(buf.data() + b * 65536, f.pack.data() + at, 65536);
        }
        // Packed blocks differ in length, so the next one is found only by adding up those before
        // it.
        at += len;
      }
      benchmark::DoNotOptimize(buf.data());
    }
  }
  // The same byte total as the other benchmark, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));
}
BENCHMARK(BM_PlainLzoSameBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
