// Clips made with lame at every rate and mode, decoded through the exports and compared with
// mpg123's float decode truncated as the decoder's output is (x 32768, clamped, toward zero).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cpu.h"
#include "tests/velmora/mp3_clips.h"
#include "velmora/mp3_stream.h"

using mp3test::Sound;

namespace {

struct Clip {
  const char* name;
  Sound sound;
  int rate, channels;
  std::vector<std::string> lame;
  bool shortBlocks;  // the encoder must have switched to short blocks somewhere
};

const Clip kClips[] = {
    {"sweep44j", Sound::Sweep, 44100, 2, {"-t", "-b", "128", "-m", "j"}, false},
    {"click44j", Sound::Clicks, 44100, 2, {"-t", "-b", "128", "-m", "j"}, true},
    {"sweep48s", Sound::Sweep, 48000, 2, {"-t", "-b", "192", "-m", "s", "--resample", "48"}, false},
    {"click32d", Sound::Clicks, 32000, 2, {"-t", "-b", "96", "-m", "d", "--resample", "32"}, true},
    {"sweep32f", Sound::Sweep, 32000, 2, {"-t", "-b", "320", "-m", "f", "--resample", "32"}, false},
    {"sweep44m", Sound::Sweep, 44100, 1, {"-t", "-b", "64", "-m", "m"}, false},
    {"click48mp", Sound::Clicks, 48000, 1, {"-t", "-b", "64", "-m", "m", "-p", "--resample", "48"}, true},
    {"click44p", Sound::Clicks, 44100, 2, {"-t", "-b", "160", "-p"}, true},
    {"sweep44v", Sound::Sweep, 44100, 2, {"-V", "2"}, false},
    {"sweep22j", Sound::Sweep, 22050, 2, {"-t", "-b", "64", "-m", "j", "--resample", "22.05"}, false},
    {"click24m", Sound::Clicks, 24000, 1, {"-t", "-b", "32", "-m", "m", "--resample", "24"}, true},
    {"click16dp", Sound::Clicks, 16000, 2, {"-t", "-b", "48", "-m", "d", "-p", "--resample", "16"}, true},
    {"click22v", Sound::Clicks, 22050, 2, {"-V", "4", "--resample", "22.05"}, true},
};

// Frames whose first granule's first channel uses short blocks, read from the side information.
int ShortBlockFrames(const std::string& path) {
  TMp3BitStream stream(path.c_str());
  TMp3Header h;
  int count = 0;
  while (h.Read(stream)) {
    const bool v1 = h.version == 1;
    stream.GetBits(v1 ? 9 : 8);                                          // main_data_begin
    stream.GetBits(v1 ? (h.mode == 3 ? 5 : 3) : (h.mode == 3 ? 1 : 2));  // private bits
    if (v1) stream.GetBits(h.mode == 3 ? 4 : 8);                         // scfsi
    stream.GetBits(12 + 9);
    stream.GetBits(8 + (v1 ? 4 : 9));
    if (stream.GetBits(1) && stream.GetBits(2) == 2) ++count;
  }
  return count;
}

class Mp3Conformance : public mp3test::Mp3Root, public ::testing::WithParamInterface<Clip> {};

TEST_P(Mp3Conformance, MatchesTheReferenceDecoder) {
  const Clip& c = GetParam();
  const std::string name = std::string(c.name) + ".mp3";
  const std::string path = Encode(name, c.sound, c.rate, c.channels, 1.0, c.lame);
  const std::vector<float> ref = Reference(name);
  ASSERT_FALSE(ref.empty());
  if (c.shortBlocks) {
    EXPECT_GT(ShortBlockFrames(path), 0);
  }

  // With every instruction set the synthesis is built for.
  for (auto level : {plat::cpu::Level::Base, plat::cpu::Level::Avx2}) {
    plat::cpu::LimitForTest(level);
    const mp3test::Decoded ours = mp3test::DecodeAll(path);
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
    ASSERT_EQ(MP3GetState(), 1);
    EXPECT_EQ(ours.format.samplesPerSec, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(ours.format.channels, c.channels);

    // mpg123 passes over an encoder's tag frame; it decodes to one frame of silence here.
    size_t skip = 0;
    if (mp3test::HasTagFrame(Read(name))) skip = Mp3FrameBytes(ours.format) / 2;
    ASSERT_EQ(ours.samples.size(), ref.size() + skip);
    for (size_t i = 0; i < skip; ++i) ASSERT_EQ(ours.samples[i], 0) << i;

    int maxDiff = 0;
    double sum = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
      const double v = std::fmax(-32768.0, std::fmin(32767.0, ref[i] * 32768.0));
      const int d = std::abs(static_cast<int>(v) - ours.samples[skip + i]);
      maxDiff = std::max(maxDiff, d);
      sum += static_cast<double>(d) * d;
    }
    const double rms = std::sqrt(sum / static_cast<double>(ref.size()));
    EXPECT_LE(maxDiff, 2) << "level " << int(level);
    EXPECT_LE(rms, 0.5) << "level " << int(level);
  }
  // The clips are loud enough that a silent decode could not pass for a match.
  float peak = 0;
  for (float v : ref) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Clips, Mp3Conformance, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<Clip>& i) { return std::string(i.param.name); });

}  // namespace
