/*
 * Builds single MPEG audio frames bit by bit from given field values. Mp3Layer3Frame packs the
 * main data of the granules first, because the side information must state their lengths and pair
 * counts, then joins header, side information and main data and pads to the length that the header
 * fields imply. Mp3ScaleFactorBits decides how many scale factors are sent and how wide each is. A
 * value that cannot be coded makes the whole frame come back as "".
 */
#include "tools/writers/mp3_writer.h"

#include <algorithm>
#include <cstdlib>

namespace writers {

namespace {

// kbit/s of Layer III and Layer I by MPEG-1 / MPEG-2 and index.
constexpr int kLayer3Kbps[2][16] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};
// Indexes 0 and 15, free format and forbidden, hold 0 in the rate tables, which makes the frame
// length 0 as well.
constexpr int kLayer2Kbps[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr int kLayer1Kbps[16] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
// The row is the version bit, so MPEG-2 comes first.
constexpr int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

// Huffman codes of the small big-value tables (ISO/IEC 11172-3 Table 3-B.7), pair (x, y) at
// x * size + y, and count1 table A by the quadruple v w x y read as a 4-bit number.
const char* const kTable1[] = {"1", "001", "01", "000"};
const char* const kTable2[] = {"1", "010", "000001", "011", "001", "00001", "00011", "00010", "000000"};
const char* const kTable3[] = {"11", "10", "000001", "001", "01", "00001", "00011", "00010", "000000"};
const char* const kTable5[] = {"1",      "010",     "000110",  "0000101", "011",    "001",
                               "000100", "0000100", "000111",  "000101",  "0000111", "00000001",
                               "0000110", "000001", "0000001", "00000000"};
const char* const kTable6[] = {"111",   "011",   "00101", "0000001", "110",    "10",    "0011",  "00010",
                               "0101",  "0100",  "00100", "000001",  "000011", "00011", "000010", "0000000"};
// The quadruple 0 1 0 1 reads as 5 and takes "000101"; sign bits follow separately.
const char* const kCount1A[] = {"1",     "0101",   "0100",  "00101",  "0110",   "000101", "00100",  "000100",
                                "0111",  "00011",  "00110", "000000", "00111",  "000010", "000011", "000001"};

// A null codes with size 1 means that zeros are the sole values and cost no bits; size 0 marks a
// table that cannot be written.
struct PairTable {
  const char* const* codes;
  int size;  // values 0 .. size - 1
};

PairTable TableOf(int t) {
  switch (t) {
    case 0: return {nullptr, 1};
    case 1: return {kTable1, 2};
    case 2: return {kTable2, 3};
    case 3: return {kTable3, 3};
    case 5: return {kTable5, 4};
    case 6: return {kTable6, 4};
    default: return {nullptr, 0};
  }
}

// Start lines of the long scale-factor bands (and 576), by MPEG-1 / MPEG-2 and rate index.
constexpr int kLongBands[2][3][23] = {
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
     {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576}},
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
     {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
     {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576}},
};

// MPEG-1 scalefac_compress -> slen1, slen2.
constexpr int kSlen1[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {1, 1}, {1, 2}, {1, 3},
                               {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 2}, {4, 3}};

// MPEG-2 scale factors per partition, [row][long, short, mixed][partition].
constexpr int kPartitions[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},     {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},   {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

}  // namespace

// The result has one entry per factor, also for those of 0 bits, so its indexes match those of
// scalefactors. An MPEG-1 long block with scalefacCompress 8 has lengths 2 and 1: 11 places of 2
// bits and 10 of 1, 32 bits in all.
std::vector<int> Mp3ScaleFactorBits(const Mp3FrameSpec& f, int gr, int ch) {
  const Mp3GranuleSpec& g = f.gr[gr][ch];
  std::vector<int> places;
  auto add = [&](int count, int bits) { places.insert(places.end(), static_cast<size_t>(count), bits); };
  if (f.header.version == 1) {
    const int s1 = kSlen1[g.scalefacCompress & 15][0], s2 = kSlen1[g.scalefacCompress & 15][1];
    if (g.blockType == 2 && g.mixed) {
      add(17, s1), add(18, s2);
    } else if (g.blockType == 2) {
      add(18, s1), add(18, s2);
    } else {
      static const int kGroup[4] = {6, 5, 5, 5};
      // Granule 1 leaves out a group whose scfsi flag is set, as the decoder reuses granule 0's
      // factors. The scalefactors given for granule 1 must then leave them out too, since places
      // are matched by position.
      for (int grp = 0; grp < 4; ++grp)
        if (gr == 0 || !f.scfsi[ch][grp]) add(kGroup[grp], grp < 2 ? s1 : s2);
    }
    return places;
  }
  // At MPEG-2 the right channel of an intensity-stereo frame splits scalefac_compress by other
  // ranges, with the lowest bit kept apart from the lengths.
  const bool intensityRight = ch == 1 && f.header.mode == 1 && (f.header.modeExtension & 1);
  int slen[4] = {0, 0, 0, 0}, row;
  const int sc = g.scalefacCompress & 511;
  if (!intensityRight) {
    // The lengths are packed as mixed-radix digits: 100 gives 6 / 5 = 1, 6 % 5 = 1, 4 >> 2 = 1 and
    // 0, so a long block has 6, 5 and 5 factors of 1 bit and 5 of none.
    if (sc < 400) row = 0, slen[0] = (sc >> 4) / 5, slen[1] = (sc >> 4) % 5, slen[2] = (sc & 15) >> 2, slen[3] = sc & 3;
    else if (sc < 500) row = 1, slen[0] = ((sc - 400) >> 2) / 5, slen[1] = ((sc - 400) >> 2) % 5, slen[2] = (sc - 400) & 3;
    else row = 2, slen[0] = (sc - 500) / 3, slen[1] = (sc - 500) % 3;
  } else {
    const int v = sc >> 1;
    if (v < 180) row = 3, slen[0] = v / 36, slen[1] = v % 36 / 6, slen[2] = v % 6;
    else if (v < 244) row = 4, slen[0] = (v - 180) / 16, slen[1] = (v - 180) % 16 / 4, slen[2] = (v - 180) % 4;
    else row = 5, slen[0] = (v - 244) / 3, slen[1] = (v - 244) % 3;
  }
  const int kind = g.blockType == 2 ? (g.mixed ? 2 : 1) : 0;
  for (int p = 0; p < 4; ++p) add(kPartitions[row][kind][p], slen[p]);
  return places;
}

namespace {

// Part 2 and 3 of one granule and channel; false when a value does not fit.
bool WriteGranuleData(const Mp3FrameSpec& f, int gr, int ch, Mp3BitWriter& w, int* bigValuesOut) {
  const Mp3GranuleSpec& g = f.gr[gr][ch];
  const std::vector<int> places = Mp3ScaleFactorBits(f, gr, ch);
  for (size_t i = 0; i < places.size(); ++i) {
    const int v = i < g.scalefactors.size() ? g.scalefactors[i] : 0;
    // A place of 0 bits accepts just the value 0, because 1 << 0 is 1. Factors beyond the last
    // place are ignored.
    if (v < 0 || v >= (1 << places[i])) return false;
    if (places[i]) w.Put(static_cast<uint32_t>(v), places[i]);
  }

  int last = -1, lastBig = -1;
  for (int i = 0; i < 576; ++i) {
    if (g.values[i]) last = i;
    if (std::abs(g.values[i]) > 1) lastBig = i;
  }
  int bigValues = g.bigValues;
  if (bigValues < 0) {
    // Rounds up to whole pairs: a last big value at index 4 needs 3 pairs, and none at all (-1)
    // gives 0.
    bigValues = (lastBig + 2) / 2;
    if (last >= 0 && 2 * bigValues + (last + 4 - 2 * bigValues) / 4 * 4 > 576) bigValues = (last + 2) / 2;
  }
  if (bigValues > 288) return false;
  const int bigEnd = 2 * bigValues;
  for (int i = bigEnd; i < 576; ++i)
    if (std::abs(g.values[i]) > 1) return false;
  // Whole quadruples up to the last nonzero value: pairs ending at 6 and a last value at 8 give
  // 10. Zeros after that are not written.
  const int count1End = last < bigEnd ? bigEnd : bigEnd + (last + 4 - bigEnd) / 4 * 4;
  if (count1End > 576) return false;
  *bigValuesOut = bigValues;

  const int version = f.header.version & 1, rate = std::clamp(f.header.sampleIndex, 0, 2);
  int region1, region2;
  // With window switching the side information carries no region counts, so the first border is
  // fixed and the second region takes all the rest.
  if (g.blockType != 0) {
    region1 = (version == 1 || g.blockType == 2) ? 36 : 54;
    region2 = 576;
  } else {
    region1 = kLongBands[version][rate][std::min(g.region0Count + 1, 22)];
    region2 = kLongBands[version][rate][std::min(g.region0Count + g.region1Count + 2, 22)];
  }
  for (int i = 0; i < bigEnd; i += 2) {
    const int region = i < region1 ? 0 : i < region2 ? 1 : 2;
    const PairTable t = TableOf(g.tables[region]);
    const int x = g.values[i], y = g.values[i + 1];
    // Refuses a magnitude outside the region's table: table 1 holds 0 and 1, table 5 up to 3.
    if (t.size == 0 || std::abs(x) >= t.size || std::abs(y) >= t.size) return false;
    if (!t.codes) continue;  // table 0: zeros without bits
    // The code gives magnitudes only, so a sign bit follows for each nonzero value, x before y. In
    // table 2 the pair (1, 0) is entry 3, "011", and then one sign bit.
    w.PutCode(t.codes[std::abs(x) * t.size + std::abs(y)]);
    if (x) w.Put(x < 0 ? 1 : 0, 1);
    if (y) w.Put(y < 0 ? 1 : 0, 1);
  }
  for (int i = bigEnd; i < count1End; i += 4) {
    int q = 0;
    for (int k = 0; k < 4; ++k) q = (q << 1) | (g.values[i + k] ? 1 : 0);
    // Table B is the quadruple inverted in four bits: all zeros become 1111.
    if (g.count1Table & 1) w.Put(static_cast<uint32_t>(15 - q), 4);
    else w.PutCode(kCount1A[q]);
    for (int k = 0; k < 4; ++k)
      if (g.values[i + k]) w.Put(g.values[i + k] < 0 ? 1 : 0, 1);
  }
  return true;
}

}  // namespace

std::string Mp3Header(const Mp3FrameFields& f) {
  // The protection bit is inverted, set when there is no CRC. Masks keep an oversized value from
  // spilling into its neighbours. The default fields give FF FB 90 00.
  const uint32_t w = ((f.sync & 0xFFF) << 20) | (static_cast<uint32_t>(f.version & 1) << 19) |
                     (static_cast<uint32_t>(f.layerBits & 3) << 17) | (f.crc ? 0u : 1u << 16) |
                     (static_cast<uint32_t>(f.bitRateIndex & 15) << 12) | (static_cast<uint32_t>(f.sampleIndex & 3) << 10) |
                     (static_cast<uint32_t>(f.padding & 1) << 9) | (static_cast<uint32_t>(f.mode & 3) << 6) |
                     (static_cast<uint32_t>(f.modeExtension & 3) << 4);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
  return out;
}

int Mp3WriterBitRate(const Mp3FrameFields& f) {
  const int i = f.bitRateIndex & 15;
  if (f.layerBits == 3) return f.version == 1 ? kLayer1Kbps[i] : 0;
  if (f.layerBits == 2 && f.version == 1) return kLayer2Kbps[i];
  return kLayer3Kbps[f.version & 1][i];
}

int Mp3WriterSampleRate(const Mp3FrameFields& f) {
  if (f.sampleIndex < 0 || f.sampleIndex > 2) return 0;
  return kRates[f.version & 1][f.sampleIndex];
}

int Mp3FrameLength(const Mp3FrameFields& f) {
  const int kbps = Mp3WriterBitRate(f), rate = Mp3WriterSampleRate(f);
  if (!kbps || !rate) return 0;
  if (f.layerBits == 3) return (12000 * kbps / rate + f.padding) * 4;
  // Division drops the fraction: 144000 x 128 / 44100 gives 417, or 418 with padding.
  return (f.version == 1 ? 144000 : 72000) * kbps / rate + f.padding;
}

std::string Mp3SilentFrame(const Mp3FrameFields& f) {
  std::string out = Mp3Header(f);
  const int length = Mp3FrameLength(f);
  // Without a valid length the result is the bare 4 header bytes.
  if (length > 4) out.append(static_cast<size_t>(length - 4), '\0');
  return out;
}

// All granules and channels share one main bit stream with no byte alignment between them, so the
// order of the loops must be the same for main data and side information.
std::string Mp3Layer3Frame(const Mp3FrameSpec& f) {
  const bool v1 = f.header.version == 1;
  const int channels = f.header.mode == 3 ? 1 : 2;
  const int granules = v1 ? 2 : 1;
  Mp3BitWriter main;
  int part23[2][2] = {}, bigValues[2][2] = {};
  for (int gr = 0; gr < granules; ++gr) {
    for (int ch = 0; ch < channels; ++ch) {
      const int start = main.bitCount();
      if (!WriteGranuleData(f, gr, ch, main, &bigValues[gr][ch])) return "";
      const int length = f.gr[gr][ch].part23Length;
      // The true length is the growth of the shared stream, scale factors included. An override
      // changes only the stated number; the real bits have been written already.
      part23[gr][ch] = length >= 0 ? length : main.bitCount() - start;
    }
  }

  Mp3BitWriter side;
  side.Put(0, v1 ? 9 : 8);                                               // main_data_begin
  // The private bits fill the side information to whole bytes: 32 for two channels and 17 for one
  // at MPEG-1, 17 and 9 at MPEG-2.
  side.Put(0, v1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));  // private bits
  if (v1)
    for (int ch = 0; ch < channels; ++ch)
      for (int grp = 0; grp < 4; ++grp) side.Put(f.scfsi[ch][grp] ? 1 : 0, 1);
  for (int gr = 0; gr < granules; ++gr) {
    for (int ch = 0; ch < channels; ++ch) {
      const Mp3GranuleSpec& g = f.gr[gr][ch];
      side.Put(static_cast<uint32_t>(part23[gr][ch]) & 0xFFF, 12);
      side.Put(static_cast<uint32_t>(g.bigValuesField >= 0 ? g.bigValuesField : bigValues[gr][ch]) & 511, 9);
      side.Put(static_cast<uint32_t>(g.globalGain) & 0xFF, 8);
      // Unmasked, because Put writes just the lowest bits asked for.
      side.Put(static_cast<uint32_t>(g.scalefacCompress), v1 ? 4 : 9);
      side.Put(g.blockType != 0 ? 1 : 0, 1);
      // Both branches write 22 bits, which keeps the side information at one size whatever the
      // block type.
      if (g.blockType != 0) {
        side.Put(static_cast<uint32_t>(g.blockType) & 3, 2);
        side.Put(g.mixed ? 1 : 0, 1);
        for (int r = 0; r < 2; ++r) side.Put(static_cast<uint32_t>(g.tables[r]) & 31, 5);
        for (int s : g.subblockGain) side.Put(static_cast<uint32_t>(s) & 7, 3);
      } else {
        for (int t : g.tables) side.Put(static_cast<uint32_t>(t) & 31, 5);
        side.Put(static_cast<uint32_t>(g.region0Count) & 15, 4);
        side.Put(static_cast<uint32_t>(g.region1Count) & 7, 3);
      }
      if (v1) side.Put(g.preflag ? 1 : 0, 1);
      side.Put(g.scalefacScale ? 1 : 0, 1);
      side.Put(static_cast<uint32_t>(g.count1Table) & 1, 1);
    }
  }

  const int length = Mp3FrameLength(f.header);
  std::string out = Mp3Header(f.header);
  // The CRC word stands between header and side information and is written as zero.
  if (f.header.crc) out.append(2, '\0');
  out += side.bytes();
  out += main.bytes();
  // Main data cannot run on into another frame here. The default 417-byte stereo frame has 417 - 4
  // - 32 = 381 bytes for it.
  if (length <= 0 || static_cast<int>(out.size()) > length) return "";
  out.append(static_cast<size_t>(length) - out.size(), '\0');
  return out;
}

// Any character other than '1' counts as a 0 bit.
void Mp3BitWriter::PutCode(const char* bits) {
  for (; *bits; ++bits) Put(*bits == '1' ? 1 : 0, 1);
}

void Mp3BitWriter::Put(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    // A new zero byte is added whenever the bit count reaches a multiple of 8, so unused low bits
    // of the last byte stay 0. Put(5, 3) on an empty writer gives the byte 0xA0.
    if (m_bits % 8 == 0) m_bytes.push_back('\0');
    if ((value >> i) & 1) m_bytes.back() = static_cast<char>(m_bytes.back() | (0x80 >> (m_bits % 8)));
    ++m_bits;
  }
}

}  // namespace writers
