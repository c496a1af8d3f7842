// Inside the Ombrel library: the file wrapper, the RLA header and the one loaded image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files.h"

namespace ombrel {

// A file of the caller's, through the file layer.
class TRlaFile {
 public:
  TRlaFile() = default;
  ~TRlaFile() { Close(); }
  TRlaFile(const TRlaFile&) = delete;
  TRlaFile& operator=(const TRlaFile&) = delete;

  void Close();
  // An existing regular file for reading. False when it can't be opened.
  bool OpenRead(const char* name);
  // Opens or creates the file for reading and writing, cut to length 0.
  bool OpenReadWrite(const char* name);
  // Bytes moved (fewer at the end of the file or on an error); the position advances.
  size_t Read(void* buffer, size_t n);
  size_t Write(const void* buffer, size_t n);
  // The new position from the file's beginning, or -1.
  int64_t Seek(int64_t offset);
  // -1 when closed.
  int64_t GetSize() const { return m_file.Size(); }

 private:
  plat::File m_file;
};

// A zeroed block of height rows of stride bytes, stride = 3 x width rounded up to 4.
class TDibBuffer {
 public:
  TDibBuffer(int width, int height);
  bool Valid() const { return m_bits != nullptr; }
  uint8_t* Row(int y) { return m_bits.get() + static_cast<size_t>(y) * m_stride; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  size_t Size() const { return static_cast<size_t>(m_height) * m_stride; }
  const uint8_t* Bits() const { return m_bits.get(); }

 private:
  std::unique_ptr<uint8_t[]> m_bits;
  int m_width = 0, m_height = 0;
  size_t m_stride = 0;
};

constexpr size_t kRlaHeaderSize = 740;

// The RLA header as read, numeric fields converted from big-endian.
struct TRlaHeader {
  int16_t window_left = 0, window_right = 0, window_bottom = 0, window_top = 0;
  int16_t active_left = 0, active_right = 0, active_bottom = 0, active_top = 0;
  int16_t frame = 0, storage_type = 0, num_chan = 0, num_matte = 0, num_aux = 0, revision = 0;
  char gamma[16] = {}, red_pri[24] = {}, green_pri[24] = {}, blue_pri[24] = {}, white_pt[24] = {};
  int32_t job_num = 0;
  char name[128] = {}, desc[128] = {}, program[64] = {}, machine[32] = {}, user[32] = {};
  char date[20] = {}, aspect[24] = {}, aspect_ratio[8] = {}, chan[32] = {};
  int16_t field = 0;
  char time[12] = {}, filter[32] = {};
  int16_t chan_bits = 0, matte_type = 0, matte_bits = 0, aux_type = 0, aux_bits = 0;
  char aux[32] = {}, space[36] = {};
  int32_t next = 0;
};

void ParseRlaHeader(const uint8_t (&raw)[kRlaHeaderSize], TRlaHeader& out);

// The one loaded image.
struct TRlaImage {
  TRlaHeader header;
  std::vector<uint32_t> offsets;        // scanline offset table, scanline 0 = bottom row
  std::unique_ptr<uint8_t[]> colour;    // num_chan bytes per pixel, top row first
  std::unique_ptr<uint8_t[]> alpha;     // width x height, only with a matte
  std::unique_ptr<float[]> depth;       // width x height
  std::unique_ptr<uint8_t[]> scratch;   // 4 x width depth bytes of one scanline
  size_t colourSize = 0, alphaSize = 0, depthSize = 0;
  int width = 0, height = 0;

  void Free();
};

TRlaImage& Image();

}  // namespace ombrel
