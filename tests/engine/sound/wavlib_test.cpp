/*
 * Checks the WAV reader and the sound library built on it, using files the tests write themselves.
 * A table of good and broken headers and one packaged sound go through TWavFile directly. The
 * other tests load by name through the global gc_WavLib, check slots, use counts and the debug
 * log, and pull frames from the null device to measure what was mixed. A bare name is resolved
 * against the current data directory, so SetDataDir comes before the load. The library outlives
 * each test, so its slots are emptied in between.
 */
#include "engine/sound/wavlib.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/pack.h"
#include "engine/shell/debuglog.h"
#include "tests/engine/sound_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

namespace {

using writers::WavSpec;

// One row of the parser table: a whole file image and what TWavFile must report for it. The last
// three fields are compared only when ok is 1, so rows that must fail leave them at 0.
struct ParseCase {
  const char* what;
  std::string bytes;
  int ok;
  uint32_t dataSize = 0, dataStart = 0;
  // The byte that stands for silence: 128 for unsigned 8-bit samples, 0 for signed 16-bit ones.
  int silence = 0;
};

// The filler is neither 0 nor the 0xEE that the read buffer starts with, so a first byte of 0x11
// proves that sample data arrived.
std::string Samples(size_t n) { return std::string(n, '\x11'); }

std::vector<ParseCase> ParseCases() {
  std::vector<ParseCase> c;
  auto add = [&](const char* what, const WavSpec& s, size_t n, int ok, uint32_t size = 0, uint32_t start = 0,
                 int silence = 0) { c.push_back({what, writers::BuildWav(s, Samples(n)), ok, size, start, silence}); };
  // Each case starts from a default spec and spoils one thing, hence the reset before each; a
  // leftover field could make a later row fail for the wrong reason.
  WavSpec s;
  // The samples start at 44: 12 bytes of RIFF header, 8 of fmt chunk header, 16 of fmt fields and
  // 8 of data chunk header. A longer fmt chunk moves the start by the same amount, so 18 gives 46
  // and 22 gives 50.
  add("fmt 16, 16-bit mono", s, 100, 1, 100, 44, 0);
  s = {};
  s.fmtSize = 18;
  s.bits = 8;
  s.channels = 2;
  add("fmt 18, 8-bit stereo", s, 100, 1, 100, 46, 128);
  s = {};
  s.fmtSize = 22;
  add("a longer fmt chunk is skipped", s, 100, 1, 100, 50, 0);
  s = {};
  // Added to the start of 44 in 32 bits, this size would wrap round to 28 and seem to lie inside
  // the file, so the limit has to hold for sizes near the top of the range too.
  s.dataSize = 0xFFFFFFF0u;
  add("a data size beyond the file is cut", s, 100, 1, 100, 44, 0);
  s = {};
  s.fmtSize = 14;
  add("fmt shorter than its fields", s, 100, 0);
  s = {};
  s.fmtSize = 0xFFFFFFF0u;
  add("fmt larger than the file", s, 100, 0);
  s = {};
  s.formatTag = 3;
  add("not PCM", s, 100, 0);
  s = {};
  s.channels = 3;
  // 120 bytes are a whole number of 6-byte frames, so the sample count gives no second reason to
  // refuse the file.
  add("three channels", s, 120, 0);
  s = {};
  s.bits = 12;
  add("12 bits", s, 120, 0);
  s = {};
  s.rate = 0;
  add("rate 0", s, 100, 0);
  s = {};
  s.rate = 400000;
  add("rate too high", s, 100, 0);
  s = {};
  // The default is 16-bit mono, whose frames take 2 bytes, so 4 contradicts the other fields.
  s.blockAlign = 4;
  add("block alignment not channels x bytes", s, 100, 0);
  s = {};
  s.bytesPerSecond = 0x7FFFFFFF;
  add("bytes per second not rate x alignment", s, 100, 0);
  s = {};
  // The data chunk must follow fmt directly; the reader does not search past other chunks for it.
  s.chunksBeforeData = {{"LIST", "INFOabcd"}};
  add("a chunk between fmt and data", s, 100, 0);
  std::string good = writers::BuildWav({}, Samples(100));
  // Offsets of the four tags in a file with a 16-byte fmt chunk: the data tag sits at 12 + 8 + 16
  // = 36. Overwriting the first letter is enough to break a tag.
  for (auto [at, what] : {std::pair{0, "no RIFF"}, {8, "no WAVE"}, {12, "no fmt"}, {36, "no data"}}) {
    std::string b = good;
    b[at] = 'X';
    c.push_back({what, b, 0});
  }
  // 30 bytes end inside the fmt fields, which run from offset 20 to 35.
  c.push_back({"header cut short", good.substr(0, 30), 0});
  c.push_back({"empty file", "", 0});
  return c;
}

class WavLibTest : public SoundRootTest {
 protected:
  // Releases once per outstanding Load, since a slot is freed only when its count reaches 0, and
  // does so before the base class shuts the sound device down. Slot 0 is skipped because it is
  // what a failed Load returns.
  void TearDown() override {
    for (int i = 1; i < TWavLib::kSlots; ++i)
      while (gc_WavLib.GetCount(i) > 0) gc_WavLib.Release(i);
    SoundRootTest::TearDown();
  }
  // \sound\<name>: a 22050 Hz mono 16-bit sound of frames samples of value.
  void Sound(const std::string& name, int16_t value = 10000, size_t frames = 2000) {
    Write("sound/" + name, Wav(std::vector<int16_t>(frames, value)));
  }
};

TEST_F(WavLibTest, ParserTable) {
  for (const ParseCase& c : ParseCases()) {
    Write("sound/t.wav", c.bytes);
    SetDataDir("\\sound");
    TWavFile f;
    ASSERT_EQ(f.Open("t.wav"), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(f.GetDataSize(), c.dataSize) << c.what;
    EXPECT_EQ(f.GetDataStart(), c.dataStart) << c.what;
    EXPECT_EQ(f.GetSilenceByte(), c.silence) << c.what;
    std::vector<uint8_t> buf(300, 0xEE);
    // Asking for 300 bytes yields the 100 there are, and the next read yields 0 until Rewind.
    EXPECT_EQ(f.Read(buf.data(), 300), c.dataSize) << c.what;
    EXPECT_EQ(buf[0], 0x11) << c.what;
    EXPECT_EQ(f.Read(buf.data(), 300), 0u) << c.what;
    f.Rewind();
    EXPECT_EQ(f.Read(buf.data(), 10), 10u) << c.what;
    f.Close();
    EXPECT_EQ(f.GetDataSize(), 0u);
  }
}

TEST_F(WavLibTest, ReadsStopAtTheDataChunksEndAndComeFromPackages) {
  // A chunk behind the samples is not part of them.
  std::string bytes = Wav(std::vector<int16_t>(50, 7)) + "LIST" + std::string(4, '\x04') + "abcd";
  // The sound exists only inside the package, so a successful Open shows that the reader falls
  // back on it.
  Write("Data/Main.dat", writers::BuildPack({{"sound\\p.wav", bytes}}));
  gc_PackSet.SetPackageName(0, "Main.dat");
  gc_PackSet.Init();
  SetDataDir("\\sound");
  TWavFile f;
  ASSERT_EQ(f.Open("p.wav"), 1);
  std::vector<uint8_t> buf(200);
  // 50 samples of 2 bytes make 100, although the file goes on with the LIST chunk. Byte 98 is the
  // low byte of the last sample, and byte 100 keeps the zero the buffer was created with.
  EXPECT_EQ(f.Read(buf.data(), 200), 100u);
  EXPECT_EQ(buf[0], 7);
  EXPECT_EQ(buf[98], 7);
  EXPECT_EQ(buf[100], 0);
}

TEST_F(WavLibTest, SameNameSharesASlotUntilBothReleases) {
  Sound("a.wav");
  SetDataDir("\\sound");
  int a = gc_WavLib.Load("a.wav");
  ASSERT_EQ(a, 1);
  EXPECT_EQ(gc_WavLib.Load("a.wav"), a);
  EXPECT_EQ(gc_WavLib.Load("\\sound\\a.wav"), a);  // the same name once made data-relative
  // Two bare loads and one by full name count as three uses, so the sound stays loaded through two
  // releases and goes with the third.
  EXPECT_EQ(gc_WavLib.GetCount(a), 3);
  EXPECT_STREQ(gc_WavLib.GetWav(a)->GetName(), "\\sound\\a.wav");
  gc_WavLib.Release(a);
  gc_WavLib.Release(a);
  EXPECT_EQ(gc_WavLib.GetWav(a)->IsLoaded(), 1);
  gc_WavLib.Release(a);
  EXPECT_EQ(gc_WavLib.GetCount(a), 0);
  EXPECT_EQ(gc_WavLib.GetWav(a)->IsLoaded(), 0);
  EXPECT_STREQ(gc_WavLib.GetWav(a)->GetName(), "");
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, 0), kNoVoice);
  // The same bare name under another data directory is another sound.
  Write("sound2/a.wav", Wav(std::vector<int16_t>(100, 5)));
  int one = gc_WavLib.Load("a.wav");
  SetDataDir("\\sound2");
  int two = gc_WavLib.Load("a.wav");
  EXPECT_NE(one, two);
  EXPECT_NE(two, 0);
  // Empty names and numbers out of range do nothing.
  EXPECT_EQ(gc_WavLib.Load(""), 0);
  EXPECT_EQ(gc_WavLib.Load(nullptr), 0);
  gc_WavLib.Release(0);
  gc_WavLib.Release(100);
}

