// The MP3 front end: header fields and frame sizes, synchronisation, seeking by recorded frame
// offsets, and the bit reservoir across its wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velmora/mp3_clips.h"
#include "tools/writers/mp3_writer.h"
#include "velmora/mp3_huffman.h"
#include "velmora/mp3_stream.h"

using writers::Mp3FrameFields;

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

class Mp3Stream : public mp3test::Mp3Root {};

struct HeaderCase {
  std::string bytes;
  int version, layer, protection, bitRateIndex, sampleIndex, padding, mode, modeExtension;
  int frameSize, slots, intensityBound;
};

// Four header bytes to fields and sizes; the file holds the frame (zero body) twice.
TEST_F(Mp3Stream, HeaderFieldsAndFrameSizes) {
  const HeaderCase cases[] = {
      // MPEG-1 44.1 kHz 128 kbit/s joint stereo: 417 bytes, 418 with padding.
      {Bytes({0xFF, 0xFB, 0x90, 0x64}), 1, 3, 1, 9, 0, 0, 1, 2, 417, 417 - 36, 12},
      {Bytes({0xFF, 0xFB, 0x92, 0x64}), 1, 3, 1, 9, 0, 1, 1, 2, 418, 418 - 36, 12},
      // 48 kHz 128 kbit/s stereo: 384 bytes.
      {Bytes({0xFF, 0xFB, 0x94, 0x00}), 1, 3, 1, 9, 1, 0, 0, 0, 384, 384 - 36, 0},
      // With a CRC word: two bytes fewer of main data.
      {Bytes({0xFF, 0xFA, 0x90, 0x40}), 1, 3, 0, 9, 0, 0, 1, 0, 417, 417 - 38, 4},
      // 32 kHz 320 kbit/s single channel: the largest frame, 17 bytes of side information.
      {Bytes({0xFF, 0xFB, 0xE8, 0xC0}), 1, 3, 1, 14, 2, 0, 3, 0, 1440, 1440 - 21, 0},
      // MPEG-2 22.05 kHz 64 kbit/s stereo: 208 bytes, 17 of side information; mono 9.
      {Bytes({0xFF, 0xF3, 0x80, 0x00}), 0, 3, 1, 8, 0, 0, 0, 0, 208, 208 - 21, 0},
      {Bytes({0xFF, 0xF3, 0x80, 0xC0}), 0, 3, 1, 8, 0, 0, 3, 0, 208, 208 - 13, 0},
      // MPEG-2 16 kHz 8 kbit/s with CRC and padding.
      {Bytes({0xFF, 0xF2, 0x1A, 0xC0}), 0, 3, 0, 1, 2, 1, 3, 0, 37, 37 - 15, 0},
      // Layer II (index 9: 160 kbit/s) and Layer I (288) headers are read too; their frames are
      // not decoded.
      {Bytes({0xFF, 0xFD, 0x90, 0x00}), 1, 2, 1, 9, 0, 0, 0, 0, 522, 0, 0},
      {Bytes({0xFF, 0xFF, 0x90, 0x00}), 1, 1, 1, 9, 0, 0, 0, 0, 312, 0, 0},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.frameSize);
    const std::string frame = c.bytes + std::string(static_cast<size_t>(c.frameSize - 4), '\0');
    Write("h.mp3", frame + frame);
    TMp3BitStream stream(Path("h.mp3").c_str());
    TMp3Header h;
    ASSERT_EQ(h.Read(stream), 1);
    EXPECT_EQ(h.version, c.version);
    EXPECT_EQ(h.layer, c.layer);
    EXPECT_EQ(h.protection, c.protection);
    EXPECT_EQ(h.bitRateIndex, c.bitRateIndex);
    EXPECT_EQ(h.sampleIndex, c.sampleIndex);
    EXPECT_EQ(h.padding, c.padding);
    EXPECT_EQ(h.mode, c.mode);
    EXPECT_EQ(h.modeExtension, c.modeExtension);
    EXPECT_EQ(h.bodySize, c.frameSize - 4);
    EXPECT_EQ(h.slots, c.slots);
    EXPECT_EQ(h.intensityBound, c.intensityBound);
    // The second frame starts right after the first.
    ASSERT_EQ(h.Read(stream), 1);
    EXPECT_EQ(stream.HeaderOffset(), c.frameSize);
    EXPECT_EQ(stream.CurrentFrame(), 1);
    EXPECT_EQ(h.Read(stream), 0);
  }
}

TEST_F(Mp3Stream, SyncSkipsWhatCannotBeAHeader) {
  Mp3FrameFields f;
  const std::string frame = writers::Mp3SilentFrame(f);
  // Junk with syncs that give no frame size or layer: free format, bit rate 15, layer bits 00,
  // and an MPEG-2.5 sync (0xFFE).
  const std::string junk = "ID3\x03" + Bytes({0xFF, 0xFB, 0x00, 0x00}) + Bytes({0xFF, 0xFB, 0xF0, 0x00}) +
                           Bytes({0xFF, 0xF9, 0x90, 0x00}) + Bytes({0xFF, 0xE3, 0x90, 0x00, 0xFF});
  Write("j.mp3", junk + frame + frame);
  TMp3BitStream stream(Path("j.mp3").c_str());
  TMp3Header h;
  ASSERT_EQ(h.Read(stream), 1);
  EXPECT_EQ(stream.HeaderOffset(), static_cast<long>(junk.size()));
  EXPECT_EQ(stream.CurrentFrame(), 0);
  ASSERT_EQ(h.Read(stream), 1);
  EXPECT_EQ(stream.HeaderOffset(), static_cast<long>(junk.size() + frame.size()));
}

