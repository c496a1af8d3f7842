/*
 * Locates MPEG audio frame headers in a buffered file, unpacks their fields, loads the frame
 * bodies and keeps a ring of Layer III main data that is read bit by bit. TMp3Header::Read drives
 * the stream: GetHeader finds the four header bytes, CalcFrameSize turns the fields into a body
 * size, and ReadFrame then takes the body from the position right behind the header, so this order
 * is fixed. The first accepted header sets the pattern that makes later searches strict. Seeking
 * reuses the offsets Read records and goes through Read again.
 */
#include "velmora/mp3_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "velmora/mp3_tables.h"

namespace {

// kbit/s by [MPEG-1?][layer - 1][index] for Layers I and II; Layer III comes from the tables.
constexpr uint16_t kLayer12BitRate[2][2][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0}},
};

int BitRateKbps(int version, int layer, int index) {
  if (index < 0 || index > 15) return 0;
  if (layer == 3) return mp3tab::kLayer3BitRate[version][index];
  if (layer == 1 || layer == 2) return kLayer12BitRate[version][layer - 1][index];
  return 0;
}

// What any header must have: the 12-bit sync, a layer, a bit rate that gives a frame size.
bool IsHeader(uint32_t h) {
  // MPEG-2.5 headers clear the twelfth sync bit, so they fail here and bit 19 alone can tell
  // MPEG-1 from MPEG-2.
  if ((h >> 20) != 0xFFF) return false;
  if (((h >> 17) & 3) == 0) return false;
  const uint32_t rate = (h >> 12) & 15;
  return rate != 0 && rate != 15;
}

// Layer, bit rate and padding are left out of the mask, so a strict search lets them change from
// frame to frame.
constexpr uint32_t kSyncMask = 0xFFF80C00;  // sync, version, sampling frequency

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMp3BitStream

TMp3BitStream::TMp3BitStream(const char* path) {
  if (!path || !m_file.OpenRead(path)) {
    plat::MessageBox(std::string("Error opening file: ") + (path ? path : ""), "Invalid handle", plat::kMbOk);
  }
}

TMp3BitStream::~TMp3BitStream() = default;

void TMp3BitStream::Close() {
  m_file.Close();
  m_inPos = m_inLen = 0;
}

size_t TMp3BitStream::ReadBytes(uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (m_inPos == m_inLen) {
      // A large read goes straight into its place; small ones refill the buffer.
      if (n - done >= kReadAhead) return done + m_file.Read(out + done, n - done);
      // Clearing the position before the refill leaves position and length both 0 at the end of
      // the file, which still reads as an empty buffer.
      m_inPos = 0;
      m_inLen = m_file.Read(m_in, kReadAhead);
      if (m_inLen == 0) break;
    }
    const size_t k = std::min(n - done, m_inLen - m_inPos);
    std::memcpy(out + done, m_in + m_inPos, k);
    m_inPos += k;
    done += k;
  }
  return done;
}

int TMp3BitStream::NextByte() {
  if (m_inPos == m_inLen) {
    m_inPos = 0;
    m_inLen = m_file.Read(m_in, kReadAhead);
    if (m_inLen == 0) return -1;
  }
  return m_in[m_inPos++];
}

// Slides a four-byte window over the file while start stays at m_filePos - 4. With a header two
// bytes past position P, two bytes are shifted in, start becomes P + 2 and m_filePos P + 6, where
// the body begins.
int TMp3BitStream::GetHeader(uint32_t* word, bool strict) {
  if (!m_file.IsOpen()) return 0;
  uint8_t b[4];
  if (ReadBytes(b, 4) != 4) return 0;
  long start = m_filePos;
  m_filePos += 4;
  uint32_t h = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  for (;;) {
    bool match = IsHeader(h);
    if (match && strict) {
      // Only single channel against the rest is compared, so stereo and joint stereo frames may
      // alternate.
      match = (h & kSyncMask) == m_syncWord && (((h >> 6) & 3) == 3) == m_single;
    }
    if (match) break;
    // One byte further on: the same as moving back 3 bytes and reading 4 again.
    const int c = NextByte();
    if (c < 0) return 0;
    ++m_filePos;
    ++start;
    h = (h << 8) | static_cast<uint32_t>(c);
  }
  *word = h;
  m_headerOffset = start;
  ++m_current;
  if (m_current > m_highest) m_highest = m_current;
  return 1;
}