TEST_F(WavLibTest, NamesOfAnyLengthLoadAndAreFoundAgain) {
  Sound("effects/weapons/heavy/sword_swing.wav");
  SetDataDir("\\sound\\effects\\weapons\\heavy");
  const std::string name = "\\sound\\effects\\weapons\\heavy\\sword_swing.wav";
  ASSERT_GT(name.size(), 31u);
  const int slot = gc_WavLib.Load("sword_swing.wav");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(gc_WavLib.GetWav(slot)->GetName(), name);
  EXPECT_EQ(gc_WavLib.Load(name.c_str()), slot);
  EXPECT_EQ(gc_WavLib.GetCount(slot), 2);
  EXPECT_EQ(gc_WavLib.Play(slot, 0, 0, 0), 0);
}

TEST_F(WavLibTest, AFullLibraryAndAMissingFileFailWithTheLogLine) {
  SetDataDir("\\sound");
  for (int i = 1; i < TWavLib::kSlots; ++i) {
    std::string name = testing_support::Cat("s", std::to_string(i), ".wav");
    Sound(name, 100, 10);
    // Free slots are handed out from 1 upwards, so the i-th sound lands in slot i.
    ASSERT_EQ(gc_WavLib.Load(name.c_str()), i);
  }
  Sound("last.wav", 100, 10);
  EXPECT_EQ(gc_WavLib.Load("last.wav"), 0);
  EXPECT_NE(DebugLogText().find("TWavLib::Load(last.wav) Fail\r\n"), std::string::npos);
  gc_WavLib.Release(40);
  EXPECT_EQ(gc_WavLib.Load("last.wav"), 40);
  EXPECT_EQ(gc_WavLib.Load("missing.wav"), 0);
  EXPECT_NE(DebugLogText().find("TWavLib::Load(missing.wav) Fail\r\n"), std::string::npos);
}

