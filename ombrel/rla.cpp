// RLA reading: header, scanline offset table and the run-length blocks of colour, matte and
// depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "ombrel/ombrel.h"
#include "ombrel/rla.h"
#include "platform/system.h"

namespace ombrel {
namespace {

uint32_t Be32(const uint8_t* b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// Big-endian header fields, read in order.
class HeaderReader {
 public:
  explicit HeaderReader(const uint8_t* p) : m_p(p) {}
  void I16(int16_t& v) {
    v = static_cast<int16_t>((m_p[0] << 8) | m_p[1]);
    m_p += 2;
  }
  void I32(int32_t& v) {
    v = static_cast<int32_t>(Be32(m_p));
    m_p += 4;
  }
  template <size_t N>
  void Text(char (&v)[N]) {
    std::memcpy(v, m_p, N);
    m_p += N;
  }

 private:
  const uint8_t* m_p;
};

const char kCaption[] = "Ombrel\xE9\x94\x99\xE8\xAF\xAF";  // Ombrel错误
const char kProgramMark[] = "3DStudioMAX : ( Z L P )";

void ShowError(const char* text) { plat::MessageBox(text, kCaption, plat::kMbIconError | plat::kMbTopmost); }

// The program field must hold the mark; a field without a terminator is not text at all.
bool ProgramIsMax(const char (&program)[64]) {
  if (!std::memchr(program, 0, sizeof program)) return false;
  return std::strstr(program, kProgramMark) != nullptr;
}

// One scanline's bytes and the read position in them.
struct Scanline {
  const uint8_t* bytes;
  size_t size;
  size_t pos = 0;

  // The next coded block: its code bytes, or false when its length or the length word itself
  // lies past the scanline.
  bool NextBlock(const uint8_t*& code, size_t& n) {
    if (size - pos < 2) return false;
    n = (size_t{bytes[pos]} << 8) | bytes[pos + 1];
    if (size - pos - 2 < n) return false;
    code = bytes + pos + 2;
    pos += 2 + n;
    return true;
  }

  bool SkipBlock() {
    const uint8_t* code;
    size_t n;
    return NextBlock(code, n);
  }

  // Decodes the next block into width bytes at dst, dst + stride, ... Decoding stops when the
  // block is used up or width bytes were produced: the rest of a 16-bit block holds the low
  // bytes, and a run that crosses into them is cut at the width. A run that reaches past the
  // block refuses the file.
  bool DecodeBlock(uint8_t* dst, size_t stride, size_t width) {
    const uint8_t* code;
    size_t n;
    if (!NextBlock(code, n)) return false;
    size_t at = 0, made = 0;
    while (at < n && made < width) {
      unsigned c = code[at++];
      if (c >= 128) {
        size_t count = 256 - c;
        if (n - at < count) return false;
        count = std::min(count, width - made);
        for (size_t k = 0; k < count; ++k) dst[(made + k) * stride] = code[at + k];
        at += count;
        made += count;
      } else {
        if (at >= n) return false;
        const size_t count = std::min<size_t>(c + 1, width - made);
        uint8_t v = code[at++];
        for (size_t k = 0; k < count; ++k) dst[(made + k) * stride] = v;
        made += count;
      }
    }
    return true;
  }
};

// Only the top eight mantissa bits count, and no exponent is special: 0 gives 2^-127.
float DepthFromBytes(const uint8_t* b) {
  const uint32_t bits = Be32(b);
  int e = static_cast<int>((bits >> 23) & 0xFF) - 127;
  float mantissa = 1.0f;
  for (int k = 1; k <= 8; ++k)
    if ((bits >> (23 - k)) & 1u) mantissa += std::ldexp(1.0f, -k);
  float value = std::ldexp(mantissa, e);
  return (bits & 0x80000000u) ? -value : value;
}

template <typename T>
std::unique_ptr<T[]> Zeroed(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]());
}

bool DecodeScanline(TRlaImage& img, Scanline& line, int row) {
  const TRlaHeader& h = img.header;
  const size_t width = static_cast<size_t>(img.width);
  const size_t numChan = static_cast<size_t>(h.num_chan);
  uint8_t* pixels = img.colour.get() + static_cast<size_t>(row) * width * numChan;
  // chan_bits was checked to be 16.
  for (size_t c = 0; c < 3; ++c)
    if (!line.DecodeBlock(pixels + c, numChan, width)) return false;
  if (h.num_matte > 0) {
    bool ok = h.matte_bits == 16 ? line.DecodeBlock(img.alpha.get() + static_cast<size_t>(row) * width, 1, width)
                                 : line.SkipBlock();
    if (!ok) return false;
  }
  if (line.pos >= line.size) return true;
  uint8_t* scratch = img.scratch.get();
  std::memset(scratch, 0, 4 * width);
  for (size_t k = 0; k < 4; ++k)
    if (!line.DecodeBlock(scratch + k, 4, width)) return false;
  float* depth = img.depth.get() + static_cast<size_t>(row) * width;
  for (size_t j = 0; j < width; ++j) depth[j] = DepthFromBytes(scratch + 4 * j);
  return true;
}

bool Load(TRlaImage& img, const char* path) {
  TRlaFile file;
  if (!file.OpenRead(path)) return false;

  uint8_t raw[kRlaHeaderSize];
  if (file.Read(raw, sizeof raw) != sizeof raw) return false;
  TRlaHeader& h = img.header;
  ParseRlaHeader(raw, h);
  if (!ProgramIsMax(h.program)) {
    ShowError("Format Error \n\xE5\x8F\xAA\xE6\x94\xAF\xE6\x8C\x81" "3DMAX\xE7\x9A\x84ZLP\xE6\xA0\xBC\xE5\xBC\x8F(\xE6\x9C\x89"
              "Alpha\xE5\x92\x8CZChannels)!");  // 只支持3DMAX的ZLP格式(有Alpha和ZChannels)!
    return false;
  }
  if (h.chan_bits != 16) {
    ShowError("\xE5\x8F\xAA\xE6\x94\xAF\xE6\x8C\x81" "16\xE4\xBD\x8D\xE8\x89\xB2!");  // 只支持16位色!
    return false;
  }

  const int width = h.active_right - h.active_left + 1;
  const int height = h.active_top - h.active_bottom + 1;
  // Fewer than three colour channels would put the blue bytes of one pixel into the next.
  if (width <= 0 || height <= 0 || h.num_chan < 3) return false;
  img.width = width;
  img.height = height;

  // The offset table must be in the file before it is read, and every scanline long enough to
  // code its row before the picture is allocated: two code bytes make at most 128 bytes, so a
  // row of width x num_chan bytes needs a 64th of that. So the buffers stay within a fixed
  // multiple of the file's size.
  const int64_t fileSize = file.GetSize();
  if (fileSize < static_cast<int64_t>(kRlaHeaderSize) + 4 * int64_t{height}) return false;
  std::vector<uint8_t> table(4 * static_cast<size_t>(height));
  if (file.Read(table.data(), table.size()) != table.size()) return false;
  img.offsets.resize(static_cast<size_t>(height));
  for (size_t i = 0; i < img.offsets.size(); ++i) img.offsets[i] = Be32(&table[4 * i]);
  const int64_t rowBytes = int64_t{width} * h.num_chan;
  for (int64_t i = 0, end = fileSize; i < height; ++i) {
    // Scanline i ends where scanline i - 1 begins (scanline 0 at the end of the file).
    const int64_t begin = img.offsets[static_cast<size_t>(i)];
    if (begin >= end || 64 * (end - begin) < rowBytes) return false;
    end = begin;
  }

  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  img.colourSize = pixels * static_cast<size_t>(h.num_chan);
  img.colour = Zeroed<uint8_t>(img.colourSize);
  if (h.num_matte > 0) {
    img.alphaSize = pixels;
    img.alpha = Zeroed<uint8_t>(img.alphaSize);
  }
  img.depthSize = pixels * sizeof(float);
  img.depth = Zeroed<float>(pixels);
  img.scratch = Zeroed<uint8_t>(4 * static_cast<size_t>(width));
  if (!img.colour || (h.num_matte > 0 && !img.alpha) || !img.depth || !img.scratch) return false;

  std::vector<uint8_t> buffer;
  int64_t end = fileSize;
  for (int i = 0; i < height; ++i) {
    const int64_t begin = img.offsets[static_cast<size_t>(i)];
    const size_t length = static_cast<size_t>(end - begin);
    if (buffer.size() < length) buffer.resize(length);
    if (file.Seek(begin) != begin || file.Read(buffer.data(), length) != length) return false;
    Scanline line{buffer.data(), length};
    if (!DecodeScanline(img, line, height - 1 - i)) return false;
    end = begin;
  }
  img.scratch.reset();
  return true;
}

// Frees the buffers when the library unloads.
TRlaImage g_RlaImage;

}  // namespace

