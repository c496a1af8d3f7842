// BM16 and BMP files through TsBmp16::Open (either screen format, grey or not) and drawn with a
// fade into a small back buffer, and through TsBmp24::Open and GetPixel.
#include <cstdint>
#include <vector>

#include "engine/display/bm16.h"
#include "engine/display/ddraw.h"
#include "engine/display/pixelformat.h"
#include "fuzz/fuzz_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  FuzzFile("pic.bin", data + 1, size - 1);
  SetScreenPixelLayout(flags & 1);

  static std::vector<uint16_t> screen(64 * 48);
  DirectDraw::g_pPixels = screen.data();
  DirectDraw::g_lPitch = 64 * 2;
  DirectDraw::g_rcClip = plat::Rect{0, 0, 64, 48};

  TsBmp16 pic;
  if (pic.Open("pic.bin", flags & 2)) {
    pic.SetAlpha((flags >> 2) % 40);
    pic.Draw(int(flags & 0x30) - 24, int(flags & 0xC0) / 8 - 12);
  }
  TsBmp24 raw;
  if (raw.Open("pic.bin")) {
    uint32_t sum = 0;
    for (int y = -1; y <= raw.GetHeight(); ++y)
      for (int x = -1; x <= raw.GetWidth(); ++x) {
        uint8_t r = 0, g = 0, b = 0;
        raw.GetPixel(x, y, r, g, b);
        sum += r + g + b;
      }
    (void)sum;
  }
  return 0;
}