TEST_F(WavLibTest, ASoundCutShortLoadsWhatItHoldsAndIsNamed) {
  std::string cut = Wav(std::vector<int16_t>(2000, 5000));
  // Removes 1000 of the 4000 sample bytes but leaves the header, which still announces 4000.
  cut.resize(cut.size() - 1000);
  Write("sound/cut.wav", cut);
  Sound("whole.wav");
  SetDataDir("\\sound");
  ClearDebugLog();
  EXPECT_NE(gc_WavLib.Load("whole.wav"), 0);
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_NE(gc_WavLib.Load("cut.wav"), 0);
  EXPECT_EQ(DebugLogText(), "Error Load WAV file \\sound\\cut.wav\r\n");
}

TEST_F(WavLibTest, VolumeFloorAndTheSoundOption) {
  Sound("a.wav");
  SetDataDir("\\sound");
  int a = gc_WavLib.Load("a.wav");
  TOption::SoundVolume = -2000;
  // The sound's own volume is added to the option's, in hundredths of a decibel: -2000 - 501 =
  // -2501 is below the floor of -2500 and takes no voice, while one step louder still plays.
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, -501), kNoVoice);
  EXPECT_EQ(RenderLeft(10)[5], 0);
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, -500), 0);  // plays at -2500 on voice 0
  // -2500 is -25 dB, a factor of 10^(-25/20) or about 0.0562, which turns 10000 into 562.
  EXPECT_NEAR(RenderLeft(10)[5], 562, 1);
  gc_WavLib.StopAll();
  TOption::SoundVolume = 0;
  TOption::SoundEffect = 0;
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, 0), kNoVoice);
  EXPECT_EQ(RenderLeft(10)[5], 0);
}

