// The exported interface: opening and refusing streams, the format record, buffer sizes, loads,
// rewinds and seeks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/velmora/mp3_clips.h"
#include "tools/writers/mp3_writer.h"

using mp3test::Sound;
using testing_support::MessageBoxCapture;
using writers::Mp3FrameFields;

namespace {

int OpenFiles() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::string Silent(const Mp3FrameFields& f, int frames) {
  std::string s;
  for (int i = 0; i < frames; ++i) s += writers::Mp3SilentFrame(f);
  return s;
}

// A clip for lame to make: file name, rate, channels, lame's options.
struct LameClip {
  const char* name;
  int rate, channels;
  std::vector<std::string> lame;
};

Mp3FrameFields Mono22() {
  Mp3FrameFields f;
  f.version = 0;
  f.bitRateIndex = 8;
  f.mode = 3;
  return f;
}

class Mp3Exports : public mp3test::Mp3Root {
 protected:
  // The loads of a whole pass: each load's return value and the buffer after it.
  struct Pass {
    std::vector<int> results;
    std::vector<std::vector<uint8_t>> buffers;
    bool operator==(const Pass&) const = default;
  };
  static Pass Load(uint32_t bytes, int maxLoads = 1000) {
    Pass p;
    std::vector<uint8_t> buf(bytes, 0x5A);
    for (int i = 0; i < maxLoads; ++i) {
      const int r = Mp3LoadBuffer(buf.data());
      p.results.push_back(r);
      p.buffers.push_back(buf);
      if (r != 0) break;
    }
    return p;
  }
};

TEST_F(Mp3Exports, AMissingFileShowsBothBoxesAndLeavesNoStream) {
  MessageBoxCapture boxes;
  TMp3Format f{};
  const std::string path = Path("missing.mp3");
  EXPECT_EQ(MP3Open(path.c_str(), &f), 1);
  EXPECT_EQ(MP3GetState(), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Error opening file: " + path);
  EXPECT_EQ(boxes.boxes()[0].caption, "Invalid handle");
  EXPECT_EQ(boxes.boxes()[0].flags, plat::kMbOk);
  EXPECT_EQ(boxes.boxes()[1].text, "No header found!");
  EXPECT_EQ(boxes.boxes()[1].caption, "File format error");
  EXPECT_EQ(boxes.boxes()[1].flags, plat::kMbIconError);
  EXPECT_EQ(Mp3SetBufferSize(4608), 0);
  EXPECT_EQ(MP3SetPosition(0), 0);
  uint8_t buf[4608];
  EXPECT_EQ(Mp3LoadBuffer(buf), -1);
}

// Streams the decoder does not take: each open returns 1, leaves no stream and its file closed.
TEST_F(Mp3Exports, RefusedStreams) {
  struct Case {
    const char* name;
    Mp3FrameFields fields;
    std::vector<std::string> boxes;
  };
  Mp3FrameFields layer2, freeFormat, forbidden, mpeg25, rate3;
  layer2.layerBits = 2;
  freeFormat.bitRateIndex = 0;
  forbidden.bitRateIndex = 15;
  mpeg25.sync = 0xFFE;
  mpeg25.version = 0;
  rate3.sampleIndex = 3;
  freeFormat.padding = forbidden.padding = 0;
  const Case cases[] = {
      {"layer2", layer2, {}},
      {"free", freeFormat, {"No header found!"}},
      {"forbidden", forbidden, {"No header found!"}},
      {"mpeg25", mpeg25, {"No header found!"}},
      {"rate3", rate3, {"Unknown sample frequency in header", "No header found!"}},
  };
  const int before = OpenFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frames whose size the fields do not give are written at 417 bytes.
    std::string frame = writers::Mp3SilentFrame(c.fields);
    if (frame.size() == 4) frame.append(413, '\0');
    Write(c.name, frame + frame + frame);
    MessageBoxCapture boxes;
    TMp3Format f{};
    EXPECT_EQ(MP3Open(Path(c.name).c_str(), &f), 1);
    EXPECT_EQ(MP3GetState(), 0);
    ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(boxes.boxes()[i].text, c.boxes[i]);
    if (c.boxes.size() == 2) {
      EXPECT_EQ(boxes.boxes()[0].caption, "Stream not supported");
    }
    EXPECT_EQ(OpenFiles(), before);
  }
  // A null path or record is a failed open too.
  TMp3Format f{};
  EXPECT_EQ(MP3Open(nullptr, &f), 1);
  EXPECT_EQ(MP3GetState(), 0);
  Write("ok.mp3", Silent(Mp3FrameFields{}, 3));
  EXPECT_EQ(MP3Open(Path("ok.mp3").c_str(), nullptr), 1);
  EXPECT_EQ(MP3GetState(), 0);
  EXPECT_EQ(OpenFiles(), before);
}

TEST_F(Mp3Exports, FormatRecordBytes) {
  struct Case {
    Mp3FrameFields fields;
    std::vector<uint8_t> bytes;
    uint32_t frameBytes, bufferBytes;
  };
  const Case cases[] = {
      {Mp3FrameFields{},
       {0x01, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04, 0x00,
        0x10, 0x00, 0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x20, 0x62, 0x05, 0x00},
       4608, 350208},
      {Mono22(),
       {0x01, 0x00, 0x01, 0x00, 0x22, 0x56, 0x00, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x02, 0x00,
        0x10, 0x00, 0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x88, 0x58, 0x01, 0x00},
       1152, 87552},
  };
  for (const Case& c : cases) {
    Write("f.mp3", Silent(c.fields, 4));
    TMp3Format f;
    std::memset(&f, 0xAB, sizeof(f));
    ASSERT_EQ(MP3Open(Path("f.mp3").c_str(), &f), 1);
    ASSERT_EQ(MP3GetState(), 1);
    std::vector<uint8_t> got(sizeof(f));
    std::memcpy(got.data(), &f, sizeof(f));
    EXPECT_EQ(got, c.bytes);
    EXPECT_EQ(Mp3FrameBytes(f), c.frameBytes);
    EXPECT_EQ(Mp3StreamBufferSize(f), c.bufferBytes);
    MP3Close();
  }
  // Every half of a 48 kHz stereo buffer holds whole frames too.
  TMp3Format f48{};
  f48.blockAlign = 4;
  f48.samplesPerSec = 48000;
  f48.avgBytesPerSec = 192000;
  EXPECT_EQ(Mp3StreamBufferSize(f48), 377856u);
  EXPECT_EQ(Mp3StreamBufferSize(f48) / 2 % 4608, 0u);
}

TEST_F(Mp3Exports, BufferSizes) {
  EXPECT_EQ(Mp3SetBufferSize(350208), 0);  // no stream
  Write("s.mp3", Silent(Mp3FrameFields{}, 100));
  TMp3Format f{};
  ASSERT_EQ(MP3Open(Path("s.mp3").c_str(), &f), 1);
  EXPECT_EQ(Mp3SetBufferSize(4000), 0);
  EXPECT_EQ(Mp3SetBufferSize(4607), 0);
  EXPECT_EQ(Mp3SetBufferSize(4608), 1);
  // 350208 bytes: 76 frames a load; the 100-frame stream ends in the second load.
  EXPECT_EQ(Mp3SetBufferSize(350208), 1);
  std::vector<uint8_t> buf(350208, 0x7F);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 0);
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), 350208);
  std::fill(buf.begin(), buf.end(), 0x7F);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 1);
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), 24 * 4608);
  EXPECT_EQ(buf[24 * 4608], 0x7F);

  // A mono MPEG-2 frame is 1152 bytes: a load fills as many of them as fit.
  Write("m.mp3", Silent(Mono22(), 100));
  ASSERT_EQ(MP3Open(Path("m.mp3").c_str(), &f), 1);
  EXPECT_EQ(Mp3SetBufferSize(1151), 0);
  EXPECT_EQ(Mp3SetBufferSize(4000), 1);
  std::vector<uint8_t> small(4000, 0x7F);
  EXPECT_EQ(Mp3LoadBuffer(small.data()), 0);
  EXPECT_EQ(std::count(small.begin(), small.begin() + 3456, 0), 3456);
  EXPECT_EQ(small[3456], 0x7F);
}