int TMp3BitStream::ReadFrame(int size) {
  m_bitPos = 0;
  if (!m_file.IsOpen() || size < 0 || size > kFrameBufferSize) return 0;
  const size_t got = ReadBytes(m_frame, static_cast<size_t>(size));
  m_filePos += static_cast<long>(got);
  // Zeroing the remainder keeps bytes of an earlier, longer frame out of bit reads past this body.
  std::memset(m_frame + got, 0, sizeof(m_frame) - got);
  m_frameSize = size;
  return got == static_cast<size_t>(size) ? 1 : 0;
}

uint32_t TMp3BitStream::GetBits(int n) {
  if (n <= 0 || n > 32) return 0;
  uint32_t byte = static_cast<uint32_t>(m_bitPos >> 3);
  if (byte + 5 > sizeof(m_frame)) return 0;
  uint64_t v = 0;
  for (int i = 0; i < 5; ++i) v = (v << 8) | m_frame[byte + i];
  // Five bytes hold 40 bits, enough for 32 bits starting at any bit of a byte (7 + 32 = 39). At
  // m_bitPos 13 the load starts at byte 1 and the shift is 29, which pushes out the 5 bits already
  // consumed.
  v <<= 24 + (m_bitPos & 7);  // the wanted bits at the top of 64
  m_bitPos += n;
  return static_cast<uint32_t>(v >> (64 - n));
}

void TMp3BitStream::SetSyncWord(uint32_t header) {
  m_syncWord = header & kSyncMask;
  m_single = ((header >> 6) & 3) == 3;
}

long TMp3BitStream::GetFileSize() {
  const int64_t size = m_file.Size();
  return size < 0 ? 0 : static_cast<long>(size);
}

