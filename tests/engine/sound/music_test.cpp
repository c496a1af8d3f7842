#include "engine/sound/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/sound_root.h"
#include "tests/velmora/mp3_clips.h"

namespace {

// A decoder that makes frames of one value: 1152 (MPEG-1) or 576 (MPEG-2) samples a channel.
struct FakeDecoder {
  uint16_t channels = 2;
  uint32_t rate = 44100;
  int16_t value = 4000;
  int loadsBeforeEnd = -1;  // the load that reports the end; -1 never
  std::vector<std::string> opened;
  std::vector<int> bufferSizes;
  int loads = 0, rewinds = 0, closes = 0, state = 0;
  int framesPerLoad = 0;
};
FakeDecoder g_fake;

TMp3Decoder FakeTable() {
  TMp3Decoder d;
  d.Open = [](const char* path, TMp3Format* f) {
    g_fake.opened.push_back(path);
    *f = {};
    f->formatTag = 1;
    f->channels = g_fake.channels;
    f->samplesPerSec = g_fake.rate;
    f->avgBytesPerSec = g_fake.rate * g_fake.channels * 2;
    f->blockAlign = static_cast<uint16_t>(g_fake.channels * 2);
    f->bitsPerSample = 16;
    f->twoSecondBytes = 2 * f->avgBytesPerSec;
    g_fake.state = 1;
    return 1;
  };
  d.Close = [] {
    ++g_fake.closes;
    g_fake.state = 0;
  };
  d.GetState = [] { return g_fake.state; };
  d.Rewind = [] { ++g_fake.rewinds; };
  d.SetPosition = [](int) { return 0; };
  d.SetBufferSize = [](int bytes) {
    g_fake.bufferSizes.push_back(bytes);
    uint32_t frame = (g_fake.rate >= 32000 ? 1152u : 576u) * g_fake.channels * 2;
    g_fake.framesPerLoad = static_cast<int>(static_cast<uint32_t>(bytes) / frame);
    return 1;
  };
  d.LoadBuffer = [](void* buffer) {
    ++g_fake.loads;
    const size_t samples = size_t(g_fake.framesPerLoad) * (g_fake.rate >= 32000 ? 1152u : 576u) * g_fake.channels;
    auto* p = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < samples; ++i) {
      p[2 * i] = static_cast<uint8_t>(g_fake.value & 0xFF);
      p[2 * i + 1] = static_cast<uint8_t>((g_fake.value >> 8) & 0xFF);
    }
    return g_fake.loads == g_fake.loadsBeforeEnd ? 1 : 0;
  };
  return d;
}

class MusicTest : public SoundRootTest {
 protected:
  void SetUp() override {
    SoundRootTest::SetUp();
    g_fake = FakeDecoder();
    Mp3Decoder = FakeTable();
  }
  void TearDown() override {
    TOption::MP3 = 0;
    gc_Music.Close();
    TOption::MP3 = 1;
    gc_Music.Close();
    Mp3Decoder = kDefaultMp3Decoder;
    SoundRootTest::TearDown();
  }
  // Renders seconds of sound in 10 ms steps, calling the per-frame refill after each.
  std::vector<int16_t> Run(double seconds) {
    std::vector<int16_t> all;
    const size_t total = static_cast<size_t>(seconds * 22050 + 0.5);
    while (all.size() < total) {
      size_t n = std::min<size_t>(total - all.size(), 220);
      auto chunk = RenderLeft(n);
      all.insert(all.end(), chunk.begin(), chunk.end());
      gc_Music.Update();
    }
    return all;
  }
};

// The value of each half second of a rendering, or -1 where it is not one value throughout. Two
// frames at each edge are left out: a source at a lower rate blends across the edge, and its
// half seconds need not fall on whole frames.
std::vector<int> HalfSeconds(const std::vector<int16_t>& s) {
  std::vector<int> out;
  const size_t half = 11025;
  for (size_t at = 0; at + half <= s.size(); at += half) {
    int v = s[at + 2];
    for (size_t i = at + 2; i + 2 < at + half; ++i)
      if (s[i] != v) v = -1;
    out.push_back(v);
  }
  return out;
}

TEST_F(MusicTest, AWavTrackLoopsWithSilenceToFillItsLastHalf) {
  // 2.5 s at 22050 Hz, each half second its own value: 100, 200, ... 500.
  std::vector<int16_t> track;
  for (int part = 1; part <= 5; ++part) track.insert(track.end(), 11025, static_cast<int16_t>(100 * part));
  Write("music/Loop.wav", Wav(track));
  ASSERT_EQ(gc_Music.Play("Loop.wav"), 1);
  EXPECT_EQ(GetDataDir(), "\\music\\");
  EXPECT_EQ(gc_Music.GetWavStream().GetBufferSize(), 2u * 44100);
  // The cleared first half plays first; then 2.5 s of the track and 0.5 s of silence, again.
  std::vector<int> want = {0, 0, 100, 200, 300, 400, 500, 0, 100, 200, 300, 400, 500, 0, 100, 200};
  EXPECT_EQ(HalfSeconds(Run(8.0)), want);
}

