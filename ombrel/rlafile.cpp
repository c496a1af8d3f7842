/*
 * Gives the RLA reader and the BMP writer their file access, passed straight to the platform file
 * after a null-name check, and their padded bitmap buffer.
 */
#include <new>

#include "ombrel/rla.h"
#include "platform/bmp.h"

namespace ombrel {

void TRlaFile::Close() { m_file.Close(); }

bool TRlaFile::OpenRead(const char* name) { return name && m_file.OpenRead(name); }

bool TRlaFile::OpenReadWrite(const char* name) {
  // Cut to length 0: a longer file left from before would keep its tail after ours.
  return name && m_file.Create(name);
}

size_t TRlaFile::Read(void* buffer, size_t n) { return m_file.Read(buffer, n); }

size_t TRlaFile::Write(const void* buffer, size_t n) { return m_file.Write(buffer, n); }

int64_t TRlaFile::Seek(int64_t offset) { return m_file.Seek(offset, plat::File::From::Begin); }

TDibBuffer::TDibBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_stride = static_cast<size_t>(plat::Bmp24Stride(static_cast<uint32_t>(width)));
  // The trailing () zeroes the padding bytes too, and a failed allocation leaves m_bits null,
  // which Valid() reports.
  m_bits.reset(new (std::nothrow) uint8_t[m_stride * static_cast<size_t>(height)]());
}

}  // namespace ombrel
