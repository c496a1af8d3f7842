// Layer III decoding inside the library: channel choices, the reservoir after a reset, and
// damaged side information (region boundaries past the last band, overlong parts, intensity
// stereo and mixed blocks) that must decode without reading or writing out of bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/velmora/mp3_clips.h"
#include "tools/writers/mp3_writer.h"
#include "velmora/mp3_layer3.h"

using mp3test::Sound;
using writers::Mp3FrameFields;

namespace {

// Decodes a whole file with the inner parts and a channel choice; the PCM of every frame that
// wrote some.
struct Decode {
  std::vector<int16_t> pcm;
  // Every header read adds one to exactly one of these two, so their sum is the number of frames
  // found.
  int decoded = 0, skipped = 0;
};

// Choice 0 keeps both channels, 1 the left, 2 the right and 3 their average. writerChannels has to
// fit the outcome: 2 for choice 0 on a stereo file, otherwise 1. A file without a header gives an
// empty result.
Decode DecodeInside(const std::string& path, int choice, int writerChannels) {
  Decode r;
  TMp3BitStream stream(path.c_str());
  TMp3Header h;
  if (!h.Read(stream)) return r;
  TMp3Synth left(0, 32768.0f), right(1, 32768.0f);
  TMp3Output out(writerChannels, h.SamplesPerFrame());
  std::vector<int16_t> buf(static_cast<size_t>(out.FrameBytes()) / 2);
  out.SetDestination(reinterpret_cast<uint8_t*>(buf.data()));
  out.SetLimit(0);
  TMp3Layer3 l3(stream, h, &left, &right, out, choice);
  // The first header was already read to size the output, so each pass decodes before it reads the
  // next one. One decoder serves all frames, because a frame's main data may begin in earlier
  // ones.
  do {
    if (l3.DecodeFrame()) {
      // The destination is set once, so buf has to be copied out before the next frame is decoded.
      r.pcm.insert(r.pcm.end(), buf.begin(), buf.end());
      ++r.decoded;
    } else {
      ++r.skipped;
    }
  } while (h.Read(stream));
  return r;
}

class Mp3Layer3 : public mp3test::Mp3Root {};

TEST_F(Mp3Layer3, DownMixIsTheAverageOfBothChannels) {
  const std::string path = Encode("mix.mp3", Sound::Sweep, 44100, 2, 0.6, {"-t", "-b", "128", "-m", "s"});
  const Decode both = DecodeInside(path, 0, 2);
  const Decode mixed = DecodeInside(path, 3, 1);
  // Without this, two empty decodes would pass the comparisons below.
  ASSERT_GT(both.decoded, 10);
  ASSERT_EQ(mixed.pcm.size() * 2, both.pcm.size());
  int worst = 0;
  for (size_t i = 0; i < mixed.pcm.size(); ++i) {
    const double avg = (both.pcm[2 * i] + both.pcm[2 * i + 1]) / 2.0;
    // Rounding up keeps fractions from hiding an excess: samples 10 and 13 average 11.5, so a
    // mixed 13 is off by 1.5 and counts as 2, while 14 counts as 3 and fails.
    worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(mixed.pcm[i] - avg))));
  }
  EXPECT_LE(worst, 2);
  // The left-only and right-only choices give the matching channel.
  const Decode leftOnly = DecodeInside(path, 1, 1), rightOnly = DecodeInside(path, 2, 1);
  for (size_t i = 0; i < leftOnly.pcm.size(); ++i) {
    ASSERT_EQ(leftOnly.pcm[i], both.pcm[2 * i]) << i;
    ASSERT_EQ(rightOnly.pcm[i], both.pcm[2 * i + 1]) << i;
  }
}

TEST_F(Mp3Layer3, AfterAResetFramesWhoseMainDataWasNeverReadBringNoSamples) {
  const std::string path = Encode("res.mp3", Sound::Clicks, 44100, 2, 0.6, {"-t", "-b", "128"});
  TMp3BitStream stream(path.c_str());
  TMp3Header h;
  ASSERT_EQ(h.Read(stream), 1);
  TMp3Synth left(0, 32768.0f), right(1, 32768.0f);
  TMp3Output out(2, 1152);
  std::vector<uint8_t> buf(4608);
  out.SetDestination(buf.data());
  TMp3Layer3 l3(stream, h, &left, &right, out, 0);
  EXPECT_TRUE(l3.DecodeFrame());  // the first frame's main data begins in itself
  bool found = false;
  while (!found && h.Read(stream)) {
    // The first nine bits of MPEG-1 side information tell how many bytes back the main data
    // begins: bytes 0x12 0x80 give 0x24 | 1 = 37. Looking at the bytes directly takes no bits from
    // the stream before DecodeFrame reads them.
    const int mainDataBegin = (stream.Frame()[0] << 1) | (stream.Frame()[1] >> 7);
    if (mainDataBegin > 0) {
      l3.Reset();
      EXPECT_FALSE(l3.DecodeFrame());
      found = true;
    } else {
      EXPECT_TRUE(l3.DecodeFrame());
    }
  }
  // A clip whose frames never reach back would end the loop without having tested the reset.
  EXPECT_TRUE(found);
}

// Side information a damaged file may hold, for every kind of block and stereo coding.
struct Damage {
  const char* name;
  int version, mode, modeExtension;
  int windowSwitching, blockType, mixed;
  int tables[3];
  // Written only without window switching, as is tables[2].
  int region0, region1;
  // Indexed by channel. Big values are counted in pairs, so 511 asks for 1022 values where a
  // granule has 576.
  int bigValues[2], part23[2];
  int scalefacCompress;
};

