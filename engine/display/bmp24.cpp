/*
 * Loads an uncompressed 24-bit bitmap from a data file into memory and reads single pixels out of
 * it by top-left coordinates. A file refused for its header leaves the picture loaded before in
 * place, while a failure after that point leaves the object empty. GetPixel relies on the size and
 * stride, which Open stores last.
 */
#include <cstdint>

#include "engine/display/bm16.h"
#include "engine/data/datafile.h"
#include "engine/shell/debuglog.h"
#include "platform/bmp.h"

int TsBmp24::Open(const char* name) {
  TDataFile file;
  if (!file.Open(name)) {
    DebugLog("TsBmp24::Open(%s) Failed", name ? name : "");
    return 0;
  }
  uint8_t raw[plat::kBmpHeaderBytes];
  if (file.Read(raw, sizeof raw) != sizeof raw) return 0;
  const plat::BmpHeader h = plat::ParseBmpHeader(raw);
  if (h.type != plat::kBmpType || h.compression != 0 || h.bitCount != 24) return 0;
  // Only bottom-up pictures, and only pixels the file really holds.
  const int32_t width = h.width, height = h.height;
  if (width <= 0 || height <= 0) return 0;
  const uint64_t stride = plat::Bmp24Stride(uint32_t(width));
  const uint64_t bytes = stride * uint32_t(height);
  const uint64_t offset = h.dataOffset, size = static_cast<uint64_t>(file.GetSize());
  // Testing offset first keeps size - offset from wrapping: size 100 and offset 54 leave room for
  // 46 bytes.
  if (stride > INT32_MAX || offset > size || bytes > size - offset) return 0;

  m_nWidth = m_nHeight = m_nStride = 0;
  if (!m_Pixels.Alloc(static_cast<uint32_t>(bytes)) || file.Seek(static_cast<int32_t>(offset), 0) != int32_t(offset) ||
      file.Read(m_Pixels.Data(), static_cast<uint32_t>(bytes)) != bytes) {
    m_Pixels.Free();
    return 0;
  }
  m_nWidth = width;
  m_nHeight = height;
  m_nStride = static_cast<int32_t>(stride);
  return 1;
}

void TsBmp24::GetPixel(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || !m_Pixels.Data()) return;
  // Row 0 is stored last: with height 10, y = 0 reads stored row 9.
  const uint8_t* p = m_Pixels.Data() + size_t(m_nHeight - 1 - y) * size_t(m_nStride) + size_t(x) * 3;
  b = p[0];
  g = p[1];
  r = p[2];
}

void TsBmp24::Free() {
  m_Pixels.Free();
  m_nWidth = m_nHeight = m_nStride = 0;
}