// Each half of the music buffer is filled with sound: the loads of a whole half decode what the
// frame-by-frame decode gives, with nothing left out between them.
TEST_F(Mp3Exports, HalfBuffersHoldWholeFramesAtEveryRate) {
  const LameClip cases[] = {
      {"h44.mp3", 44100, 2, {"-b", "128"}},
      {"h22m.mp3", 22050, 1, {"-b", "32", "-m", "m", "--resample", "22.05"}},
      {"h48.mp3", 48000, 2, {"-b", "96", "--resample", "48"}},
      {"h16m.mp3", 16000, 1, {"-b", "24", "-m", "m", "--resample", "16"}},
  };
  for (const LameClip& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Encode(c.name, Sound::Sweep, c.rate, c.channels, 2.2, c.lame);
    const mp3test::Decoded byFrame = mp3test::DecodeAll(path);
    TMp3Format f{};
    ASSERT_EQ(MP3Open(path.c_str(), &f), 1);
    const uint32_t half = Mp3StreamBufferSize(f) / 2;
    EXPECT_EQ(half % Mp3FrameBytes(f), 0u);
    const mp3test::Decoded byHalf = mp3test::DecodeAll(path, half);
    ASSERT_GE(byHalf.loads, 2);
    ASSERT_LE(byHalf.samples.size(), byFrame.samples.size());
    EXPECT_TRUE(std::equal(byHalf.samples.begin(), byHalf.samples.end(), byFrame.samples.begin()));
  }
}

