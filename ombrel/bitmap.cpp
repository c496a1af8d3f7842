// The loaded colour image as a 24-bit uncompressed BMP file.
#include <cstddef>
#include <cstdint>

#include "ombrel/ombrel.h"
#include "ombrel/rla.h"
#include "platform/bmp.h"

// Every step that can fail before the file is opened (null path, no picture, failed allocation)
// returns first, so an existing file at path keeps its contents in those cases.
extern "C" OMBREL_API int RLA_SaveBitmap(const char* path) {
  const ombrel::TRlaImage& img = ombrel::Image();
  if (!path || !img.colour) return 0;
  ombrel::TDibBuffer dib(img.width, img.height);
  if (!dib.Valid()) return 0;
  const size_t numChan = static_cast<size_t>(img.header.num_chan);
  const size_t width = static_cast<size_t>(img.width);
  for (int j = 0; j < img.height; ++j) {
    const uint8_t* src = img.colour.get() + static_cast<size_t>(j) * width * numChan;
    // BMP rows run bottom-up while colour is top row first: with height 4, j = 0 fills row 3.
    uint8_t* dst = dib.Row(img.height - 1 - j);
    for (size_t x = 0; x < width; ++x, src += numChan, dst += 3) {
      // BMP wants blue first; src[2] stays inside the pixel because Load refuses num_chan below 3.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  ombrel::TRlaFile file;
  if (!file.OpenReadWrite(path)) return 0;
  uint8_t header[plat::kBmpHeaderBytes];
  plat::PutBmp24Header(header, static_cast<uint32_t>(dib.Width()), static_cast<uint32_t>(dib.Height()));
  if (file.Write(header, sizeof header) != sizeof header) return 0;
  if (file.Write(dib.Bits(), dib.Size()) != dib.Size()) return 0;
  return 1;
}