int TMp3BitStream::SeekToOffset(long offset, int frame) {
  if (!m_file.IsOpen() || offset < 0) return 0;
  if (m_file.Seek(offset, plat::File::From::Begin) != offset) return 0;
  // The read-ahead belongs to the old position; if kept, the next header search would run over
  // stale bytes.
  m_inPos = m_inLen = 0;
  m_filePos = offset;
  // GetHeader adds one when it finds a header, so that header gets exactly the index frame.
  m_current = frame - 1;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// TMp3Header

int TMp3Header::SampleRate() const { return mp3tab::kSampleRate[version][sampleIndex]; }

int TMp3Header::SamplesPerFrame() const {
  if (layer == 1) return 384;
  return (layer == 3 && version == 0) ? 576 : 1152;
}

int TMp3Header::SideInfoSize() const {
  if (version == 1) return mode == 3 ? 17 : 32;
  return mode == 3 ? 9 : 17;
}

// For MPEG-1 Layer III at 128 kbit/s and 44100 Hz, stereo, without padding or CRC: 144 * 128000 /
// 44100 truncates to 417, the body is 413 bytes and slots is 417 - 32 - 4 = 381.
int TMp3Header::CalcFrameSize() {
  const int bitRate = BitRateKbps(version, layer, bitRateIndex) * 1000;
  const int rate = SampleRate();
  int frameSize;
  if (layer == 1) {
    frameSize = (12 * bitRate / rate + padding) * 4;
  } else {
    frameSize = (version == 1 ? 144 : 72) * bitRate / rate + padding;
  }
  bodySize = frameSize - 4;
  slots = 0;
  if (layer == 3) {
    slots = frameSize - SideInfoSize() - (protection ? 0 : 2) - 4;
    if (slots < 0) slots = 0;
  }
  return frameSize;
}

int TMp3Header::Read(TMp3BitStream& stream) {
  uint32_t h = 0;
  if (!stream.GetHeader(&h, initialSync)) return 0;
  if (!initialSync) {
    version = static_cast<int>((h >> 19) & 1);
    int index = static_cast<int>((h >> 10) & 3);
    // Refused before it can index the sample-rate table; initialSync stays false, so another call
    // searches non-strictly again.
    if (index == 3) {
      plat::MessageBox("Unknown sample frequency in header", "Stream not supported", plat::kMbIconError);
      return 0;
    }
    sampleIndex = index;
    stream.SetSyncWord(h);
    initialSync = true;
  }
  protection = static_cast<int>((h >> 16) & 1);
  padding = static_cast<int>((h >> 9) & 1);
  layer = 4 - static_cast<int>((h >> 17) & 3);
  bitRateIndex = static_cast<int>((h >> 12) & 15);
  mode = static_cast<int>((h >> 6) & 3);
  modeExtension = static_cast<int>((h >> 4) & 3);
  copyright = static_cast<uint8_t>((h >> 3) & 1);
  original = static_cast<uint8_t>((h >> 2) & 1);
  intensityBound = mode == 1 ? 4 * modeExtension + 4 : 0;

  // Subbands of Layer II by the bit rate per channel and the sampling frequency.
  if (layer == 1) {
    subbands = 32;
  } else if (version == 0) {
    subbands = 30;
  } else {
    const int perChannel = BitRateKbps(version, layer, bitRateIndex) / (mode == 3 ? 1 : 2);
    if (perChannel <= 48) subbands = sampleIndex == 2 ? 12 : 8;
    else subbands = (sampleIndex == 1 || perChannel <= 80) ? 27 : 30;
  }
  // A joint stereo bound can exceed the coded subbands: modeExtension 3 gives 16, which is cut to
  // 8 when only 8 subbands exist.
  intensityBound = std::min(intensityBound, subbands);

  CalcFrameSize();
  if (!stream.ReadFrame(bodySize)) return 0;
  // The CRC is the first 16 bits of the body, so reading it also moves the bit reader on to the
  // data behind it.
  if (protection == 0) crc = static_cast<uint16_t>(stream.GetBits(16));

  // Frames are found again by their offsets; one entry for every frame read for the first time.
  const int index = stream.CurrentFrame();
  // Frames reread after a seek have an index below the table size and add nothing, so entry i
  // stays the offset of frame i.
  if (index >= 0 && static_cast<size_t>(index) == m_frameOffsets.size()) {
    m_frameOffsets.push_back(static_cast<uint32_t>(stream.HeaderOffset()));
  }
  return 1;
}

// With frames 0 to 9 recorded and n = 25, it jumps to frame 9 and reads forward to 25, recording
// the new offsets on the way. Fails until a first frame has been read.
int TMp3Header::Seek(TMp3BitStream& stream, int n) {
  if (n < 0 || m_frameOffsets.empty()) return 0;
  const int known = static_cast<int>(m_frameOffsets.size()) - 1;
  const int k = std::min(n, known);
  if (!stream.SeekToOffset(static_cast<long>(m_frameOffsets[static_cast<size_t>(k)]), k)) return 0;
  if (!Read(stream)) return 0;
  while (stream.CurrentFrame() < n) {
    if (!Read(stream)) return 0;
  }
  return 1;
}

// Works from the frame read last, so one must have been read. The whole file size is divided,
// including bytes that are not audio frames, which makes the result an estimate.
int TMp3Header::MaxFrames(TMp3BitStream& stream) {
  const int withoutPadding = bodySize - padding + 4;
  if (withoutPadding <= 0) return 0;
  return static_cast<int>(stream.GetFileSize() / withoutPadding);
}

// ---------------------------------------------------------------------------------------------
// TMp3BitReserve

TMp3BitReserve::TMp3BitReserve() = default;

void TMp3BitReserve::PutByte(uint8_t b) {
  m_buf[m_writeOffset] = b;
  if (m_writeOffset < 8) m_buf[kSize + m_writeOffset] = b;
  m_writeOffset = (m_writeOffset + 1) & (kSize - 1);
}

// Copies in runs that stop at the end of the ring. At write offset 4090, 10 bytes become a run of
// 6 and, from offset 0, a run of 4 that is also copied to 4096..4099.
void TMp3BitReserve::PutBytes(const uint8_t* p, int n) {
  while (n > 0) {
    int run = std::min(n, kSize - m_writeOffset);
    std::memcpy(m_buf + m_writeOffset, p, static_cast<size_t>(run));
    if (m_writeOffset < 8) {
      int mirror = std::min(run, 8 - m_writeOffset);
      std::memcpy(m_buf + kSize + m_writeOffset, p, static_cast<size_t>(mirror));
    }
    m_writeOffset = (m_writeOffset + run) & (kSize - 1);
    p += run;
    n -= run;
  }
}

uint32_t TMp3BitReserve::GetBits(int n) {
  if (n <= 0 || n > 32) return 0;
  // The mask wraps the position, even one rewound below zero: -8 bits gives byte 4095. The
  // five-byte load may then run past the end, where the mirrored bytes continue the data. Nothing
  // checks that the bytes were already written; that is up to the caller.
  const uint32_t byte = static_cast<uint32_t>(m_totalBits >> 3) & (kSize - 1);
  uint64_t v = 0;
  for (int i = 0; i < 5; ++i) v = (v << 8) | m_buf[byte + static_cast<uint32_t>(i)];
  v <<= 24 + (m_totalBits & 7);
  m_totalBits += n;
  return static_cast<uint32_t>(v >> (64 - n));
}
