// Layer III streams built by our frame writer with what lame never writes: mixed blocks with
// every block type, intensity stereo at MPEG-1 and MPEG-2 with long and short blocks and the
// illegal positions, MS with intensity. Each is decoded through the exports and compared sample
// by sample with libmpg123's float decode, truncated as the decoder's output is, within 1 LSB.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/velmora/mp3_clips.h"
#include "tools/writers/mp3_writer.h"

using writers::Mp3FrameSpec;
using writers::Mp3GranuleSpec;

namespace {

// libmpg123's decode of a whole stream held in memory, as floats (full scale 1.0).
std::vector<float> Mpg123Decode(const std::string& bytes, int rate, int channels) {
  std::vector<float> out;
  mpg123_init();
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return out;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_format_none(h);
  mpg123_format(h, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(h) == MPG123_OK &&
      mpg123_feed(h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK) {
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
      size_t done = 0;
      const int r = mpg123_read(h, buf.data(), buf.size(), &done);
      const auto* f = reinterpret_cast<const float*>(buf.data());
      out.insert(out.end(), f, f + done / sizeof(float));
      if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
  }
  mpg123_delete(h);
  return out;
}

struct Rng {
  uint32_t s;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// Random quantised values in lines [0, end): up to 3 in the first part, -1..1 after it, and
// scale factors for every place the side information gives.
void FillGranule(Mp3FrameSpec& f, int gr, int ch, Rng& r, int end, int density) {
  Mp3GranuleSpec& g = f.gr[gr][ch];
  std::fill(std::begin(g.values), std::end(g.values), 0);
  const int bigEnd = end * (1 + r.Below(3)) / 4;
  for (int i = 0; i < end; ++i) {
    if (r.Below(100) >= density) continue;
    const int m = i < bigEnd ? 1 + r.Below(3) : 1;
    g.values[i] = r.Below(2) ? -m : m;
  }
  g.scalefactors.clear();
  for (int bits : writers::Mp3ScaleFactorBits(f, gr, ch)) g.scalefactors.push_back(bits ? r.Below(1 << bits) : 0);
}

// One crafted stream: its header, the block types by granule (cycled), the mode extensions by
// frame (cycled) and the right channel's scalefac_compress under intensity stereo.
struct Block {
  int type;
  bool mixed;
};

struct Crafted {
  const char* name;
  int version, sampleIndex, mode;
  std::vector<Block> blocks;
  std::vector<int> modeExtensions;
  int intensityCompress;
  int frames;
};

void PrintTo(const Crafted& c, std::ostream* os) { *os << c.name; }

// Intensity positions of the right channel. At MPEG-2, 2^slen - 1 marks a band that is not
// intensity-coded, where libmpg123 takes 7 as the mark at every slen: the stream it decodes
// holds 7 where ours holds the mark of a wider place, and neither holds a value that only one
// decoder would take as the mark (7 in wider places, the mark of 1- and 2-bit places). Below
// the intensity bands the positions are the right channel's scale factors, so wider places
// hold their mark only where the right channel is empty.
void IntensityPositions(Mp3FrameSpec& ours, Mp3FrameSpec& theirs, int gr, Rng& r) {
  const std::vector<int> bits = writers::Mp3ScaleFactorBits(ours, gr, 1);
  const int* right = ours.gr[gr][1].values;
  const bool empty = std::all_of(right, right + 576, [](int v) { return v == 0; });
  std::vector<int>& a = ours.gr[gr][1].scalefactors;
  std::vector<int>& b = theirs.gr[gr][1].scalefactors;
  a.clear();
  b.clear();
  for (int n : bits) {
    const int mark = (1 << n) - 1;
    int v = r.Below(mark + 1);
    if (ours.header.version == 0 && n != 3 && v > 0 && (v == 7 || (v == mark && (n < 3 || !empty)))) --v;
    a.push_back(v);
    b.push_back(ours.header.version == 0 && n > 3 && v == mark ? 7 : v);
  }
}

struct Streams {
  std::string ours, theirs;
};

Streams BuildStreams(const Crafted& c) {
  Rng r{0x5eed0000u + static_cast<uint32_t>(c.name[0]) * 131u + static_cast<uint32_t>(c.name[3])};
  Streams out;
  const int granules = c.version == 1 ? 2 : 1;
  const int channels = c.mode == 3 ? 1 : 2;
  size_t block = 0;
  for (int frame = 0; frame < c.frames; ++frame) {
    Mp3FrameSpec f;
    f.header.version = c.version;
    f.header.sampleIndex = c.sampleIndex;
    f.header.bitRateIndex = 14;  // 320 kbit/s at MPEG-1, 160 at MPEG-2
    f.header.mode = c.mode;
    if (!c.modeExtensions.empty()) f.header.modeExtension = c.modeExtensions[static_cast<size_t>(frame) % c.modeExtensions.size()];
    const bool intensity = c.mode == 1 && (f.header.modeExtension & 1);
    for (int gr = 0; gr < granules; ++gr, ++block) {
      const Block b = c.blocks[block % c.blocks.size()];
      for (int ch = 0; ch < channels; ++ch) {
        Mp3GranuleSpec& g = f.gr[gr][ch];
        g.blockType = b.type;
        g.mixed = b.mixed;
        g.globalGain = 168 + r.Below(16);
        g.scalefacScale = r.Below(2);
        g.count1Table = r.Below(2);
        for (int& t : g.tables) t = 5 + r.Below(2);
        g.region0Count = r.Below(16);
        g.region1Count = r.Below(8);
        if (b.type == 2)
          for (int& s : g.subblockGain) s = r.Below(3);
        g.scalefacCompress = r.Below(c.version == 1 ? 16 : 512);
        g.preflag = c.version == 1 && b.type != 2 && r.Below(2);
        int end = r.Below(2) ? 576 : 120 + r.Below(457);
        if (intensity && ch == 1) {
          g.scalefacCompress = c.intensityCompress | (c.version == 0 ? r.Below(2) : 0);
          // The right channel stops at any line, now and then nowhere at all. libmpg123 codes
          // the last short band (12) of every window as intensity stereo even where the right
          // channel has values in it, so short blocks keep their values below it.
          end = r.Below(5) == 0 ? 0 : r.Below(2) ? 330 + r.Below(247) : r.Below(577);
          if (b.type == 2) end = std::min(end, 370);
        }
        FillGranule(f, gr, ch, r, end, 45);
      }
    }
    Mp3FrameSpec theirs = f;
    if (intensity)
      for (int gr = 0; gr < granules; ++gr) IntensityPositions(f, theirs, gr, r);
    const std::string a = writers::Mp3Layer3Frame(f), b = writers::Mp3Layer3Frame(theirs);
    EXPECT_FALSE(a.empty()) << c.name << " frame " << frame;
    out.ours += a;
    out.theirs += b;
  }
  return out;
}

// MPEG-1 intensity positions use slen 3 (scalefac_compress 13): 7 is the illegal one. MPEG-2
// ones use the intensity row with slen 4, 3 and 2 (scalefac_compress 2 x 164 + scale).
const Crafted kCrafted[] = {
    // Mono MPEG-1 through long, start, short and stop blocks, the mixed flag on types 1 to 3.
    {"mixed44", 1, 0, 3,
     {{0, false}, {1, true}, {2, true}, {2, false}, {2, true}, {3, true}, {0, false}, {1, false},
      {2, true}, {3, false}, {1, true}, {3, true}},
     {}, 0, 24},
    {"mixed48", 1, 1, 3, {{1, false}, {2, true}, {2, true}, {3, true}, {0, false}, {3, false}}, {}, 0, 12},
    {"mixed32", 1, 2, 3, {{1, true}, {2, true}, {3, false}, {1, false}, {2, false}, {3, true}}, {}, 0, 12},
    // Joint stereo at MPEG-1 switching between MS, intensity and both.
    {"intensity44_long", 1, 0, 1, {{0, false}}, {1, 3, 2, 1, 0, 3}, 13, 60},
    {"intensity48_switch", 1, 1, 1, {{0, false}, {1, false}, {2, false}, {2, false}, {3, false}}, {1, 3}, 13, 40},
    {"intensity32_short", 1, 2, 1, {{2, false}}, {3, 1}, 13, 40},
    {"intensity44_mixed", 1, 0, 1, {{1, false}, {2, true}, {2, true}, {3, true}}, {1, 3}, 13, 40},
    // MPEG-2 intensity, long and short blocks.
    {"intensity22_long", 0, 0, 1, {{0, false}}, {1, 3, 1, 2}, 2 * 164, 80},
    {"intensity24_switch", 0, 1, 1, {{0, false}, {1, false}, {2, false}, {3, false}}, {1, 3}, 2 * 164, 60},
    {"intensity16_short", 0, 2, 1, {{2, false}}, {3, 1}, 2 * 164, 60},
};

class Mp3Crafted : public mp3test::Mp3Root, public ::testing::WithParamInterface<Crafted> {};

TEST_P(Mp3Crafted, MatchesLibmpg123) {
  const Crafted& c = GetParam();
  const Streams s = BuildStreams(c);
  const std::string name = std::string(c.name) + ".mp3";
  Write(name, s.ours);
  const mp3test::Decoded ours = mp3test::DecodeAll(Path(name));
  ASSERT_EQ(MP3GetState(), 1);
  const int channels = c.mode == 3 ? 1 : 2;
  const std::vector<float> ref = Mpg123Decode(s.theirs, static_cast<int>(ours.format.samplesPerSec), channels);
  ASSERT_EQ(ours.samples.size(), ref.size());

  int worst = 0;
  size_t worstAt = 0;
  float peak = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    const double v = std::fmax(-32768.0, std::fmin(32767.0, ref[i] * 32768.0));
    const int d = std::abs(static_cast<int>(v) - ours.samples[i]);
    if (d > worst) worst = d, worstAt = i;
    peak = std::max(peak, std::fabs(ref[i]));
  }
  const size_t frameSamples = static_cast<size_t>(c.version == 1 ? 1152 : 576) * static_cast<size_t>(channels);
  EXPECT_LE(worst, 1) << "worst at frame " << worstAt / frameSamples;
  EXPECT_GT(peak, 0.1f);  // loud enough that a wrong decode shows
}

INSTANTIATE_TEST_SUITE_P(Frames, Mp3Crafted, ::testing::ValuesIn(kCrafted),
                         [](const ::testing::TestParamInfo<Crafted>& i) { return std::string(i.param.name); });

class Mp3Damaged : public mp3test::Mp3Root {};

// A granule whose big_values claims more pairs than its part2_3_length holds: decoding stops at
// that length, so the lines after it are silent and the next granule starts where it should;
// the frame decodes as the same frame with its true pair count does.
TEST_F(Mp3Damaged, BigValuesStopAtTheGranulesLength) {
  Rng r{99};
  std::string clean, damaged;
  for (int frame = 0; frame < 6; ++frame) {
    Mp3FrameSpec f;
    f.header.mode = 3;
    f.header.bitRateIndex = 14;
    for (int gr = 0; gr < 2; ++gr) {
      Mp3GranuleSpec& g = f.gr[gr][0];
      g.globalGain = 175;
      g.tables[0] = g.tables[1] = g.tables[2] = 6;
      g.scalefacCompress = r.Below(16);
      FillGranule(f, gr, 0, r, 200, 50);
      for (int& v : g.values) v = std::clamp(v * 2, -3, 3);  // no count1 quadruples
      int last = 0;
      for (int i = 0; i < 576; ++i) last = g.values[i] ? i : last;
      g.bigValues = last / 2 + 1;
    }
    clean += writers::Mp3Layer3Frame(f);
    if (frame == 2 || frame == 4) f.gr[frame == 2 ? 0 : 1][0].bigValuesField = 288;
    damaged += writers::Mp3Layer3Frame(f);
  }
  ASSERT_EQ(clean.size(), damaged.size());
  ASSERT_NE(clean, damaged);
  Write("clean.mp3", clean);
  Write("damaged.mp3", damaged);
  const mp3test::Decoded a = mp3test::DecodeAll(Path("clean.mp3"));
  const mp3test::Decoded b = mp3test::DecodeAll(Path("damaged.mp3"));
  ASSERT_EQ(a.samples.size(), 6u * 1152);
  EXPECT_EQ(a.samples, b.samples);
}

}  // namespace