TEST_F(MusicTest, EightBitStereoAtAnotherRatePadsWithItsSilenceByte) {
  writers::WavSpec spec;
  spec.bits = 8;
  spec.channels = 2;
  spec.rate = 11025;
  // 1.5 s of a constant +64 on both channels.
  std::string samples(size_t(11025 * 3 / 2) * 2, static_cast<char>(128 + 64));
  Write("music/m8.wav", writers::BuildWav(spec, samples));
  ASSERT_EQ(gc_Music.Play("m8.wav"), 1);
  EXPECT_EQ(gc_Music.GetWavStream().GetBufferSize(), 2u * 22050);
  // The first half silent (the 8-bit silence byte), one second of the track, its last half
  // second with half a second of the silence byte, and the track again.
  std::vector<int> want = {0, 0, 64 * 256, 64 * 256, 64 * 256, 0, 64 * 256, 64 * 256};
  EXPECT_EQ(HalfSeconds(Run(4.0)), want);
}

TEST_F(MusicTest, Mp3BuffersHoldWholeFramesInEachHalf) {
  TOption::MP3 = 1;
  struct Case {
    uint32_t rate;
    uint16_t channels;
    uint32_t size;
  } cases[] = {
      {44100, 2, 350208},  // 38 frames of 4608 bytes in each half
      {22050, 1, 87552},   // 38 frames of 1152 bytes in each half
      {48000, 2, 377856},  // 41 frames a half
      {32000, 1, 124416},  // 27 frames of 2304 bytes a half
      {24000, 2, 188928},  // 41 frames of 2304 bytes a half
  };
  Write("music/t.mp3", "x");
  for (const Case& c : cases) {
    g_fake.rate = c.rate;
    g_fake.channels = c.channels;
    g_fake.bufferSizes.clear();
    gc_Music.Close();
    ASSERT_EQ(gc_Music.Play("t.mp3"), 1);
    TMp3Stream& s = gc_Music.GetMp3Stream();
    EXPECT_EQ(s.GetBufferSize(), c.size) << c.rate;
    ASSERT_EQ(g_fake.bufferSizes.size(), 1u);
    EXPECT_EQ(g_fake.bufferSizes[0], static_cast<int>(c.size / 2));
    EXPECT_EQ((c.size / 2) % Mp3FrameBytes(s.GetFormat()), 0u) << c.rate;
  }
  // A 44.1 kHz stream fills each half to its end: no silent gap anywhere after the start.
  g_fake.rate = 44100;
  g_fake.channels = 2;
  gc_Music.Close();
  ASSERT_EQ(gc_Music.Play("t.mp3"), 1);
  auto out = Run(6.0);
  for (size_t i = 22050 + 2; i < out.size(); ++i) ASSERT_EQ(out[i], 4000) << i;
}

TEST_F(MusicTest, Mp3EndClearsRewindsAndStartsOver) {
  TOption::MP3 = 1;
  g_fake.rate = 22050;
  g_fake.channels = 1;
  g_fake.loadsBeforeEnd = 3;
  // With MP3 on, a .wav name must exist and its .mp3 twin is what streams.
  Write("music/Song.wav", "placeholder");
  ASSERT_EQ(gc_Music.Play("Song.wav"), 1);
  ASSERT_EQ(g_fake.opened.size(), 1u);
  EXPECT_EQ(g_fake.opened[0], GetRootPath() + "/music/Song.mp3");  // mapped: the decoder opens host paths
  TMp3Stream& s = gc_Music.GetMp3Stream();
  const uint32_t size = s.GetBufferSize();
  ASSERT_EQ(size, 87552u);
  // Refills until the third load reports the end.
  size_t rendered = 0;
  while (g_fake.loads < 3 && rendered < 22050 * 10) {
    RenderLeft(100);
    rendered += 100;
    gc_Music.Update();
  }
  ASSERT_EQ(g_fake.loads, 3);
  EXPECT_EQ(g_fake.rewinds, 1);
  uint32_t pos = 1;
  ASSERT_TRUE(plat::AudioGetPlayPosition(s.GetBuffer(), &pos));
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(plat::AudioStatus(s.GetBuffer()), plat::kAudioPlaying);
  uint8_t* p = nullptr;
  uint32_t n = DSound_Lock(s.GetBuffer(), 0, size, &p);
  ASSERT_EQ(n, size);
  size_t nonzero = 0;
  for (uint32_t i = 0; i < n; ++i) nonzero += p[i] != 0;
  DSound_Unlock(s.GetBuffer(), p, n);
  EXPECT_EQ(nonzero, 0u);
  // Playback goes on from position 0 and asks for frames again.
  Run(1.0);
  EXPECT_GT(g_fake.loads, 3);
  gc_Music.Close();
  EXPECT_EQ(g_fake.closes, 2);  // once on the open, once on the close
  EXPECT_EQ(gc_Music.GetName(), "");
}

