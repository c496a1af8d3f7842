/*
 * Loads, converts, edits, draws and saves 16-bit pictures held in memory in the screen's pixel
 * format. Open reads a BM16 header and pixels, then brings them to native byte order and the
 * screen's format; a file without that mark goes to LoadBmp, which builds the pixels one by one
 * from a 24-bit picture. Save writes the pixels with the screen's current mask, which lets a later
 * Open tell whether to convert.
 */
#include "engine/display/bm16.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "platform/bytes.h"

namespace {

using plat::Le32;
using plat::PutLe32;

constexpr uint32_t kHeaderBytes = 16;

// The pixels are little-endian 16-bit words in the file and in memory alike.
void SwapPixelsOnBigEndian(uint16_t* p, size_t n) {
  // The cast drops the bits shifted above 16: 0x1234 becomes 0x123412, then 0x3412.
  if constexpr (std::endian::native == std::endian::big)
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint16_t>(p[i] << 8 | p[i] >> 8);
}

}  // namespace

TsBmp16::TsBmp16() = default;

int TsBmp16::New(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  const uint64_t bytes = uint64_t(uint32_t(width)) * uint32_t(height) * 2;
  // Negative sizes are refused first, and the 32-bit limit is tested before the cast, so Alloc
  // never gets a truncated count. A 640 x 480 picture takes 614400 bytes.
  if (width < 0 || height < 0 || bytes > UINT32_MAX || !m_Pixels.Alloc(static_cast<uint32_t>(bytes))) {
    m_Pixels.Free();
    DebugLog("TsBmp16::New(%d,%d) Failed", width, height);
    return 0;
  }
  return 1;
}

int TsBmp16::Open(const char* name, int grey) {
  if (!name || !*name) return 0;
  TDataFile file;
  if (!file.Open(name)) {
    DebugLog("TsBmp16::Open(%s) Failed", name);
    return 0;
  }
  const uint32_t got = file.Read(m_Header, kHeaderBytes);
  if (std::memcmp(m_Header, "BM16", 4) != 0) {
    // Closed first, because LoadBmp opens the same name again.
    file.Close();
    return LoadBmp(name);
  }
  const uint32_t width = Le32(m_Header + 4), height = Le32(m_Header + 8);
  const uint64_t bytes = uint64_t{width} * height * 2;
  // The order matters: a full header means the size is at least 16, so the subtraction cannot
  // wrap. Up to here the old size and pixels are untouched.
  const uint64_t size = static_cast<uint64_t>(file.GetSize());
  // The pixels must be in the file: a size taken from its header allocates nothing more.
  if (got != kHeaderBytes || width > INT32_MAX || height > INT32_MAX || bytes > size - kHeaderBytes) return 0;
  m_nWidth = static_cast<int32_t>(width);
  m_nHeight = static_cast<int32_t>(height);
  if (!m_Pixels.Alloc(static_cast<uint32_t>(bytes))) return 0;
  // A short read drops the whole picture rather than keeping partly filled pixels.
  if (file.Read(m_Pixels.Data(), static_cast<uint32_t>(bytes)) != bytes) {
    Free();
    return 0;
  }
  // ConvertFormat needs native words, and MakeGrey reads the fields by the screen's layout, so
  // these steps must stay in this order.
  SwapPixelsOnBigEndian(GetPixels(), size_t(width) * height);
  ConvertFormat();
  if (grey) MakeGrey();
  m_bFromBmp = 0;
  return 1;
}

int TsBmp16::LoadBmp(const char* name) {
  TsBmp24 bmp;
  if (!bmp.Open(name)) return 0;
  m_bFromBmp = 1;
  if (!New(bmp.GetWidth(), bmp.GetHeight())) return 0;
  // Rows are filled top first, and MakeColor16 already gives screen pixels, so ConvertFormat is
  // not called on this path.
  uint16_t* out = GetPixels();
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      uint8_t r = 0, g = 0, b = 0;
      bmp.GetPixel(x, y, r, g, b);
      *out++ = MakeColor16(r, g, b);
    }
  return 1;
}