TEST_F(Mp3Stream, AFalseSyncBeforeTheFirstFrameIsTakenAndLaterOnesMustMatchIt) {
  Mp3FrameFields f;
  const std::string frame = writers::Mp3SilentFrame(f);
  // A plausible header inside a tag is taken as the first frame (its body swallows the real
  // first frame's start); later headers must then have its version, rate and channel mode.
  const std::string tag = "TAG" + writers::Mp3Header(f) + "xyz";
  Write("t.mp3", tag + frame + frame);
  TMp3BitStream stream(Path("t.mp3").c_str());
  TMp3Header h;
  ASSERT_EQ(h.Read(stream), 1);
  EXPECT_EQ(stream.HeaderOffset(), 3);

  // After a stereo frame, a single-channel frame and a 48 kHz frame are passed over.
  Mp3FrameFields mono = f, other = f;
  mono.mode = 3;
  other.sampleIndex = 1;
  const std::string skipped = writers::Mp3SilentFrame(mono) + writers::Mp3SilentFrame(other);
  Write("m.mp3", frame + skipped + frame);
  TMp3BitStream s2(Path("m.mp3").c_str());
  TMp3Header h2;
  ASSERT_EQ(h2.Read(s2), 1);
  ASSERT_EQ(h2.Read(s2), 1);
  EXPECT_EQ(s2.HeaderOffset(), static_cast<long>(frame.size() + skipped.size()));
  EXPECT_EQ(s2.CurrentFrame(), 1);
}

TEST_F(Mp3Stream, BodiesLargerThanTheFrameBufferFail) {
  Write("big.bin", std::string(4000, 'x'));
  TMp3BitStream stream(Path("big.bin").c_str());
  EXPECT_EQ(stream.ReadFrame(1729), 0);
  EXPECT_EQ(stream.ReadFrame(1728), 1);
  EXPECT_EQ(stream.GetBits(8), static_cast<uint32_t>('x'));
  EXPECT_EQ(stream.ReadFrame(1728), 1);
  // 544 bytes are left: the read fails, and what did not come reads as zeros.
  EXPECT_EQ(stream.ReadFrame(1728), 0);
  for (int i = 0; i < 540 / 4; ++i) stream.GetBits(32);
  EXPECT_EQ(stream.GetBits(32), 0x78787878u);  // bytes 540..543
  EXPECT_EQ(stream.GetBits(32), 0u);
}

// Frames of varying size (as in a VBR file) behind a tag, at three rates: a seek to any frame
// read so far lands on its header, and frame 0 is read again by a seek to 0.
TEST_F(Mp3Stream, SeeksLandOnFrameStarts) {
  for (int rate : {0, 1, 2}) {
    for (int version : {1, 0}) {
      SCOPED_TRACE(rate * 10 + version);
      std::string file = "ID3 tag of some bytes";
      std::vector<long> offsets;
      for (int i = 0; i < 24; ++i) {
        Mp3FrameFields f;
        f.version = version;
        f.sampleIndex = rate;
        f.bitRateIndex = 1 + (i * 7) % 14;
        f.padding = i % 3 == 1;
        offsets.push_back(static_cast<long>(file.size()));
        file += writers::Mp3SilentFrame(f);
      }
      Write("v.mp3", file);
      TMp3BitStream stream(Path("v.mp3").c_str());
      TMp3Header h;
      int frames = 0;
      while (h.Read(stream)) ++frames;
      ASSERT_EQ(frames, 24);
      for (int n : {0, 23, 5, 1, 17, 0, 12}) {
        ASSERT_EQ(h.Seek(stream, n), 1) << n;
        EXPECT_EQ(stream.HeaderOffset(), offsets[static_cast<size_t>(n)]) << n;
        EXPECT_EQ(stream.CurrentFrame(), n);
      }
      // Past the last frame there is nothing to land on.
      EXPECT_EQ(h.Seek(stream, 24), 0);
      EXPECT_EQ(h.Seek(stream, -1), 0);
    }
  }
}

TEST(Mp3Reserve, BitsReadAcrossTheWrap) {
  TMp3BitReserve r;
  std::vector<uint8_t> fill(4092, 0x55);
  r.PutBytes(fill.data(), static_cast<int>(fill.size()));
  const uint8_t pattern[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  r.PutBytes(pattern, 8);  // the last 4 bytes land at the buffer's start
  r.SetTotalBits(4092 * 8 + 4);
  EXPECT_EQ(r.GetBits(12), 0x234u);
  EXPECT_EQ(r.GetBits(32), 0x56789ABCu);
  EXPECT_EQ(r.GetBits(12), 0xDEFu);
  // Moving back by the buffer's size reads the same bytes.
  r.RewindBytes(4096);
  r.RewindBits(60);
  EXPECT_EQ(r.GetBits(8), 0x12u);

  // The Huffman reader sees the same bytes: count1 table B code 0000 is the quadruple 1 1 1 1,
  // whose four sign bits 1111 make it -1 -1 -1 -1; byte 0x0F is one such quadruple.
  TMp3BitReserve q;
  q.PutBytes(fill.data(), static_cast<int>(fill.size()));
  const uint8_t quads[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
  q.PutBytes(quads, 8);
  q.SetTotalBits(4092 * 8);
  Mp3HuffGranule g = {{0, 0, 0}, {0, 0, 0}, 1, 4092 * 8 + 64};
  float out[576];
  EXPECT_EQ(Mp3HuffmanDecode(q, g, out), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(out[i], -1.0f) << i;
  for (int i = 32; i < 576; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(q.TotalBits(), 4092 * 8 + 64);
}

}  // namespace