// Velmora's decoder behind the stream: a lame clip plays, its end turns into silence, and it
// starts over.
TEST_F(MusicTest, TheRealDecoderPlaysAnMp3AndStartsOver) {
  const std::string lame = mp3test::FindProgram("lame");
  ASSERT_FALSE(lame.empty()) << "lame is needed (scripts/install-deps)";
  Mp3Decoder = kDefaultMp3Decoder;
  TOption::MP3 = 1;
  Write("music/tune.wav", mp3test::MakeWav(mp3test::Sound::Sweep, 22050, 1, 2.5));
  auto r = testing_support::RunProgram(
      lame, {"--quiet", "-b", "32", "-m", "m", Root() + "/music/tune.wav", Root() + "/music/tune.mp3"}, {});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(gc_Music.Play("tune.mp3"), 1);
  ASSERT_EQ(gc_Music.GetMp3Stream().GetBufferSize(), 87552u);
  // Loud or quiet, by tenths of a second.
  const auto out = Run(9.0);
  std::string loud;
  for (size_t at = 0; at + 2205 <= out.size(); at += 2205) {
    double sum = 0;
    for (size_t i = at; i < at + 2205; ++i) sum += double(out[i]) * out[i];
    loud.push_back(sum / 2205 > 1e5 ? '#' : '.');
  }
  // The cleared first half, then a whole half of sound (the decoder fills it to its end); the
  // end clears the buffer, and after that silence the tune starts over.
  EXPECT_EQ(loud.substr(0, 9), std::string(9, '.')) << loud;
  const size_t first = loud.find('#');
  ASSERT_NE(first, std::string::npos) << loud;
  EXPECT_EQ(loud.substr(first, 9), std::string(9, '#')) << loud;
  const size_t gap = loud.find("....", first);
  ASSERT_NE(gap, std::string::npos) << loud;
  EXPECT_NE(loud.find('#', gap), std::string::npos) << loud;
}

TEST_F(MusicTest, TheSameNameResumesWithoutReopening) {
  TOption::MP3 = 1;
  Write("music/a.mp3", "x");
  ASSERT_EQ(gc_Music.Play("a.mp3"), 1);
  gc_Music.Stop();
  EXPECT_EQ(plat::AudioStatus(gc_Music.GetMp3Stream().GetBuffer()), 0u);
  ASSERT_EQ(gc_Music.Play("a.mp3"), 1);
  EXPECT_EQ(g_fake.opened.size(), 1u);
  EXPECT_EQ(plat::AudioStatus(gc_Music.GetMp3Stream().GetBuffer()), plat::kAudioPlaying);
  // A missing file changes nothing: the music plays on under its own name.
  EXPECT_EQ(gc_Music.Play("nothing.mp3"), 0);
  EXPECT_EQ(gc_Music.GetName(), "a.mp3");
  EXPECT_EQ(g_fake.opened.size(), 1u);
  EXPECT_EQ(plat::AudioStatus(gc_Music.GetMp3Stream().GetBuffer()), plat::kAudioPlaying);
  // Names are compared exactly.
  Write("music/A.mp3", "x");
  ASSERT_EQ(gc_Music.Play("A.mp3"), 1);
  EXPECT_EQ(g_fake.opened.size(), 2u);
}

TEST_F(MusicTest, MusicOffStaysOffUntilSwitchedOn) {
  Write("music/a.wav", Wav(std::vector<int16_t>(22050 * 3, 900)));
  TOption::SetMusicEffect(0);
  ASSERT_EQ(gc_Music.Play("a.wav"), 1);
  EXPECT_EQ(gc_Music.GetWavStream().IsPlaying(), 1);  // open, but silent
  EXPECT_EQ(HalfSeconds(Run(3.0)), std::vector<int>(6, 0));
  // Playing the same name again, or a map load's resume, does not start it.
  ASSERT_EQ(gc_Music.Play("a.wav"), 1);
  gc_Music.Stop();
  gc_Music.Resume();
  EXPECT_EQ(HalfSeconds(Run(3.0)), std::vector<int>(6, 0));
  // Switched on, it starts from where it stood: one cleared half, then the track.
  TOption::SetMusicEffect(1);
  EXPECT_EQ(HalfSeconds(Run(3.0)), (std::vector<int>{0, 0, 900, 900, 900, 900}));
  TOption::SetMusicVolume(-2000);
  EXPECT_EQ(HalfSeconds(Run(1.0)), (std::vector<int>{90, 90}));
  TOption::SetMusicEffect(0);
  EXPECT_EQ(HalfSeconds(Run(1.0)), (std::vector<int>{0, 0}));
  TOption::MuiscVolume = 0;
}

TEST_F(MusicTest, WithoutADeviceNothingPlays) {
  Write("music/a.wav", Wav(std::vector<int16_t>(100, 900)));
  DSound_Shutdown();
  EXPECT_EQ(gc_Music.Play("a.wav"), 0);
  EXPECT_EQ(gc_Music.GetName(), "");
  EXPECT_EQ(gc_Music.Play(""), 0);
  gc_Music.Update();
  gc_Music.Stop();
  gc_Music.Resume();
}

}  // namespace
