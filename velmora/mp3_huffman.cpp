#include "velmora/mp3_huffman.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "velmora/mp3_tables.h"

namespace {

// Lookup tables built from the code lists once at library start-up. A table is read by peeking
// rootBits bits; an entry is either a leaf (code length in bits 8..12, x << 4 | y in bits 0..7)
// or, with bit 31 set, a second-level table (its bit count in bits 24..28, offset in 0..23)
// indexed by the bits after the root's.
constexpr uint32_t kSub = 0x80000000u;
constexpr int kMaxRootBits = 9;

struct HuffLookup {
  std::vector<uint32_t> entries;
  uint32_t root[34] = {};
  int rootBits[34] = {};

  HuffLookup() {
    for (int t = 0; t < 34; ++t) Build(t);
  }

  void Build(int t) {
    const mp3tab::HuffTableInfo& info = mp3tab::kHuffTables[t];
    if (info.count == 0) return;
    const mp3tab::HuffCode* codes = mp3tab::kHuffCodes + info.first;
    int maxLen = 0;
    for (int i = 0; i < info.count; ++i) maxLen = std::max<int>(maxLen, codes[i].len);
    const int rb = std::min(maxLen, kMaxRootBits);
    rootBits[t] = rb;
    root[t] = static_cast<uint32_t>(entries.size());
    // Unused entries (there are none in complete tables) read as a 1-bit zero pair.
    entries.resize(entries.size() + (size_t{1} << rb), 1u << 8);
    // Second-level tables: one per root prefix of the longer codes, as wide as its longest code.
    std::vector<int> subBits(size_t{1} << rb, 0);
    for (int i = 0; i < info.count; ++i) {
      const int len = codes[i].len;
      if (len > rb) {
        uint32_t prefix = codes[i].code >> (len - rb);
        subBits[prefix] = std::max(subBits[prefix], len - rb);
      }
    }
    for (uint32_t prefix = 0; prefix < subBits.size(); ++prefix) {
      if (!subBits[prefix]) continue;
      const uint32_t offset = static_cast<uint32_t>(entries.size());
      entries.resize(entries.size() + (size_t{1} << subBits[prefix]), 1u << 8);
      entries[root[t] + prefix] = kSub | (static_cast<uint32_t>(subBits[prefix]) << 24) | offset;
    }
    for (int i = 0; i < info.count; ++i) {
      const mp3tab::HuffCode& c = codes[i];
      const uint32_t value = (uint32_t{c.x} << 4) | c.y;
      if (c.len <= rb) {
        const uint32_t first = c.code << (rb - c.len);
        for (uint32_t k = 0; k < (1u << (rb - c.len)); ++k) entries[root[t] + first + k] = (uint32_t{c.len} << 8) | value;
      } else {
        const int rest = c.len - rb;
        const uint32_t prefix = c.code >> rest;
        const uint32_t sub = entries[root[t] + prefix];
        const int sb = static_cast<int>((sub >> 24) & 31);
        const uint32_t offset = sub & 0xFFFFFF;
        const uint32_t low = c.code & ((1u << rest) - 1);
        const uint32_t first = low << (sb - rest);
        for (uint32_t k = 0; k < (1u << (sb - rest)); ++k) entries[offset + first + k] = (static_cast<uint32_t>(rest) << 8) | value;
      }
    }
  }
};

const HuffLookup g_huff;

struct Pow43 {
  float v[kMp3MaxValue + 1];
  Pow43() {
    for (int i = 0; i <= kMp3MaxValue; ++i) v[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
  }
};
const Pow43 g_pow43;

// sign x |v|^(4/3) (or the plain value for T = int), the sign bit given as 0 or 1.
template <class T>
inline T Value(int magnitude, uint32_t negative) {
  if constexpr (std::is_same_v<T, float>) {
    // The sign is set by a bit operation: a branch on it would be guessed wrong half the time.
    uint32_t bits;
    std::memcpy(&bits, &g_pow43.v[magnitude], 4);
    bits ^= negative << 31;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  } else {
    return negative ? -magnitude : magnitude;
  }
}

// A 64-bit window over the reservoir. Refill keeps at least 56 bits ready, enough for a whole
// pair: a code of up to 19 bits and two values of 13 linbits and a sign each.
class Reader {
 public:
  explicit Reader(const TMp3BitReserve& r) : m_buf(r.Data()), m_bitPos(r.TotalBits()) {
    m_byte = static_cast<uint32_t>(m_bitPos >> 3);
    Refill();
    const int skip = m_bitPos & 7;
    m_cache <<= skip;
    m_count -= skip;
  }

