// Writer of MPEG audio frames for the MP3 decoder's tests: frame headers with any field values
// (also the ones a decoder must refuse), and silent Layer III frames (all side information zero,
// so every granule decodes to zeros). Real sound comes from lame; these make the edge cases.
#pragma once

#include <cstdint>
#include <string>

namespace writers {

struct Mp3FrameFields {
  uint32_t sync = 0xFFF;  // 12 bits; 0xFFE with version 0 is MPEG-2.5
  int version = 1;        // 1 MPEG-1, 0 MPEG-2
  int layerBits = 1;      // 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
  bool crc = false;       // protection bit 0
  int bitRateIndex = 9;   // 128 kbit/s at MPEG-1 Layer III
  int sampleIndex = 0;    // 44.1 kHz at MPEG-1
  int padding = 0;
  int mode = 0;           // 0 stereo, 1 joint, 2 dual, 3 single channel
  int modeExtension = 0;
};

// The 4 header bytes, most significant first.
std::string Mp3Header(const Mp3FrameFields& f);

// Bit rate in kbit/s and sampling rate in Hz of Layer III frames (0 for free format, forbidden
// and reserved values).
int Mp3WriterBitRate(const Mp3FrameFields& f);
int Mp3WriterSampleRate(const Mp3FrameFields& f);

// Frame length in bytes, header included: Layer III (and II) 144000 x kbit/s / rate + padding
// at MPEG-1, 72000 x at MPEG-2; Layer I (12000 x kbit/s / rate + padding) x 4. 0 when the
// fields give no size.
int Mp3FrameLength(const Mp3FrameFields& f);

// A whole frame of that length: header, CRC word when asked, and zero bytes (a silent Layer III
// frame whose main data begins in itself).
std::string Mp3SilentFrame(const Mp3FrameFields& f);

// Bits written most significant first, for hand-made side information.
class Mp3BitWriter {
 public:
  void Put(uint32_t value, int bits);
  const std::string& bytes() const { return m_bytes; }
  int bitCount() const { return m_bits; }

 private:
  std::string m_bytes;
  int m_bits = 0;
};

}  // namespace writers