void ParseRlaHeader(const uint8_t (&raw)[kRlaHeaderSize], TRlaHeader& h) {
  HeaderReader r(raw);
  r.I16(h.window_left), r.I16(h.window_right), r.I16(h.window_bottom), r.I16(h.window_top);
  r.I16(h.active_left), r.I16(h.active_right), r.I16(h.active_bottom), r.I16(h.active_top);
  r.I16(h.frame), r.I16(h.storage_type), r.I16(h.num_chan), r.I16(h.num_matte), r.I16(h.num_aux), r.I16(h.revision);
  r.Text(h.gamma), r.Text(h.red_pri), r.Text(h.green_pri), r.Text(h.blue_pri), r.Text(h.white_pt);
  r.I32(h.job_num);
  r.Text(h.name), r.Text(h.desc), r.Text(h.program), r.Text(h.machine), r.Text(h.user);
  r.Text(h.date), r.Text(h.aspect), r.Text(h.aspect_ratio), r.Text(h.chan);
  r.I16(h.field);
  r.Text(h.time), r.Text(h.filter);
  r.I16(h.chan_bits), r.I16(h.matte_type), r.I16(h.matte_bits), r.I16(h.aux_type), r.I16(h.aux_bits);
  r.Text(h.aux), r.Text(h.space);
  r.I32(h.next);
}