TEST_F(WavLibTest, ThreeVoicesThenNone) {
  Sound("a.wav", 1000, 2000);
  SetDataDir("\\sound");
  int a = gc_WavLib.Load("a.wav");
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, 0), 0);
  // The second argument asks for looping, so voice 1 is the one still sounding after the others
  // have run out.
  EXPECT_EQ(gc_WavLib.Play(a, 1, 0, 0), 1);
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, 0), 2);
  EXPECT_EQ(gc_WavLib.Play(a, 0, 0, 0), kNoVoice);  // all three busy: nothing plays
  // Three voices of 1000 each add up in the mix.
  EXPECT_EQ(RenderLeft(10)[5], 3000);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(gc_WavLib.IsPlaying(a, v), 1);
  // The one-shots end; the looping voice goes on until it is stopped.
  RenderLeft(2000);
  EXPECT_EQ(gc_WavLib.IsPlaying(a, 0), 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(a, 1), 1);
  EXPECT_EQ(RenderLeft(10)[5], 1000);
  gc_WavLib.Stop(a, 1);
  EXPECT_EQ(RenderLeft(10)[5], 0);
  EXPECT_EQ(gc_WavLib.Play(a, 0, -10000, 0), 0);  // a free voice again; pan hard left
  std::vector<int16_t> out(20);
  plat::audio::PullNullDevice(out.data(), 10);
  // Frames are interleaved left then right, so 10 and 11 are the two channels of frame 5.
  EXPECT_EQ(out[10], 1000);
  EXPECT_EQ(out[11], 0);
  // A voice that did not play is not a voice: stopping it does nothing.
  gc_WavLib.Stop(a, kNoVoice);
  EXPECT_EQ(gc_WavLib.Play(0, 0, 0, 0), kNoVoice);
  EXPECT_EQ(gc_WavLib.Play(100, 0, 0, 0), kNoVoice);
  EXPECT_EQ(gc_WavLib.Play(50, 0, 0, 0), kNoVoice);  // not in use
  EXPECT_EQ(gc_WavLib.IsPlaying(0, 0), 0);
}

TEST_F(WavLibTest, WithoutADeviceNothingLoads) {
  DSound_Shutdown();
  Sound("a.wav");
  SetDataDir("\\sound");
  EXPECT_EQ(gc_WavLib.Load("a.wav"), 0);
  EXPECT_NE(DebugLogText().find("TWavLib::Load(a.wav) Fail\r\n"), std::string::npos);
  EXPECT_EQ(gc_WavLib.Play(1, 0, 0, 0), kNoVoice);
}

}  // namespace
