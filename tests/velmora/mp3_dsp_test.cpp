// The decoder's arithmetic against the standard's direct formulas: polyphase synthesis, its
// 32-point transform, the IMDCTs with their windows, the Huffman tables, and the PCM writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/cpu.h"
#include "tools/writers/mp3_writer.h"
#include "velmora/mp3_huffman.h"
#include "velmora/mp3_hybrid.h"
#include "velmora/mp3_synth.h"
#include "velmora/mp3_tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Random(size_t n, unsigned seed, float scale = 1.0f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-scale, scale);
  std::vector<float> v(n);
  for (float& x : v) x = d(rng);
  return v;
}

// The synthesis as the standard writes it: a 1024-value FIFO V, matrixing, U, window D.
class DirectSynth {
 public:
  void Step(const float* s, double* out) {
    for (int i = 1023; i >= 64; --i) m_v[i] = m_v[i - 64];
    for (int i = 0; i < 64; ++i) {
      double sum = 0;
      for (int k = 0; k < 32; ++k) sum += std::cos((16 + i) * (2 * k + 1) * kPi / 64) * s[k];
      m_v[i] = sum;
    }
    double u[512];
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 32; ++j) {
        u[64 * i + j] = m_v[128 * i + j];
        u[64 * i + 32 + j] = m_v[128 * i + 96 + j];
      }
    }
    for (int j = 0; j < 32; ++j) {
      double sum = 0;
      for (int i = 0; i < 16; ++i) sum += u[j + 32 * i] * (mp3tab::kSynthWindow[j + 32 * i] / 65536.0);
      out[j] = sum;
    }
  }

 private:
  double m_v[1024] = {};
};

TEST(Mp3Synthesis, FastFilterMatchesTheDirectFormula) {
  const std::vector<float> in = Random(40 * 32, 1, 0.5f);
  TMp3Synth fast(0, 32768.0f);
  DirectSynth direct;
  double worst = 0;
  for (int t = 0; t < 40; ++t) {
    float pcm[32];
    double ref[32];
    fast.Synthesize(&in[32 * static_cast<size_t>(t)], pcm);
    direct.Step(&in[32 * static_cast<size_t>(t)], ref);
    for (int j = 0; j < 32; ++j) worst = std::max(worst, std::fabs(pcm[j] - ref[j] * 32768.0));
  }
  EXPECT_LT(worst, 0.25);  // in output steps: rounding only, a wrong coefficient costs hundreds

  // A reset filter starts again from silence.
  fast.Reset();
  DirectSynth fresh;
  float pcm[32];
  double ref[32];
  fast.Synthesize(&in[0], pcm);
  fresh.Step(&in[0], ref);
  for (int j = 0; j < 32; ++j) EXPECT_NEAR(pcm[j], ref[j] * 32768.0, 0.25);
}

// Runs of slots (four or, with AVX2 and FMA, eight transforms at once) against one slot at a
// time, with every instruction set the synthesis is built for.
TEST(Mp3Synthesis, RunOfSlotsMatchesOneSlotAtATime) {
  const std::vector<float> in = Random(3 * 18 * 32, 2, 0.8f);
  for (auto level : {plat::cpu::Level::Base, plat::cpu::Level::Avx2}) {
    plat::cpu::LimitForTest(level);
    TMp3Synth batch(0, 32768.0f), single(0, 32768.0f);
    std::vector<int16_t> pcm(in.size());
    for (int g = 0; g < 3; ++g) batch.Run(&in[576 * static_cast<size_t>(g)], 18, &pcm[576 * static_cast<size_t>(g)]);
    for (size_t t = 0; t < in.size() / 32; ++t) {
      float v[32];
      single.Synthesize(&in[32 * t], v);
      for (int j = 0; j < 32; ++j)
        ASSERT_NEAR(pcm[32 * t + static_cast<size_t>(j)], Mp3ToPcm(v[j]), 1) << t << " level " << int(level);
    }
  }
  plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
}

TEST(Mp3Synthesis, TransformMatchesItsDefinition) {
  const std::vector<float> in = Random(32, 3);
  float out[32];
  Mp3Dct32(in.data(), out);
  for (int i = 0; i < 32; ++i) {
    double sum = 0;
    for (int k = 0; k < 32; ++k) sum += in[static_cast<size_t>(k)] * std::cos(i * (2 * k + 1) * kPi / 64);
    EXPECT_NEAR(out[i], sum, 1e-4) << i;
  }
}

