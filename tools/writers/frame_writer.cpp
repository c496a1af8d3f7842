/*
 * Encodes pixel grids as run-length frames, each a header followed by the runs of its rows. The
 * three frame functions share one row splitter: each gives it a function that classes a pixel and
 * another that writes a finished stretch. The longest stretch passed to the splitter is what keeps
 * a count from spilling into the bits that mark the run's type. The single-run functions at the
 * end leave that limit to their caller.
 */
#include "tools/writers/frame_writer.h"

#include <algorithm>

#include "tools/writers/le_bytes.h"

namespace writers {
namespace {

// Splits each row into stretches of equal class and writes each through emit(class, first, n),
// n at most maxRun.
template <class ClassFn, class EmitFn>
void Rows(int width, int height, int maxRun, ClassFn cls, EmitFn emit) {
  // The run restarts with each row, so none crosses a row's end. A row of 300 equal pixels with
  // maxRun 127 is emitted as 127, 127 and 46. A zero width or height emits nothing, leaving a
  // frame of header alone.
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      const int k = cls(y * width + x);
      int n = 1;
      while (x + n < width && n < maxRun && cls(y * width + x + n) == k) ++n;
      emit(k, y * width + x, n);
      x += n;
    }
  }
}

}  // namespace

std::string FrameHeader(int32_t width, int32_t height, int32_t dx, int32_t dy) {
  std::string out;
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  // Negative offsets pass through the cast as two's complement, so -1 is written as 0xFFFFFFFF.
  Put32(out, static_cast<uint32_t>(dx));
  Put32(out, static_cast<uint32_t>(dy));
  return out;
}

std::string ByteRunFrame(int width, int height, const std::vector<int>& pixels, int dx, int dy) {
  std::string out = FrameHeader(width, height, dx, dy);
  // 127 is the longest run for both types: an opaque count must stay below 128, and 128 + 127 =
  // 255 is the largest byte. Pixels of different indices share a run, since only transparency is
  // compared.
  Rows(width, height, 127, [&](int i) { return pixels[size_t(i)] < 0 ? 0 : 1; },
       [&](int k, int first, int n) {
         if (!k) {
           out += ByteRunSkip(n);
           return;
         }
         out.push_back(static_cast<char>(n));
         for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(pixels[size_t(first + i)]));
       });
  return out;
}

std::string ShadowRunFrame(int width, int height, const std::vector<uint8_t>& shadow, int dx, int dy) {
  std::string out = FrameHeader(width, height, dx, dy);
  Rows(width, height, 127, [&](int i) { return shadow[size_t(i)] ? 1 : 0; },
       [&](int k, int, int n) { out += k ? ShadowRun(n) : ByteRunSkip(n); });
  return out;
}

std::string AlphaRunFrame(int width, int height, const std::vector<AlphaPixel>& pixels, int dx, int dy) {
  std::string out = FrameHeader(width, height, dx, dy);
  // The top two bits of the word mark the type, which leaves 14 for the count, hence 0x3FFF. Only
  // the kind is compared, so edge pixels of differing alpha share a run.
  Rows(width, height, 0x3FFF, [&](int i) { return static_cast<int>(pixels[size_t(i)].kind); },
       [&](int k, int first, int n) {
         if (k == AlphaPixel::Transparent) {
           out += AlphaRunSkip(n);
         } else if (k == AlphaPixel::Opaque) {
           Put16(out, static_cast<uint32_t>(n));
           for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(pixels[size_t(first + i)].index));
         } else {
           Put16(out, 0x4000u | static_cast<uint32_t>(n));
           for (int i = 0; i < n; ++i) {
             // Alpha goes before index for each pixel, so an edge run of n pixels takes 2 + 2n
             // bytes.
             out.push_back(static_cast<char>(pixels[size_t(first + i)].alpha));
             out.push_back(static_cast<char>(pixels[size_t(first + i)].index));
           }
         }
       });
  return out;
}

std::string ByteRunOpaque(const std::vector<uint8_t>& indices) {
  // Only the low byte of the size is kept, and from 128 up it reads as a skip: 200 indices write
  // the count 200, which means 72 transparent pixels.
  std::string out(1, static_cast<char>(indices.size()));
  out.append(indices.begin(), indices.end());
  return out;
}

// Holds for n up to 127; 128 would wrap to the byte 0.
std::string ByteRunSkip(int n) { return std::string(1, static_cast<char>(128 + n)); }

std::string ShadowRun(int n) { return std::string(1, static_cast<char>(n)); }

std::string AlphaRunOpaque(const std::vector<uint8_t>& indices) {
  std::string out;
  Put16(out, static_cast<uint32_t>(indices.size()));
  out.append(indices.begin(), indices.end());
  return out;
}

std::string AlphaRunEdge(const std::vector<std::pair<uint8_t, uint8_t>>& alphaIndex) {
  std::string out;
  Put16(out, 0x4000u | static_cast<uint32_t>(alphaIndex.size()));
  for (auto [a, i] : alphaIndex) {
    out.push_back(static_cast<char>(a));
    out.push_back(static_cast<char>(i));
  }
  return out;
}

std::string AlphaRunSkip(int n) {
  std::string out;
  // From n = 0x4000 up the count runs into the edge bit.
  Put16(out, 0x8000u | static_cast<uint32_t>(n));
  return out;
}

}  // namespace writers
