// Writer of MPEG audio frames for the MP3 decoder's tests: frame headers with any field values
// (also the ones a decoder must refuse), silent Layer III frames, and Layer III frames built from
// given side information, scale factors and quantised values (block types, mixed blocks, stereo
// modes and damaged lengths that an encoder like lame never writes). Real sound comes from lame;
// these make the edge cases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// One channel of one granule of a Layer III frame.
struct Mp3GranuleSpec {
  int globalGain = 170;
  int scalefacCompress = 0;  // 4 bits at MPEG-1, 9 bits at MPEG-2
  int blockType = 0;         // 0 normal (no window switching), 1 start, 2 short, 3 stop
  bool mixed = false;        // the mixed-block flag, written for block types 1 to 3
  int tables[3] = {1, 1, 1}; // table_select of the big-value regions: 0, 1, 2, 3, 5 or 6
  int subblockGain[3] = {0, 0, 0};
  int region0Count = 7, region1Count = 13;  // normal blocks only
  bool preflag = false, scalefacScale = false;
  int count1Table = 0;       // 0 table A, 1 table B
  // The transmitted scale factors in the order they are written (each below 2^slen of its
  // place; missing ones are written as 0). The places follow scalefac_compress and the block
  // kind: MPEG-1 long 11 x slen1 and 10 x slen2 (granule 1 without the scfsi groups), short
  // 18 + 18, mixed 8 + 9 with slen1 and 18 with slen2; MPEG-2 the partitions of nr_of_sfb.
  std::vector<int> scalefactors;
  // Quantised values in coded order (short blocks window by window inside each band). Past
  // 2 x big values only -1, 0 and 1 (count1 quadruples).
  int values[576] = {};
  int bigValues = -1;        // pairs coded as big values; -1: as few as the values allow
  // A damaged granule: when not -1, written in the side information instead of the true value.
  int part23Length = -1;
  int bigValuesField = -1;
};

struct Mp3FrameSpec {
  Mp3FrameFields header;     // bit rate large enough for the main data (320 / 160 kbit/s)
  int scfsi[2][4] = {};      // MPEG-1 only, by channel
  Mp3GranuleSpec gr[2][2];   // [granule][channel]; MPEG-2 uses granule 0 only
};

// The bit length of each scale factor that granule gr of channel ch transmits, in order.
std::vector<int> Mp3ScaleFactorBits(const Mp3FrameSpec& f, int gr, int ch);

// A whole frame whose main data begins in itself (main_data_begin 0), zero-padded; "" when the
// main data does not fit the frame or a value does not fit its table or place.
std::string Mp3Layer3Frame(const Mp3FrameSpec& f);

// Bits written most significant first, for hand-made side information.
class Mp3BitWriter {
 public:
  void Put(uint32_t value, int bits);
  void PutCode(const char* bits);  // a code written as a string of '0' and '1'
  const std::string& bytes() const { return m_bytes; }
  int bitCount() const { return m_bits; }

 private:
  std::string m_bytes;
  int m_bits = 0;
};

}  // namespace writers
