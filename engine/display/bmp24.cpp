#include <cstdint>

#include "engine/display/bm16.h"
#include "engine/data/datafile.h"
#include "engine/shell/debuglog.h"

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

constexpr uint16_t kBmpType = 19778;  // "BM"
constexpr uint32_t kFileHeaderBytes = 14, kInfoHeaderBytes = 40;

}  // namespace

int TsBmp24::Open(const char* name) {
  TDataFile file;
  if (!file.Open(name)) {
    DebugLog("TsBmp24::Open(%s) Failed", name ? name : "");
    return 0;
  }
  uint8_t fh[kFileHeaderBytes], ih[kInfoHeaderBytes];
  if (file.Read(fh, sizeof fh) != sizeof fh || Le16(fh) != kBmpType) return 0;
  if (file.Read(ih, sizeof ih) != sizeof ih) return 0;
  const uint16_t bitCount = Le16(ih + 14);
  const uint32_t compression = Le32(ih + 16);
  if (compression != 0 || bitCount != 24) return 0;
  // Only bottom-up pictures, and only pixels the file really holds.
  const int32_t width = static_cast<int32_t>(Le32(ih + 4)), height = static_cast<int32_t>(Le32(ih + 8));
  if (width <= 0 || height <= 0) return 0;
  const uint64_t stride = (uint64_t{uint32_t(width)} * 3 + 3) & ~uint64_t{3};
  const uint64_t bytes = stride * uint32_t(height);
  const uint64_t offset = Le32(fh + 10), size = static_cast<uint64_t>(file.GetSize());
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
  const uint8_t* p = m_Pixels.Data() + size_t(m_nHeight - 1 - y) * size_t(m_nStride) + size_t(x) * 3;
  b = p[0];
  g = p[1];
  r = p[2];
}

void TsBmp24::Free() {
  m_Pixels.Free();
  m_nWidth = m_nHeight = m_nStride = 0;
}
