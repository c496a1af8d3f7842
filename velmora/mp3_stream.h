// The MP3 front end: the file reader that finds frame headers and hands out frame bodies bit by
// bit, the frame header with its frame-size arithmetic and seeking, and the Layer III bit
// reservoir.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files.h"

class TMp3BitStream {
 public:
  static constexpr int kFrameBufferSize = 1728;  // the largest MPEG-1 frame body

  // Opens the file (a game path) for reading. When it cannot be opened, shows "Error opening
  // file: " + path ("Invalid handle") and every later read fails.
  explicit TMp3BitStream(const char* path);
  ~TMp3BitStream();
  TMp3BitStream(const TMp3BitStream&) = delete;
  TMp3BitStream& operator=(const TMp3BitStream&) = delete;

  bool IsOpen() const { return m_file.IsOpen(); }

  // Finds the next frame header from the file position. Not strict: any 0xFFF sync with a
  // valid layer and bit-rate index; strict: also the first header's version, sampling
  // frequency and single-channel mode. Bit-rate indices 0 (free format) and 15 and layer bits
  // 00 are never a header. On a match the word holds the 4 header bytes and the frame index
  // goes up by one. 0 at the end of the file.
  int GetHeader(uint32_t* word, bool strict);

  // Reads size bytes of frame body (at most kFrameBufferSize) and restarts the bit reader at
  // its first byte. 1 only when all bytes came.
  int ReadFrame(int size);

  // The next n (1..32) bits of the frame body, most significant first; zeros past the buffer.
  uint32_t GetBits(int n);

  // Keeps the sync, version and sampling-frequency bits of the first header as the pattern
  // later headers must match, and whether that stream is single channel.
  void SetSyncWord(uint32_t header);

  long GetFileSize();
  // Positions the file at byte offset; the next header found becomes frame index frame.
  int SeekToOffset(long offset, int frame);
  void Close();

  const uint8_t* Frame() const { return m_frame; }
  int FrameSize() const { return m_frameSize; }
  int CurrentFrame() const { return m_current; }
  int HighestFrame() const { return m_highest; }
  // File offset of the header found last.
  long HeaderOffset() const { return m_headerOffset; }

 private:
  // The file is read through a buffer: headers are hunted for one byte at a time.
  size_t ReadBytes(uint8_t* out, size_t n);
  int NextByte();  // -1 at the end of the file

  static constexpr size_t kReadAhead = 32768;
  plat::File m_file;
  uint8_t m_in[kReadAhead];
  size_t m_inPos = 0, m_inLen = 0;
  uint8_t m_frame[kFrameBufferSize + 8] = {};  // the tail keeps bit reads inside the array
  int m_frameSize = 0;
  int m_bitPos = 0;
  uint32_t m_syncWord = 0;
  bool m_single = false;
  int m_current = -1;
  int m_highest = -1;
  long m_headerOffset = 0;
  long m_filePos = 0;
};

class TMp3Header {
 public:
  int layer = 0;           // 1..3
  int protection = 1;      // 1: no CRC
  int bitRateIndex = 0;
  int padding = 0;
  int modeExtension = 0;
  int version = 1;         // 1 MPEG-1, 0 MPEG-2
  int mode = 0;            // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
  int sampleIndex = 0;     // 0..2
  int subbands = 32;       // Layers I and II only
  int intensityBound = 0;
  uint8_t copyright = 0, original = 0;
  uint16_t crc = 0;
  int bodySize = 0;        // frame size - 4 header bytes
  int slots = 0;           // Layer III main-data bytes
  bool initialSync = false;

  // Reads the next header and its frame body (strict after the first header). The first header
  // fixes version and sampling frequency; index 3 shows "Unknown sample frequency in header"
  // ("Stream not supported") and fails. 0 when no further frame could be read.
  int Read(TMp3BitStream& stream);

  // Frame size, body size and Layer III slots from the fields; returns the frame size.
  int CalcFrameSize();

  int SampleRate() const;
  int Channels() const { return mode == 3 ? 1 : 2; }
  int SamplesPerFrame() const;  // per channel
  int SideInfoSize() const;

  // Moves the stream so that frame n is the frame read last (its header and body in the frame
  // buffer). Frames are found again by the file offsets recorded when they were first read, so a
  // seek lands on a frame start at every rate and bit rate. 1 or 0.
  int Seek(TMp3BitStream& stream, int n);
  // The number of frames a file of this size holds at this frame's size without padding.
  int MaxFrames(TMp3BitStream& stream);

 private:
  std::vector<uint32_t> m_frameOffsets;  // file offset of every frame read so far, by index
};

// The last 4096 bytes of Layer III main data and a bit reader over them.
class TMp3BitReserve {
 public:
  static constexpr int kSize = 4096;

  TMp3BitReserve();

  uint32_t GetBits(int n);  // n 0..32
  uint32_t Get1Bit() { return GetBits(1); }
  void PutByte(uint8_t b);
  void PutBytes(const uint8_t* p, int n);
  void RewindBits(int n) { m_totalBits -= n; }
  void RewindBytes(int n) { m_totalBits -= 8 * n; }
  void SkipBits(int n) { m_totalBits += n; }

  // Bits read so far; the read position is this modulo 8 x 4096.
  int TotalBits() const { return m_totalBits; }
  void SetTotalBits(int bits) { m_totalBits = bits; }
  // The buffer; its first 8 bytes repeat after the end, so 8 bytes from any index can be read
  // without wrapping.
  const uint8_t* Data() const { return m_buf; }

 private:
  int m_writeOffset = 0;
  int m_totalBits = 0;
  uint8_t m_buf[kSize + 8] = {};
};