TEST_F(Mp3Exports, PositionsOnlyAmongFramesRead) {
  EXPECT_EQ(MP3SetPosition(0), 0);
  Write("p.mp3", Silent(Mp3FrameFields{}, 40));
  TMp3Format f{};
  ASSERT_EQ(MP3Open(Path("p.mp3").c_str(), &f), 1);
  EXPECT_EQ(f.highestFrame, 0u);
  EXPECT_EQ(MP3SetPosition(10), 0);  // only frame 0 has been read
  EXPECT_EQ(MP3SetPosition(-1), 0);
  EXPECT_EQ(MP3SetPosition(0), 1);
  ASSERT_EQ(Mp3SetBufferSize(20 * 4608), 1);
  std::vector<uint8_t> buf(20 * 4608);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 0);
  EXPECT_EQ(MP3SetPosition(10), 1);
  EXPECT_EQ(MP3SetPosition(21), 0);
}

// A rewind in the middle or at the end repeats the first pass load for load, at every rate,
// CBR and VBR, with a tag in front of the first frame.
TEST_F(Mp3Exports, LoadsAcrossARewindRepeatTheFirstPass) {
  const LameClip cases[] = {
      {"r44.mp3", 44100, 2, {"-b", "128"}},
      {"r48.mp3", 48000, 2, {"-t", "-b", "128", "--resample", "48"}},
      {"r44v.mp3", 44100, 2, {"-V", "3"}},
      {"r22m.mp3", 22050, 1, {"-t", "-b", "32", "-m", "m", "--resample", "22.05"}},
  };
  for (const LameClip& c : cases) {
    SCOPED_TRACE(c.name);
    Encode(c.name, Sound::Clicks, c.rate, c.channels, 1.5, c.lame);
    const std::string tagged = std::string("ID3\x04", 4) + std::string(60, '\0') + Read(c.name);
    Write(c.name, tagged);
    TMp3Format f{};
    ASSERT_EQ(MP3Open(Path(c.name).c_str(), &f), 1);
    ASSERT_EQ(MP3GetState(), 1);
    const uint32_t bytes = 5 * Mp3FrameBytes(f);
    ASSERT_EQ(Mp3SetBufferSize(static_cast<int>(bytes)), 1);
    const Pass first = Load(bytes);
    ASSERT_GE(first.results.size(), 3u);
    EXPECT_EQ(first.results.back(), 1);
    MP3Rewind();
    EXPECT_TRUE(Load(bytes) == first);
    // Rewound after two loads.
    MP3Rewind();
    Load(bytes, 2);
    MP3Rewind();
    EXPECT_TRUE(Load(bytes) == first);
  }
}

