/*
 * Drives plat::audio::Mixer without a sound device. Samples go in through Create, Lock and Unlock,
 * Play starts a sound, and Render mixes what is playing into interleaved left and right 16-bit
 * samples that are compared with computed values. Playback moves on by the frames rendered rather
 * than by a clock, so positions, ends and notifications fall at known frames.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using plat::audio::Mixer;

// Little-endian 16-bit samples as bytes.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& s) {
  std::vector<uint8_t> b;
  for (int16_t v : s) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return b;
}

class MixerTest : public ::testing::Test {
 protected:
  Mixer mixer;

  // Creates a sound and fills the whole of it through one lock. It returns 0 when Create refuses
  // the format, so callers can test the id.
  plat::SoundId Make(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& bytes) {
    plat::SoundId id = mixer.Create({channels, rate, bits}, static_cast<uint32_t>(bytes.size()));
    if (!id) return 0;
    uint32_t n = 0;
    uint8_t* p = mixer.Lock(id, 0, static_cast<uint32_t>(bytes.size()), &n);
    EXPECT_EQ(n, bytes.size());
    std::copy(bytes.begin(), bytes.end(), p);
    EXPECT_TRUE(mixer.Unlock(id, p, n));
    return id;
  }
  plat::SoundId Constant(int16_t value, size_t frames, uint32_t rate = plat::kAudioRate) {
    return Make(1, rate, 16, Pcm16(std::vector<int16_t>(frames, value)));
  }
  std::vector<int16_t> Render(size_t frames) {
    // The buffer starts out as 12345 rather than 0, so samples that Render fails to write do not
    // pass for silence. Frame i has its left sample at 2 * i and its right one at 2 * i + 1.
    std::vector<int16_t> out(2 * frames, 12345);
    mixer.Render(out.data(), frames);
    return out;
  }
};

// Volume and pan are in hundredths of a decibel, a gain of 10^(v / 2000): -1000 gives 0.3162, so
// 10000 becomes 3162. A negative pan lowers the right side and a positive one the left, on top of
// the volume: -2000 with pan -2000 gives 1000 and 100. Volume is held to -10000..0, so 500 does
// not amplify, and pan to -10000..10000.
TEST_F(MixerTest, VolumeAndPanGainsWithClamping) {
  struct Case {
    int32_t volume, pan;
    int left, right;
  } cases[] = {
      {0, 0, 10000, 10000},       {-2000, 0, 1000, 1000},    {-1000, 0, 3162, 3162},
      {-10000, 0, 0, 0},          {-20000, 0, 0, 0},         {500, 0, 10000, 10000},
      {0, -2000, 10000, 1000},    {0, 2000, 1000, 10000},    {0, 10000, 0, 10000},
      {0, 30000, 0, 10000},       {0, -30000, 10000, 0},     {-2000, -2000, 1000, 100},
  };
  for (const Case& c : cases) {
    plat::SoundId id = Constant(10000, 64);
    ASSERT_NE(id, 0u);
    mixer.SetVolume(id, c.volume);
    mixer.SetPan(id, c.pan);
    mixer.Play(id, true);
    auto out = Render(16);
    // Samples 10 and 11 are the left and right of frame 5.
    EXPECT_NEAR(out[10], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[11], c.right, 1) << c.volume << " " << c.pan;
    mixer.Release(id);
  }
}

TEST_F(MixerTest, OneShotStopsAtItsEndAndLoopWraps) {
  std::vector<int16_t> ramp;
  // The ramp runs from 100 to 10000 and has no zero, so silence after the end cannot be mistaken
  // for a sample.
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(100 * (i + 1)));
  plat::SoundId once = Make(1, plat::kAudioRate, 16, Pcm16(ramp));
  mixer.Play(once, false);
  auto out = Render(150);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(out[2 * i], ramp[i]) << i;
  for (int i = 100; i < 150; ++i) ASSERT_EQ(out[2 * i], 0) << i;
  EXPECT_EQ(mixer.Status(once), 0u);
  // Starts at a value other than 0 to show that the call writes the position; a sound that has
  // played out is back at its start.
  uint32_t pos = 99;
  EXPECT_TRUE(mixer.GetPosition(once, &pos));
  EXPECT_EQ(pos, 0u);
  mixer.Release(once);

  plat::SoundId loop = Make(1, plat::kAudioRate, 16, Pcm16(ramp));
  mixer.Play(loop, true);
  out = Render(250);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i + 1], ramp[i % 100]) << i;
  EXPECT_EQ(mixer.Status(loop), plat::kAudioPlaying);
  mixer.Stop(loop);
  ASSERT_TRUE(mixer.GetPosition(loop, &pos));
  // 250 frames over a loop of 100 leave it at frame 50, and positions are in bytes, two for each
  // mono 16-bit frame.
  EXPECT_EQ(pos, 50u * 2);  // stopping keeps the position
  out = Render(4);
  EXPECT_EQ(out[0], 0);
}

TEST_F(MixerTest, DuplicatesShareSamplesButNotState) {
  plat::SoundId a = Constant(1000, 200);
  plat::SoundId b = mixer.Duplicate(a);
  ASSERT_NE(b, 0u);
  // Samples written through the source after duplicating sound in the copy.
  uint32_t n = 0;
  uint8_t* p = mixer.Lock(a, 0, 400, &n);
  ASSERT_EQ(n, 400u);
  auto bytes = Pcm16(std::vector<int16_t>(200, 3000));
  std::copy(bytes.begin(), bytes.end(), p);
  mixer.Unlock(a, p, n);
  // Silencing the source must not silence the copy, which has its own volume.
  mixer.SetVolume(a, -10000);
  mixer.Play(b, false);
  EXPECT_EQ(mixer.Status(a), 0u);
  auto out = Render(10);
  EXPECT_EQ(out[0], 3000);
  mixer.Play(a, false);
  mixer.SetVolume(a, 0);
  out = Render(10);
  EXPECT_EQ(out[0], 6000);  // both voices sum
  // The copy keeps playing from the shared samples after the source is gone.
  mixer.Release(a);
  out = Render(10);
  EXPECT_EQ(out[0], 3000);
  uint32_t pos = 0;
  mixer.GetPosition(b, &pos);
  // Three renders of 10 frames since b started, at two bytes a frame; neither playing nor
  // releasing a has moved it.
  EXPECT_EQ(pos, 30u * 2);
}

TEST_F(MixerTest, ResamplesAnyRateToTheDeviceRate) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 64; ++i) ramp.push_back(static_cast<int16_t>(100 * i));
  // Half the device rate: every source frame lasts two output frames, interpolated between.
  plat::SoundId slow = Make(1, 11025, 16, Pcm16(ramp));
  mixer.Play(slow, false);
  auto out = Render(40);
  for (int k = 0; k < 20; ++k) {
    // Output frame 2k lands on source frame k, and frame 2k + 1 halfway to the next: between 100k
    // and 100k + 100 lies 100k + 50.
    EXPECT_EQ(out[4 * k], 100 * k);
    EXPECT_EQ(out[4 * k + 2], 100 * k + 50);
  }
  mixer.Release(slow);
  // Twice the device rate: every other frame.
  plat::SoundId fast = Make(1, 44100, 16, Pcm16(ramp));
  mixer.Play(fast, false);
  out = Render(40);
  // Output frame k takes source frame 2k, worth 200k, so the 64 source frames are used up after 32
  // and the rest is silent.
  for (int k = 0; k < 32; ++k) EXPECT_EQ(out[2 * k], 200 * k);
  for (int k = 32; k < 40; ++k) EXPECT_EQ(out[2 * k], 0);
  mixer.Release(fast);
  // A tone keeps its pitch: 441 Hz at 44100 Hz crosses zero 882 times a second at 22050 Hz too.
  std::vector<int16_t> tone;
  // The half-sample offset keeps every sample away from the sine's exact zeros, where the sign
  // would be doubtful.
  for (int i = 0; i < 44100; ++i) tone.push_back(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 441 * (i + 0.5) / 44100)));
  plat::SoundId t = Make(1, 44100, 16, Pcm16(tone));
  mixer.Play(t, false);
  out = Render(22050);
  int crossings = 0;
  for (int i = 1; i < 22050; ++i) crossings += (out[2 * i] >= 0) != (out[2 * i - 2] >= 0);
  // One second holds 441 cycles of two crossings, 882, but the one at the very start has no sample
  // before it to compare with.
  EXPECT_NEAR(crossings, 881, 2);
}

// 8-bit samples are unsigned with silence at 0x80, and come out as (v - 128) * 256: 0xFF gives 127
// * 256 and 0x00 gives -128 * 256. A mono sample goes to both sides, which is why index 7, the
// right of frame 3, holds 0xC0 as 64 * 256.
TEST_F(MixerTest, EightBitAndStereoSources) {
  plat::SoundId mono8 = Make(1, plat::kAudioRate, 8, {0x80, 0xFF, 0x00, 0xC0});
  mixer.Play(mono8, false);
  auto out = Render(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 127 * 256);
  EXPECT_EQ(out[4], -128 * 256);
  EXPECT_EQ(out[7], 64 * 256);
  mixer.Release(mono8);
  plat::SoundId st8 = Make(2, plat::kAudioRate, 8, {0x90, 0x70, 0x90, 0x70});
  mixer.Play(st8, false);
  out = Render(2);
  EXPECT_EQ(out[0], 16 * 256);
  EXPECT_EQ(out[1], -16 * 256);
  mixer.Release(st8);
  plat::SoundId st16 = Make(2, plat::kAudioRate, 16, Pcm16({1234, -4321, 1234, -4321}));
  mixer.Play(st16, false);
  out = Render(2);
  EXPECT_EQ(out[0], 1234);
  EXPECT_EQ(out[1], -4321);
}

TEST_F(MixerTest, SumsSaturate) {
  plat::SoundId a = Constant(30000, 32), b = Constant(30000, 32), c = Constant(-30000, 32), d = Constant(-30000, 32);
  mixer.Play(a, false);
  mixer.Play(b, false);
  auto out = Render(4);
  EXPECT_EQ(out[0], 32767);
  // Only 4 of their 32 frames have played, so a and b must be stopped; otherwise they would cancel
  // c and d to 0 instead of letting -60000 clamp to -32768.
  mixer.Stop(a);
  mixer.Stop(b);
  mixer.Play(c, false);
  mixer.Play(d, false);
  out = Render(4);
  EXPECT_EQ(out[1], -32768);
}

TEST_F(MixerTest, NotificationsFireWherePlaybackReachesThemInOrder) {
  // A looping stereo buffer of 1000 frames with positions at its start and its middle.
  plat::SoundId s = Make(2, plat::kAudioRate, 16, std::vector<uint8_t>(4000, 0));
  plat::EventHandle ev[2] = {plat::CreateEvent(), plat::CreateEvent()};
  // Offsets are in bytes and a stereo 16-bit frame takes four, so 2000 is frame 500.
  plat::NotifyPoint points[2] = {{0, ev[0]}, {2000, ev[1]}};
  plat::SoundId n = mixer.SetNotify(s, points, 2);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), -1);
  mixer.Play(s, true);
  std::vector<std::pair<int, int>> seen;  // chunk, event
  for (int chunk = 0; chunk < 25; ++chunk) {
    Render(100);
    // A successful wait also clears the event, so draining until -1 leaves each chunk with only
    // the events it raised itself.
    for (int e; (e = plat::WaitForAnyEvent(ev, 2, 0)) >= 0;) seen.emplace_back(chunk, e);
  }
  // Chunk c covers frames 100c to 100c + 99: frame 500 falls in chunk 5, and the wrap to frame 0
  // in chunk 10.
  std::vector<std::pair<int, int>> want = {{0, 0}, {5, 1}, {10, 0}, {15, 1}, {20, 0}};
  EXPECT_EQ(seen, want);
  // Both signalled at once: the lower one is taken first, each once.
  Render(1000);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), 0);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), 1);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), -1);
  // A released set signals nothing more.
  EXPECT_TRUE(mixer.ReleaseNotify(n));
  Render(1000);
  EXPECT_EQ(plat::WaitForAnyEvent(ev, 2, 0), -1);
  // Offsets outside the buffer are refused.
  plat::NotifyPoint bad[2] = {{0, ev[0]}, {4000, ev[1]}};
  EXPECT_EQ(mixer.SetNotify(s, bad, 2), 0u);
}

TEST_F(MixerTest, RefusesWhatItCannotPlayOrLock) {
  EXPECT_EQ(mixer.Create({3, 22050, 16}, 600), 0u);
  EXPECT_EQ(mixer.Create({1, 22050, 12}, 600), 0u);
  EXPECT_EQ(mixer.Create({1, 0, 16}, 600), 0u);
  EXPECT_EQ(mixer.Create({1, 200000, 16}, 600), 0u);
  // Two bytes are less than one stereo 16-bit frame.
  EXPECT_EQ(mixer.Create({2, 22050, 16}, 2), 0u);
  plat::SoundId s = mixer.Create({2, 22050, 16}, 400);
  ASSERT_NE(s, 0u);
  uint32_t n = 0;
  // An offset equal to the size is already outside the sound.
  EXPECT_EQ(mixer.Lock(s, 400, 4, &n), nullptr);
  uint8_t* p = mixer.Lock(s, 300, 1000, &n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 100u);  // cut at the end, no wrap-around part
  EXPECT_EQ(mixer.Lock(s, 0, 4, &n), nullptr);  // one range at a time
  uint8_t other[4];
  // Unlock wants the pointer that Lock gave; a refused call leaves the range locked, so the right
  // pointer still works on the next line.
  EXPECT_FALSE(mixer.Unlock(s, other, 4));
  EXPECT_TRUE(mixer.Unlock(s, p, 100));
  EXPECT_TRUE(mixer.Release(s));
  EXPECT_FALSE(mixer.Release(s));
  EXPECT_FALSE(mixer.Play(s, false));
  EXPECT_EQ(mixer.Status(s), 0u);
}

}  // namespace
