/*
 * Builds packages with the pack writer and reads them back through TDataFile, checking that an
 * entry stored in blocks of 65536 bytes behaves like one flat run of bytes. The fixture writes a
 * package, registers it with gc_PackSet and points name lookups at \ini, so tests open entries by
 * bare name. Expected results come from the source string and a small position model, or from the
 * block table in the package bytes. Further tests damage the package, or open a second entry
 * elsewhere while the first is half read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "tests/engine/data_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

using writers::BlockMode;
using writers::PackDamage;
using writers::PackFile;
using writers::PackOptions;

namespace {

constexpr uint32_t kB = 65536;

// An alphabet of eight letters gives the compressor plenty of repeats. The standard fixes the
// output of mt19937, so one seed yields the same bytes on every run.
std::string Compressible(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>("abcdefgh"[rng() % 8]);
  return s;
}

// Random bytes offer a compressor no repeats, which suits the block that is stored raw.
std::string Noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, 0);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Entry of three blocks: compressed, raw, a short compressed last one.
std::string ThreeBlocks() { return Compressible(kB, 1) + Noise(kB, 2) + Compressible(1000, 3); }

using testing_support::Le32;

}  // namespace

class DataFileTest : public DataRootTest {
 protected:
  // Writes \Data\Main.dat and opens it as the main package; names are looked up under \ini.
  void MainPackage(const std::vector<PackFile>& files, const PackOptions& o = {}) {
    // The exact package bytes are kept so that a test can read the block table at the offset
    // gc_PackSet.Find reports.
    m_pack = writers::BuildPack(files, o);
    Write("Data/Main.dat", m_pack);
    gc_PackSet.SetPackageName(0, "Main.dat");
    gc_PackSet.Init();
    SetDataDir("\\ini");
  }
  std::string m_pack;
};

TEST_F(DataFileTest, ReadAndSeekPatternsMatchTheSource) {
  const std::string src = ThreeBlocks();
  MainPackage({{"ini\\big.bin", src, BlockMode::Compressed, {BlockMode::Compressed, BlockMode::Raw}}});
  // The model: the entry's bytes, the Part's clamping of seeks, reads cut at the end.
  struct Op {
    char kind;  // 'r' read n, 's' seek offset/origin
    int64_t a;
    int origin;
  };
  // The entry is 132072 bytes long: 65536 + 65536 + 1000. The patterns stop at, just before and
  // across block boundaries, read past the end and seek outside the entry on both sides.
  const std::vector<std::vector<Op>> patterns = {
      {{'r', static_cast<int64_t>(src.size()), 0}},
      {{'r', kB, 0}, {'r', kB, 0}, {'r', 5000, 0}},
      {{'r', 40000, 0}, {'r', 25536, 0}, {'r', 2 * kB, 0}},
      {{'r', 70000, 0}, {'r', 70000, 0}, {'r', 10, 0}},
      {{'r', 65535, 0}, {'r', 1, 0}, {'r', 1, 0}, {'r', 65535, 0}, {'r', 2, 0}},
      {{'r', 1, 0}, {'r', 3 * kB, 0}},
      {{'s', 100000, 0}, {'r', 50000, 0}, {'r', 1, 0}},
      {{'s', 0, 2}, {'r', 10, 0}},
      {{'s', -5, 0}, {'r', 3, 0}, {'s', 1000000000, 0}, {'r', 3, 0}},
      {{'r', 10, 0}, {'s', kB, 1}, {'r', 20, 0}, {'s', -int64_t{kB} - 30, 1}, {'r', 40, 0}},
      {{'s', -1000, 2}, {'r', 5000, 0}},
      {{'s', kB, 0}, {'r', kB, 0}, {'s', 2 * kB - 1, 0}, {'r', 2, 0}},
  };
  for (size_t p = 0; p < patterns.size(); ++p) {
    TDataFile f;
    ASSERT_EQ(f.Open("big.bin"), 1);
    ASSERT_EQ(f.GetSize(), static_cast<int32_t>(src.size()));
    int64_t pos = 0;
    const int64_t size = static_cast<int64_t>(src.size());
    for (const Op& op : patterns[p]) {
      if (op.kind == 's') {
        // Origin 2 counts from the last byte, not from one past it. With 132072 bytes, offset
        // -1000 gives 131071, the last byte of the second block, so the read of 5000 after it gets
        // 1001 bytes.
        int64_t np = op.origin == 0 ? op.a : op.origin == 1 ? pos + op.a : size + op.a - 1;
        pos = std::clamp<int64_t>(np, 0, size - 1);
        EXPECT_EQ(f.Seek(static_cast<int32_t>(op.a), op.origin), pos) << "pattern " << p;
      } else {
        // The non-zero filler shows that Read itself zeroes the part of the buffer it has no data
        // for.
        std::string buf(static_cast<size_t>(op.a), '\x7F');
        const int64_t want = std::min<int64_t>(op.a, size - pos);
        ASSERT_EQ(f.Read(buf.data(), static_cast<uint32_t>(op.a)), want) << "pattern " << p;
        EXPECT_EQ(buf.substr(0, want), src.substr(pos, want)) << "pattern " << p;
        EXPECT_EQ(buf.substr(want), std::string(buf.size() - want, '\0')) << "pattern " << p;
        pos += want;
      }
      EXPECT_EQ(f.Tell(), pos) << "pattern " << p;
    }
  }
}

TEST_F(DataFileTest, BlockOffsetFollowsTheStoredLengths) {
  MainPackage({{"ini\\big.bin", ThreeBlocks(), BlockMode::Compressed, {BlockMode::Compressed, BlockMode::Raw}}});
  uint32_t offset = 0, size = 0;
  ASSERT_EQ(gc_PackSet.Find("big.bin", &offset, &size), 1);
  // The length sits in bits 0-7 and 16-23 of the table entry: a stored 0x00120034 means 0x1234. An
  // entry of zero marks a raw block, which takes its full 65536 bytes in the package.
  const uint32_t len0 = (Le32(m_pack, offset) & 0xFF) | (Le32(m_pack, offset) >> 8 & 0xFF00);
  ASSERT_GT(len0, 0u);
  EXPECT_EQ(Le32(m_pack, offset + 4), 0u);  // block 1 raw
  // Three table entries of four bytes each stand before the first block.
  const uint32_t start = offset + 12;
  TDataFile f;
  ASSERT_EQ(f.Open("big.bin"), 1);
  f.Seek(2 * kB + 10, 0);
  EXPECT_EQ(f.GetBlockOffset(), start + len0 + kB);
  f.Seek(kB, 0);
  EXPECT_EQ(f.GetBlockOffset(), start + len0);
  char c;
  f.Seek(kB - 1, 0);
  f.Read(&c, 1);  // the read that reaches a block boundary moves on to the next block
  EXPECT_EQ(f.GetBlockOffset(), start + len0);
}

TEST_F(DataFileTest, EmptyEntryAndPlainFallback) {
  MainPackage({{"ini\\empty.txt", ""}});
  Write("ini/plain.txt", "plain bytes");
  TDataFile f;
  ASSERT_EQ(f.Open("empty.txt"), 1);
  EXPECT_EQ(f.GetSize(), 0);
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(f.Read(buf, 8), 0u);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(f.Seek(5, 0), 0);  // no block to load: nothing changes
  EXPECT_EQ(f.Tell(), 0);

  // The same object is opened again without a close. After the failed open below, GetSize gives
  // -1, so nothing of plain.txt remains visible.
  ASSERT_EQ(f.Open("plain.txt"), 1);
  EXPECT_EQ(f.GetSize(), 11);
  char more[16];
  std::fill(std::begin(more), std::end(more), 'q');
  EXPECT_EQ(f.Read(more, 16), 11u);
  EXPECT_EQ(std::string(more, 16), std::string("plain bytes") + std::string(5, '\0'));
  EXPECT_EQ(f.Open("absent.txt"), 0);
  EXPECT_EQ(f.GetSize(), -1);
  EXPECT_EQ(f.Open("..\\outside.txt"), 0);
}

TEST_F(DataFileTest, DamagedPackagesNeverReadAsGood) {
  const std::string src = ThreeBlocks() + Compressible(kB, 9);
  const PackFile file{"ini\\big.bin", src};
  struct Case {
    const char* what;
    PackOptions o;
    int opens;  // 0: refused at open (the package, or its entry's block table, does not hold)
  } cases[] = {
      {"corrupt data", {.damage = PackDamage::CorruptData}, 1},
      {"long block length", {.damage = PackDamage::LongBlockLength}, 0},
      {"entry size too big", {.damage = PackDamage::BigEntrySize}, 0},
      {"stream too short", {.damage = PackDamage::ShortStream}, 1},
      {"truncated in the blocks", {.truncateTo = 70000}, 0},
      {"truncated in the table", {.truncateTo = 8 + 12 + 6}, 0},
      {"truncated in the directory", {.truncateTo = 14}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the package of the previous case, so that each open is judged on the new file alone.
    gc_PackSet.Reset();
    MainPackage({file}, c.o);
    TDataFile f;
    const int opened = f.Open("big.bin");
    EXPECT_EQ(opened, c.opens);
    if (!opened) {
      EXPECT_EQ(f.GetSize(), -1);  // nothing stays open
      continue;
    }
    std::string buf(src.size(), 'x');
    const uint32_t got = f.Read(buf.data(), static_cast<uint32_t>(buf.size()));
    // Read may return fewer bytes than asked, but must not report the full 197608 for a damaged
    // entry.
    EXPECT_FALSE(got == src.size() && buf != src) << c.what;
    EXPECT_NE(got, src.size()) << c.what;
    if (got == 0) {
      EXPECT_EQ(buf, std::string(src.size(), '\0')) << c.what;
    }
    for (int32_t at : {0, 70000, 140000}) {  // seeks and small reads survive too
      f.Seek(at, 0);
      char small[100];
      f.Read(small, sizeof(small));
    }
  }
}

TEST_F(DataFileTest, KeepsReadingFromThePackageItWasOpenedOn) {
  const std::string extra = Compressible(3 * kB, 11);
  Write("Data/Extra.dat", writers::BuildPack({{"ini\\extra.bin", extra}}));
  // The second package is named and counted before MainPackage runs Init over the set.
  gc_PackSet.SetPackageName(1, "Extra.dat");
  gc_PackSet.SetPackageCount(2);
  MainPackage({{"ini\\main.bin", Compressible(100, 12)}});
  TDataFile f;
  ASSERT_EQ(f.Open("extra.bin"), 1);  // slot 0 now holds Extra.dat
  std::string part(1000, 0);
  ASSERT_EQ(f.Read(part.data(), 1000), 1000u);
  TDataFile g;
  ASSERT_EQ(g.Open("main.bin"), 1);  // slot 0 holds Main.dat again
  // The remaining 195608 bytes reach into the second and third blocks, so f has to fetch from
  // Extra.dat after g has moved the shared slot to Main.dat.
  std::string rest(extra.size() - 1000, 0);
  ASSERT_EQ(f.Read(rest.data(), static_cast<uint32_t>(rest.size())), rest.size());
  EXPECT_EQ(part + rest, extra);
}
