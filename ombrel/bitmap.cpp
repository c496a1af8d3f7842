// The loaded colour image as a 24-bit uncompressed BMP file.
#include <cstddef>
#include <cstdint>

#include "ombrel/ombrel.h"
#include "ombrel/rla.h"

namespace ombrel {
namespace {

constexpr uint32_t kBmpHeaderSize = 54;  // 14-byte file header and 40-byte info header

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(uint8_t* p) : m_p(p) {}
  void U16(uint32_t v) {
    for (int k = 0; k < 2; ++k) *m_p++ = static_cast<uint8_t>(v >> (8 * k));
  }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) *m_p++ = static_cast<uint8_t>(v >> (8 * k));
  }

 private:
  uint8_t* m_p;
};

void BmpHeader(const TDibBuffer& dib, uint8_t (&out)[kBmpHeaderSize]) {
  out[0] = 'B', out[1] = 'M';
  LittleEndianWriter w(out + 2);
  w.U32(static_cast<uint32_t>(dib.Size() + kBmpHeaderSize));
  w.U16(0), w.U16(0);
  w.U32(kBmpHeaderSize);
  w.U32(40);
  w.U32(static_cast<uint32_t>(dib.Width()));
  w.U32(static_cast<uint32_t>(dib.Height()));  // positive: rows bottom-up
  w.U16(1), w.U16(24);
  w.U32(0), w.U32(0);        // uncompressed, no image size
  w.U32(2880), w.U32(2880);  // pixels per metre
  w.U32(0), w.U32(0);        // colours used, important colours
}

}  // namespace
}  // namespace ombrel

extern "C" OMBREL_API int RLA_SaveBitmap(const char* path) {
  const ombrel::TRlaImage& img = ombrel::Image();
  if (!path || !img.colour) return 0;
  ombrel::TDibBuffer dib(img.width, img.height);
  if (!dib.Valid()) return 0;
  const size_t numChan = static_cast<size_t>(img.header.num_chan);
  const size_t width = static_cast<size_t>(img.width);
  for (int j = 0; j < img.height; ++j) {
    const uint8_t* src = img.colour.get() + static_cast<size_t>(j) * width * numChan;
    uint8_t* dst = dib.Row(img.height - 1 - j);
    for (size_t x = 0; x < width; ++x, src += numChan, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  ombrel::TRlaFile file;
  if (!file.OpenReadWrite(path)) return 0;
  uint8_t header[ombrel::kBmpHeaderSize];
  ombrel::BmpHeader(dib, header);
  if (file.Write(header, sizeof header) != sizeof header) return 0;
  if (file.Write(dib.Bits(), dib.Size()) != dib.Size()) return 0;
  return 1;
}