// Each value has to fit the width PutGranule gives its field. In the first row, regions 15 and 7
// put the last boundary at band index 15 + 7 + 2 = 24, past the 22 long bands.
const Damage kDamage[] = {
    {"regions_past_576", 1, 0, 0, 0, 0, 0, {24, 31, 13}, 15, 7, {511, 511}, {4095, 4095}, 15},
    {"undefined_tables", 1, 0, 0, 0, 0, 0, {4, 14, 16}, 3, 3, {288, 100}, {3000, 1000}, 9},
    {"joint_intensity_long", 1, 1, 3, 0, 0, 0, {7, 9, 15}, 6, 4, {200, 20}, {2500, 150}, 13},
    {"intensity_short", 1, 1, 1, 1, 2, 0, {10, 13, 0}, 0, 0, {200, 20}, {2500, 150}, 15},
    {"intensity_mixed", 1, 1, 3, 1, 2, 1, {24, 5, 0}, 0, 0, {200, 10}, {2500, 100}, 15},
    {"start_block", 1, 2, 0, 1, 1, 0, {20, 24, 0}, 0, 0, {300, 300}, {2500, 2500}, 4},
    {"stop_block_mono", 1, 3, 0, 1, 3, 0, {23, 24, 0}, 0, 0, {300, 0}, {4000, 0}, 15},
    {"mpeg2_intensity_long", 0, 1, 1, 0, 0, 0, {12, 24, 31}, 15, 7, {250, 30}, {2000, 200}, 511},
    {"mpeg2_intensity_mixed", 0, 1, 3, 1, 2, 1, {24, 24, 0}, 0, 0, {250, 30}, {2000, 200}, 360},
    {"mpeg2_intensity_short", 0, 1, 1, 1, 2, 0, {15, 13, 0}, 0, 0, {250, 30}, {2000, 200}, 500},
    {"mpeg2_mono_short", 0, 3, 0, 1, 2, 0, {16, 24, 0}, 0, 0, {400, 0}, {3000, 0}, 440},
};

void PutGranule(writers::Mp3BitWriter& w, const Damage& d, int ch) {
  w.Put(static_cast<uint32_t>(d.part23[ch]), 12);
  w.Put(static_cast<uint32_t>(d.bigValues[ch]), 9);
  w.Put(180, 8);
  w.Put(static_cast<uint32_t>(d.scalefacCompress), d.version ? 4 : 9);
  w.Put(static_cast<uint32_t>(d.windowSwitching), 1);
  // Both layouts take 22 bits (2 + 1 + 5 + 5 + 9 or 15 + 4 + 3), so the side information keeps its
  // fixed size. In MPEG-1 that is 59 bits per granule and channel, and 9 + 3 + 8 + 4 * 59 = 256
  // bits, or 32 bytes, for a stereo frame.
  if (d.windowSwitching) {
    w.Put(static_cast<uint32_t>(d.blockType), 2);
    w.Put(static_cast<uint32_t>(d.mixed), 1);
    w.Put(static_cast<uint32_t>(d.tables[0]), 5);
    w.Put(static_cast<uint32_t>(d.tables[1]), 5);
    for (int i = 0; i < 3; ++i) w.Put(static_cast<uint32_t>(i * 3 + 1), 3);
  } else {
    for (int t : d.tables) w.Put(static_cast<uint32_t>(t), 5);
    w.Put(static_cast<uint32_t>(d.region0), 4);
    w.Put(static_cast<uint32_t>(d.region1), 3);
  }
  if (d.version) w.Put(1, 1);  // preflag
  w.Put(1, 1);
  w.Put(static_cast<uint32_t>(ch), 1);
}

std::string DamagedFrame(const Damage& d, uint32_t seed) {
  Mp3FrameFields f;
  f.version = d.version;
  f.mode = d.mode;
  f.modeExtension = d.modeExtension;
  f.bitRateIndex = 14;
  f.sampleIndex = 2;  // 32 kHz: its band table is the last one, so reads past it are caught
  writers::Mp3BitWriter w;
  const int channels = d.mode == 3 ? 1 : 2;
  w.Put(0, d.version ? 9 : 8);                                    // main data begins here
  w.Put(0, d.version ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
  // In stereo the eight bits are 0000 0101, so only the second channel shares scale factors
  // between its granules.
  if (d.version) w.Put(0x5, 4 * channels);                        // scfsi
  for (int gr = 0; gr < (d.version ? 2 : 1); ++gr)
    for (int ch = 0; ch < channels; ++ch) PutGranule(w, d, ch);
  std::string frame = writers::Mp3Header(f) + w.bytes();
  const int length = writers::Mp3FrameLength(f);
  while (static_cast<int>(frame.size()) < length) {
    // The filler stands in for Huffman data. It depends on the seed alone, so a failing frame can
    // be built again exactly.
    seed = seed * 1103515245u + 12345u;
    frame.push_back(static_cast<char>(seed >> 16));
  }
  return frame;
}

TEST_F(Mp3Layer3, DamagedSideInformationStaysInBounds) {
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.name);
    std::string file;
    for (uint32_t i = 0; i < 4; ++i) file += DamagedFrame(d, i + 1);
    Write("d.mp3", file);
    const Decode r = DecodeInside(Path("d.mp3"), 0, d.mode == 3 ? 1 : 2);
    EXPECT_GE(r.decoded, 1);
    // A damaged frame may be decoded or refused, but all four headers must be found. Since main
    // data begins in the frame itself, no frame is refused for want of an earlier one.
    EXPECT_EQ(r.decoded + r.skipped, 4);
  }
}

}  // namespace