// The IMDCT windows by the standard's formulas.
double Window(int blockType, int i) {
  auto longWin = [](int n) { return std::sin(kPi / 36 * (n + 0.5)); };
  auto shortWin = [](int n) { return std::sin(kPi / 12 * (n + 0.5)); };
  switch (blockType) {
    case 1: return i < 18 ? longWin(i) : i < 24 ? 1.0 : i < 30 ? shortWin(i - 18) : 0.0;
    case 3: return i < 6 ? 0.0 : i < 12 ? shortWin(i - 6) : i < 18 ? 1.0 : longWin(i);
    default: return longWin(i);
  }
}

void DirectImdct36(const float* X, int blockType, const double* prevIn, double* out, double* prevOut) {
  double z[36];
  for (int i = 0; i < 36; ++i) {
    double sum = 0;
    for (int k = 0; k < 18; ++k) sum += X[k] * std::cos(kPi / 72 * (2 * i + 1 + 18) * (2 * k + 1));
    z[i] = sum * Window(blockType, i);
  }
  for (int i = 0; i < 18; ++i) {
    out[i] = z[i] + prevIn[i];
    prevOut[i] = z[i + 18];
  }
}

TEST(Mp3Hybrid, LongImdctMatchesTheDirectFormula) {
  for (int bt : {0, 1, 3}) {
    SCOPED_TRACE(bt);
    const std::vector<float> x = Random(18, 10 + static_cast<unsigned>(bt));
    const std::vector<float> p = Random(18, 20 + static_cast<unsigned>(bt));
    // Strided as the decoder lays them out: one subband column of a 32-wide table.
    float out[18 * 32] = {}, prev[18 * 32] = {};
    double prevIn[18], ref[18], refPrev[18];
    for (int t = 0; t < 18; ++t) prev[32 * t] = p[static_cast<size_t>(t)], prevIn[t] = p[static_cast<size_t>(t)];
    Mp3Imdct36(x.data(), out, 32, prev, bt);
    DirectImdct36(x.data(), bt, prevIn, ref, refPrev);
    for (int t = 0; t < 18; ++t) {
      EXPECT_NEAR(out[32 * t], ref[t], 1e-4) << t;
      EXPECT_NEAR(prev[32 * t], refPrev[t], 1e-4) << t;
    }
  }
}

TEST(Mp3Hybrid, FourSubbandsAtOnceMatchOneAtATime) {
  const std::vector<float> lines = Random(72, 30);
  const std::vector<float> p = Random(18 * 32, 31);
  std::vector<float> out4(18 * 32, 0.0f), prev4 = p, out1(18 * 32, 0.0f), prev1 = p;
  Mp3Imdct36x4(lines.data(), out4.data(), prev4.data(), 1);
  for (int sb = 0; sb < 4; ++sb)
    Mp3Imdct36(&lines[18 * static_cast<size_t>(sb)], &out1[static_cast<size_t>(sb)], 32,
               &prev1[static_cast<size_t>(sb)], 1);
  for (size_t i = 0; i < out4.size(); ++i) {
    ASSERT_NEAR(out4[i], out1[i], 1e-5) << i;
    ASSERT_NEAR(prev4[i], prev1[i], 1e-5) << i;
  }
}

TEST(Mp3Hybrid, ShortImdctMatchesTheDirectFormula) {
  const std::vector<float> in = Random(18, 40);  // line 3k + w: frequency k of window w
  const std::vector<float> p = Random(18, 41);
  double z[36] = {};
  for (int w = 0; w < 3; ++w) {
    for (int i = 0; i < 12; ++i) {
      double sum = 0;
      for (int k = 0; k < 6; ++k)
        sum += in[static_cast<size_t>(3 * k + w)] * std::cos(kPi / 24 * (2 * i + 1 + 6) * (2 * k + 1));
      z[6 + 6 * w + i] += sum * std::sin(kPi / 12 * (i + 0.5));
    }
  }
  float out[18], prev[18];
  std::memcpy(prev, p.data(), sizeof(prev));
  Mp3Imdct12(in.data(), out, 1, prev);
  for (int t = 0; t < 18; ++t) {
    EXPECT_NEAR(out[t], z[t] + p[static_cast<size_t>(t)], 1e-4) << t;
    EXPECT_NEAR(prev[t], z[t + 18], 1e-4) << t;
  }
}