void TsBmp16::ConvertFormat() {
  const uint32_t recorded = Le32(m_Header + 12);
  if (recorded == DirectDraw::GetRGB16Mask() || !m_Pixels.Data()) return;
  // A recorded 0xFFFF has bit 15 set and goes to 5-5-5; 0x7FFF goes to 5-6-5. The recorded mask
  // stays as it was, so Open calls this just once per load.
  if (recorded & 0x8000)
    Convert565To555(m_nWidth, m_nHeight, GetPixels());
  else
    Convert555To565(m_nWidth, m_nHeight, GetPixels());
}

void TsBmp16::MakeGrey() {
  const PixelLayout& f = ScreenPixelLayout();
  uint16_t* p = GetPixels();
  if (!p || m_nWidth <= 0 || m_nHeight <= 0) return;
  for (size_t i = 0, n = size_t(m_nWidth) * size_t(m_nHeight); i < n; ++i) {
    const uint32_t r = (p[i] & f.redMask) >> f.redShift, g = (p[i] & f.greenMask) >> f.greenShift,
                   b = (p[i] & f.blueMask) >> f.blueShift;
    // The cap keeps v within five bits. White in 5-6-5 is (31 + 63 + 31) / 3 = 41, which would
    // spill out of red and blue, so it becomes 31.
    const uint32_t v = std::min<uint32_t>((r + g + b) / 3, 31);
    p[i] = static_cast<uint16_t>(v << f.redShift | v << f.greenShift | v << f.blueShift);
  }
}

int TsBmp16::Save(const char* path, plat::FileBatch* into) {
  const uint64_t bytes = uint64_t(uint32_t(std::max(m_nWidth, 0))) * uint32_t(std::max(m_nHeight, 0)) * 2;
  // Refused before the file is created, so a size without enough pixels behind it is never read
  // past the block.
  if (bytes && (!m_Pixels.Data() || m_Pixels.Size() < bytes)) return 0;
  TFile file;
  file.CreateWhole(path);
  std::memcpy(m_Header, "BM16", 4);
  PutLe32(m_Header + 4, static_cast<uint32_t>(m_nWidth));
  PutLe32(m_Header + 8, static_cast<uint32_t>(m_nHeight));
  PutLe32(m_Header + 12, DirectDraw::GetRGB16Mask());
  file.Write(m_Header, kHeaderBytes);
  if constexpr (std::endian::native == std::endian::big) {
    // Swaps a copy, so the picture in memory stays in native order.
    std::vector<uint16_t> le(GetPixels(), GetPixels() + bytes / 2);
    SwapPixelsOnBigEndian(le.data(), le.size());
    file.Write(le.data(), static_cast<uint32_t>(bytes));
  } else if (bytes) {
    file.Write(m_Pixels.Data(), static_cast<uint32_t>(bytes));
  }
  // The result is that of the commit, either at once or into the caller's batch.
  return into ? file.CommitInto(*into) : file.Commit();
}

void TsBmp16::Draw(int x, int y, uint16_t* destination) {
  // Level 32 takes the plain copy, which is not given the destination.
  if (m_nAlpha == 32)
    CopyBlock16(x, y, m_nWidth, m_nHeight, GetPixels());
  else
    CopyBlock16Scaled(x, y, m_nWidth, m_nHeight, GetPixels(), m_nAlpha, destination);
}

void TsBmp16::SetPixel(int x, int y, uint16_t colour) {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || !m_Pixels.Data()) return;
  const size_t i = size_t(y) * size_t(m_nWidth) + size_t(x);
  // The size may be set without a matching block after a failed New, so the index is also held
  // against the block itself.
  if (i < m_Pixels.Size() / 2) GetPixels()[i] = colour;
}

void TsBmp16::SetAlpha(int level) {
  if (level >= 0 && level <= 32) m_nAlpha = level;
}

void TsBmp16::Free() {
  m_Pixels.Free();
  // With the size at 0, SetPixel and MakeGrey return early; the fade level, header and BMP flag
  // are kept.
  m_nWidth = m_nHeight = 0;
}
