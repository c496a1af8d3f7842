/*
 * Wraps the LZO library behind two calls that report failure as 0, starting the library once on
 * first use.
 */
#include "engine/data/lzo.h"

#include <lzo/lzo1x.h>

#include <vector>

namespace {

bool LzoReady() {
  static const bool ok = lzo_init() == LZO_E_OK;
  return ok;
}

}  // namespace

size_t LzoCompress(const uint8_t* in, size_t n, uint8_t* out) {
  if (!LzoReady() || !in || !out) return 0;
  // One work area, reused: compression runs on the window thread only.
  static std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
  lzo_uint outLen = 0;
  if (lzo1x_1_compress(in, n, out, &outLen, work.data()) != LZO_E_OK) return 0;
  return outLen;
}

int LzoDecompress(const uint8_t* in, size_t n, uint8_t* out, size_t capacity, size_t expected) {
  if (!LzoReady() || !in || !out || expected > capacity) return 0;
  // The library reads the room in out from outLen and puts the number of bytes made back into it.
  lzo_uint outLen = capacity;
  int r = lzo1x_decompress_safe(in, n, out, &outLen, nullptr);
  return r == LZO_E_OK && outLen == expected ? 1 : 0;
}