void TRlaImage::Free() {
  header = TRlaHeader{};
  offsets.clear();
  offsets.shrink_to_fit();
  colour.reset();
  alpha.reset();
  depth.reset();
  scratch.reset();
  colourSize = alphaSize = depthSize = 0;
  width = height = 0;
}

TRlaImage& Image() { return g_RlaImage; }

}  // namespace ombrel

using ombrel::Image;

extern "C" {

OMBREL_API int RLA_Open(const char* path) {
  ombrel::TRlaImage& img = Image();
  img.Free();
  bool ok = false;
  try {
    ok = ombrel::Load(img, path);
  } catch (...) {  // the scanline buffer's growth; nothing may leave the library
    ok = false;
  }
  if (!ok) img.Free();
  return ok ? 1 : 0;
}

OMBREL_API unsigned char* RLA_GetImagePtr(void) { return Image().colour.get(); }

OMBREL_API unsigned char* RLA_GetAlphaPtr(void) { return Image().alpha.get(); }

OMBREL_API float* RLA_GetZChannelsPtr(void) { return Image().depth.get(); }

OMBREL_API int RLA_GetWindowSize(int* width, int* height) {
  const ombrel::TRlaImage& img = Image();
  if (width) *width = img.width;
  if (height) *height = img.height;
  return img.height;
}

OMBREL_API void RLA_FreeResource(void) { Image().Free(); }

}  // extern "C"
