#include "tools/writers/mp3_writer.h"

namespace writers {

namespace {

// kbit/s of Layer III and Layer I by MPEG-1 / MPEG-2 and index.
constexpr int kLayer3Kbps[2][16] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};
constexpr int kLayer2Kbps[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr int kLayer1Kbps[16] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
constexpr int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

}  // namespace

std::string Mp3Header(const Mp3FrameFields& f) {
  const uint32_t w = ((f.sync & 0xFFF) << 20) | (static_cast<uint32_t>(f.version & 1) << 19) |
                     (static_cast<uint32_t>(f.layerBits & 3) << 17) | (f.crc ? 0u : 1u << 16) |
                     (static_cast<uint32_t>(f.bitRateIndex & 15) << 12) | (static_cast<uint32_t>(f.sampleIndex & 3) << 10) |
                     (static_cast<uint32_t>(f.padding & 1) << 9) | (static_cast<uint32_t>(f.mode & 3) << 6) |
                     (static_cast<uint32_t>(f.modeExtension & 3) << 4);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
  return out;
}

int Mp3WriterBitRate(const Mp3FrameFields& f) {
  const int i = f.bitRateIndex & 15;
  if (f.layerBits == 3) return f.version == 1 ? kLayer1Kbps[i] : 0;
  if (f.layerBits == 2 && f.version == 1) return kLayer2Kbps[i];
  return kLayer3Kbps[f.version & 1][i];
}

int Mp3WriterSampleRate(const Mp3FrameFields& f) {
  if (f.sampleIndex < 0 || f.sampleIndex > 2) return 0;
  return kRates[f.version & 1][f.sampleIndex];
}

int Mp3FrameLength(const Mp3FrameFields& f) {
  const int kbps = Mp3WriterBitRate(f), rate = Mp3WriterSampleRate(f);
  if (!kbps || !rate) return 0;
  if (f.layerBits == 3) return (12000 * kbps / rate + f.padding) * 4;
  return (f.version == 1 ? 144000 : 72000) * kbps / rate + f.padding;
}

std::string Mp3SilentFrame(const Mp3FrameFields& f) {
  std::string out = Mp3Header(f);
  const int length = Mp3FrameLength(f);
  if (length > 4) out.append(static_cast<size_t>(length - 4), '\0');
  return out;
}

void Mp3BitWriter::Put(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    if (m_bits % 8 == 0) m_bytes.push_back('\0');
    if ((value >> i) & 1) m_bytes.back() = static_cast<char>(m_bytes.back() | (0x80 >> (m_bits % 8)));
    ++m_bits;
  }
}

}  // namespace writers
