// RLA_Open over arbitrary bytes, and the BMP export of whatever it accepts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_root.h"
#include "ombrel/ombrel.h"

namespace {

int16_t Be16(const uint8_t* p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }

// Images the file itself doesn't bound (the width and the channel count cost no bytes) are kept
// small, so the fuzzer's memory limit is not what it finds.
bool SmallEnough(const uint8_t* data, size_t size) {
  if (size < 740) return true;
  const long width = long{Be16(data + 10)} - Be16(data + 8) + 1;
  const long height = long{Be16(data + 14)} - Be16(data + 12) + 1;
  const long chans = Be16(data + 20);
  if (width <= 0 || height <= 0 || chans <= 0) return true;
  return width * height * (chans > 4 ? chans : 4) <= (1L << 22);
}

const std::string& InputPath() {
  // A host path, as another program hands the library one, beside the fuzz roots (no game root
  // is set); each input removes it again.
  static const std::string path = [] {
    std::error_code error;
    std::filesystem::create_directories(FuzzTempBase(), error);
    return FuzzTempBase() + "/fuzz_rla_" + std::to_string(getpid()) + ".rla";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = setenv("GAME_BOXES", "/dev/null", 1) == 0;  // the reader's boxes go nowhere
  (void)quiet;
  if (!SmallEnough(data, size)) return 0;
  FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (RLA_Open(InputPath().c_str())) {
    int width = 0, height = 0;
    RLA_GetWindowSize(&width, &height);
    volatile unsigned sum = RLA_GetImagePtr()[0] + (RLA_GetAlphaPtr() ? RLA_GetAlphaPtr()[0] : 0u);
    (void)sum;
    RLA_SaveBitmap("/dev/null");
  }
  RLA_FreeResource();
  std::remove(InputPath().c_str());
  return 0;
}