// After a seek the decoder starts afresh at the frame asked for: a few frames on, its output is
// that of an unbroken decode, frame for frame, so the seek landed on that frame's start.
TEST_F(Mp3Exports, SeeksLandOnTheFrameAskedFor) {
  const LameClip cases[] = {
      {"k44v.mp3", 44100, 2, {"-V", "2"}},
      {"k48.mp3", 48000, 2, {"-t", "-b", "160", "--resample", "48"}},
      {"k32.mp3", 32000, 2, {"-t", "-b", "64", "--resample", "32"}},
      {"k24m.mp3", 24000, 1, {"-V", "5", "-m", "m", "--resample", "24"}},
  };
  for (const LameClip& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Encode(c.name, Sound::Sweep, c.rate, c.channels, 1.2, c.lame);
    const mp3test::Decoded whole = mp3test::DecodeAll(path);
    const size_t frame = Mp3FrameBytes(whole.format) / 2;  // samples a frame
    const size_t frames = whole.samples.size() / frame;
    ASSERT_GT(frames, 30u);

    TMp3Format f{};
    ASSERT_EQ(MP3Open(path.c_str(), &f), 1);
    ASSERT_EQ(Mp3SetBufferSize(static_cast<int>(Mp3FrameBytes(f))), 1);
    std::vector<int16_t> buf(frame);
    for (int i = 0; i < 25; ++i) ASSERT_EQ(Mp3LoadBuffer(buf.data()), 0);
    for (int target : {12, 3, 20}) {
      SCOPED_TRACE(target);
      ASSERT_EQ(MP3SetPosition(target), 1);
      std::vector<std::vector<int16_t>> after;
      for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(Mp3LoadBuffer(buf.data()), 0) << i;
        after.push_back(buf);
      }
      // Frames whose main data began before the seek bring no samples: find how many. The
      // first two frames written still carry the reset's silence in their overlap and filter.
      int skipped = -1;
      for (int s = 0; s < 8 && skipped < 0; ++s) {
        const size_t at = (static_cast<size_t>(target) + 2 + static_cast<size_t>(s)) * frame;
        if (std::equal(after[2].begin(), after[2].end(), whole.samples.begin() + static_cast<long>(at))) skipped = s;
      }
      ASSERT_GE(skipped, 0);
      for (size_t i = 2; i < after.size(); ++i) {
        const size_t at = (static_cast<size_t>(target) + i + static_cast<size_t>(skipped)) * frame;
        EXPECT_TRUE(std::equal(after[i].begin(), after[i].end(), whole.samples.begin() + static_cast<long>(at))) << i;
      }
    }
  }
}

// A seek that fails (the frame asked for is cut short) frees the decoder once: later loads
// report nothing to do, and the stream closes cleanly.
TEST_F(Mp3Exports, AFailedSeekLeavesTheStreamWithoutADecoder) {
  Mp3FrameFields fields;
  const std::string frame = writers::Mp3SilentFrame(fields);
  Write("cut.mp3", Silent(fields, 10) + frame.substr(0, 100));
  TMp3Format f{};
  ASSERT_EQ(MP3Open(Path("cut.mp3").c_str(), &f), 1);
  ASSERT_EQ(Mp3SetBufferSize(4608), 1);
  std::vector<uint8_t> buf(4608);
  int loads = 0;
  while (Mp3LoadBuffer(buf.data()) == 0) ++loads;
  EXPECT_EQ(loads, 10);
  ASSERT_EQ(MP3SetPosition(10), 1);  // its header was found, its body never came
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), -1);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), -1);
  EXPECT_EQ(Mp3SetBufferSize(4608), 0);
  EXPECT_EQ(MP3GetState(), 1);
  MP3Rewind();
  MP3Close();
  EXPECT_EQ(MP3GetState(), 0);
  ASSERT_EQ(MP3Open(Path("cut.mp3").c_str(), &f), 1);
  EXPECT_EQ(MP3GetState(), 1);
}

TEST_F(Mp3Exports, TheEndOfTheStream) {
  Write("e.mp3", Silent(Mp3FrameFields{}, 3));
  TMp3Format f{};
  ASSERT_EQ(MP3Open(Path("e.mp3").c_str(), &f), 1);
  std::vector<uint8_t> buf(4608, 0x11);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), -1);  // no buffer size yet
  ASSERT_EQ(Mp3SetBufferSize(4608), 1);
  EXPECT_EQ(Mp3LoadBuffer(nullptr), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Mp3LoadBuffer(buf.data()), 0) << i;
  // The stream ended with the last load's frame: the next loads decode nothing and say so.
  std::fill(buf.begin(), buf.end(), 0x11);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 1);
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 1);
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0x11), 4608);
  MP3Rewind();
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), 0);
  MP3Close();
  EXPECT_EQ(Mp3LoadBuffer(buf.data()), -1);
}

}  // namespace