TEST(Mp3Hybrid, AliasReductionButterflies) {
  std::vector<float> x = Random(576, 50);
  const std::vector<float> before = x;
  Mp3AliasReduce(x.data(), 3);
  for (int sb = 1; sb < 3; ++sb) {
    for (int i = 0; i < 8; ++i) {
      const double c = mp3tab::kAliasCi[i], cs = 1 / std::sqrt(1 + c * c), ca = c / std::sqrt(1 + c * c);
      const size_t a = static_cast<size_t>(18 * sb - 1 - i), b = static_cast<size_t>(18 * sb + i);
      EXPECT_NEAR(x[a], before[a] * cs - before[b] * ca, 1e-6);
      EXPECT_NEAR(x[b], before[b] * cs + before[a] * ca, 1e-6);
    }
  }
  // Lines away from the boundaries and above the last subband stay as they were.
  EXPECT_EQ(x[8], before[8]);
  EXPECT_EQ(x[18 * 3 + 2], before[18 * 3 + 2]);
}

// Every code of every pair table, followed by its linbits and sign bits, decodes to its values.
TEST(Mp3Huffman, EveryPairCodeDecodes) {
  int checked = 0;
  for (int t = 1; t < 32; ++t) {
    const mp3tab::HuffTableInfo& info = mp3tab::kHuffTables[t];
    for (int i = 0; i < info.count; ++i) {
      const mp3tab::HuffCode& c = mp3tab::kHuffCodes[info.first + i];
      uint64_t bits = 0;
      int n = 0;
      auto put = [&](uint32_t v, int len) {
        bits |= static_cast<uint64_t>(v) << (64 - n - len);
        n += len;
      };
      put(c.code, c.len);
      int x = c.x, y = c.y;
      const uint32_t lin = info.linbits ? (static_cast<uint32_t>(i) * 2654435761u) & ((1u << info.linbits) - 1) : 0;
      if (info.linbits && x == 15) put(lin, info.linbits), x += static_cast<int>(lin);
      if (x) put(i & 1, 1), x = (i & 1) ? -x : x;
      if (info.linbits && y == 15) put(lin, info.linbits), y += static_cast<int>(lin);
      if (y) put((i >> 1) & 1, 1), y = ((i >> 1) & 1) ? -y : y;
      int gx, gy;
      ASSERT_EQ(Mp3HuffmanDecodePair(t, bits, &gx, &gy), n) << t << " " << i;
      ASSERT_EQ(gx, x) << t << " " << i;
      ASSERT_EQ(gy, y) << t << " " << i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

void Fill(TMp3BitReserve& r, const std::vector<uint8_t>& bytes) {
  r.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(Mp3Huffman, EveryQuadrupleCodeDecodes) {
  for (int table : {0, 1}) {
    const mp3tab::HuffTableInfo& info = mp3tab::kHuffTables[32 + table];
    for (int i = 0; i < info.count; ++i) {
      const mp3tab::HuffCode& c = mp3tab::kHuffCodes[info.first + i];
      writers::Mp3BitWriter w;
      w.Put(c.code, c.len);
      float expect[4];
      for (int k = 0; k < 4; ++k) {
        const int v = (c.x >> (3 - k)) & 1;
        expect[k] = static_cast<float>(v);
        if (v) {
          w.Put(k & 1, 1);
          if (k & 1) expect[k] = -1.0f;
        }
      }
      TMp3BitReserve r;
      Fill(r, std::vector<uint8_t>(w.bytes().begin(), w.bytes().end()));
      Mp3HuffGranule g = {{0, 0, 0}, {0, 0, 0}, table, w.bitCount()};
      float out[576];
      ASSERT_EQ(Mp3HuffmanDecode(r, g, out), 4) << table << " " << i;
      for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], expect[k]) << table << " " << i;
    }
  }
}

TEST(Mp3Huffman, Count1RegionStopsAt576AndDropsAnOverrun) {
  // Table B code 1111 is the quadruple 0 0 0 0 without sign bits: four bits a quadruple.
  const std::vector<uint8_t> ones(600, 0xFF);
  float out[576];
  {
    TMp3BitReserve r;
    Fill(r, ones);
    Mp3HuffGranule g = {{0, 0, 0}, {0, 0, 0}, 1, 4096 * 8};
    EXPECT_EQ(Mp3HuffmanDecode(r, g, out), 576);
  }
  {
    // Big values (table 0) up to line 574: no quadruple fits any more.
    TMp3BitReserve r;
    Fill(r, ones);
    Mp3HuffGranule g = {{0, 0, 0}, {574, 574, 574}, 1, 4096 * 8};
    EXPECT_EQ(Mp3HuffmanDecode(r, g, out), 574);
    EXPECT_EQ(r.TotalBits(), 4096 * 8);
  }
  {
    // Table A: 000001 is 1 1 1 1, then four sign bits; the granule ends after 5 bits.
    TMp3BitReserve r;
    Fill(r, {0x04, 0x00, 0x00});
    Mp3HuffGranule g = {{0, 0, 0}, {0, 0, 0}, 0, 5};
    EXPECT_EQ(Mp3HuffmanDecode(r, g, out), 0);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(r.TotalBits(), 5);
  }
}

TEST(Mp3Output, SamplesAreClampedAndTruncated) {
  EXPECT_EQ(Mp3ToPcm(40000.0f), 32767);
  EXPECT_EQ(Mp3ToPcm(-40000.0f), -32768);
  EXPECT_EQ(Mp3ToPcm(12.9f), 12);
  EXPECT_EQ(Mp3ToPcm(-12.9f), -12);
  EXPECT_EQ(Mp3ToPcm(32767.9f), 32767);

  // Append writes low byte first at the channel's place, then steps over every channel.
  TMp3Output out(2, 1152);
  std::vector<uint8_t> buf(4608, 0xEE);
  out.SetDestination(buf.data());
  out.SetLimit(0);
  out.Append(1, -2);
  out.Append(0, 0x1234);
  out.Append(1, 0x0102);
  EXPECT_EQ(buf[0], 0x34);
  EXPECT_EQ(buf[1], 0x12);
  EXPECT_EQ(buf[2], 0xFE);
  EXPECT_EQ(buf[3], 0xFF);
  EXPECT_EQ(buf[6], 0x02);
  EXPECT_EQ(buf[7], 0x01);
}

TEST(Mp3Output, WrapsAfterTheLimitAndNeverWritesPastIt) {
  const int frameBytes = 1152 * 2 * 2;
  TMp3Output out(2, 1152);
  EXPECT_EQ(out.FrameBytes(), frameBytes);
  std::vector<uint8_t> buf(2 * frameBytes + 64, 0xEE);
  out.SetDestination(buf.data());
  out.SetLimit(1);
  std::vector<int16_t> l(576), r(576);
  const int16_t* pcm[2] = {l.data(), r.data()};
  auto frame = [&](int16_t v) {
    std::fill(l.begin(), l.end(), v);
    std::fill(r.begin(), r.end(), static_cast<int16_t>(-v));
    out.AppendBlock(pcm, 576);
    out.AppendBlock(pcm, 576);
    out.EndFrame();
  };
  frame(1);
  frame(2);
  frame(3);  // past the limit of two frames: back at the start
  int16_t first, second, right;
  std::memcpy(&first, &buf[0], 2);
  std::memcpy(&right, &buf[2], 2);
  std::memcpy(&second, &buf[static_cast<size_t>(frameBytes)], 2);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(right, -3);
  EXPECT_EQ(second, 2);
  for (size_t i = 2 * frameBytes; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE);

  // Without an end of frame the writer would run past two frames: it stops at their end.
  out.AppendBlock(pcm, 576);
  out.AppendBlock(pcm, 576);
  out.AppendBlock(pcm, 576);
  out.AppendBlock(pcm, 576);
  for (size_t i = 2 * frameBytes; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE);

  // Clear zeroes exactly the frames of the limit.
  out.Clear();
  for (size_t i = 0; i < 2 * frameBytes; ++i) ASSERT_EQ(buf[i], 0) << i;
  for (size_t i = 2 * frameBytes; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE);
}

}  // namespace