  void Refill() {
    const uint8_t* p = m_buf + (m_byte & (TMp3BitReserve::kSize - 1));
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    m_cache |= w >> m_count;
    const int bytes = (63 - m_count) >> 3;
    m_byte += static_cast<uint32_t>(bytes);
    m_count += bytes * 8;
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(m_cache >> (64 - n)); }
  void Drop(int n) {
    m_cache <<= n;
    m_count -= n;
    m_bitPos += n;
  }
  uint32_t Get(int n) {
    uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  int Position() const { return m_bitPos; }
  // The sign bit of a value that has one (present = 1), else 0 without reading.
  uint32_t Sign(uint32_t present) {
    const uint32_t bit = static_cast<uint32_t>(m_cache >> 63) & present;
    Drop(static_cast<int>(present));
    return bit;
  }

  // One code of table t: x << 4 | y (count1 tables: the quadruple in x).
  uint32_t Code(int t) {
    uint32_t e = g_huff.entries[g_huff.root[t] + Peek(g_huff.rootBits[t])];
    if (e & kSub) {
      Drop(g_huff.rootBits[t]);
      e = g_huff.entries[(e & 0xFFFFFF) + Peek(static_cast<int>((e >> 24) & 31))];
    }
    Drop(static_cast<int>((e >> 8) & 31));
    return e & 0xFF;
  }

  // One pair with its linbits and signs; T = float stores sign x |v|^(4/3).
  template <class T>
  void Pair(int t, int linbits, T* out) {
    Refill();
    const uint32_t v = Code(t);
    int x = static_cast<int>(v >> 4), y = static_cast<int>(v & 15);
    if (linbits && x == 15) x += static_cast<int>(Get(linbits));
    out[0] = Value<T>(x, Sign(x != 0));
    if (linbits && y == 15) y += static_cast<int>(Get(linbits));
    out[1] = Value<T>(y, Sign(y != 0));
  }

 private:
  const uint8_t* m_buf;
  int m_bitPos;
  uint32_t m_byte = 0;
  uint64_t m_cache = 0;
  int m_count = 0;
};

bool HasCodes(int t) { return t >= 0 && t < 34 && mp3tab::kHuffTables[t].count != 0; }

}  // namespace

int Mp3HuffmanDecode(TMp3BitReserve& reserve, const Mp3HuffGranule& g, float* out) {
  Reader rd(reserve);
  int i = 0;
  for (int r = 0; r < 3; ++r) {
    const int end = std::min(g.regionEnd[r], 576) & ~1;
    if (i >= end) continue;
    const int t = g.tables[r];
    if (!HasCodes(t)) {
      // Table 0 (and the undefined 4 and 14) codes zeros without reading a bit.
      std::fill(out + i, out + end, 0.0f);
      i = end;
      continue;
    }
    const int linbits = mp3tab::kHuffTables[t].linbits;
    for (; i < end; i += 2) {
      // A damaged granule may claim more pairs than its length holds: they end at that length,
      // and a pair that would run past it is dropped.
      if (rd.Position() >= g.endBit) break;
      rd.Pair(t, linbits, out + i);
      if (rd.Position() > g.endBit) break;
    }
    if (i < end) break;
  }

  const int t1 = 32 + (g.count1Table & 1);
  while (i + 4 <= 576 && rd.Position() < g.endBit) {
    rd.Refill();
    const uint32_t q = rd.Code(t1) >> 4;
    float v[4];
    for (int k = 0; k < 4; ++k) {
      const uint32_t one = (q >> (3 - k)) & 1;
      v[k] = Value<float>(static_cast<int>(one), rd.Sign(one));
    }
    if (rd.Position() > g.endBit) break;  // ran past the granule: dropped
    out[i] = v[0];
    out[i + 1] = v[1];
    out[i + 2] = v[2];
    out[i + 3] = v[3];
    i += 4;
  }
  std::fill(out + i, out + 576, 0.0f);
  reserve.SetTotalBits(g.endBit);
  return i;
}

int Mp3HuffmanDecodePair(int table, uint64_t bits, int* x, int* y) {
  *x = *y = 0;
  if (!HasCodes(table) || table >= 32) return 0;
  TMp3BitReserve r;
  uint8_t bytes[16] = {};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  r.PutBytes(bytes, 16);
  Reader rd(r);
  int v[2];
  rd.Pair(table, mp3tab::kHuffTables[table].linbits, v);
  *x = v[0];
  *y = v[1];
  return rd.Position();
}
