// RPC files as the run-length image library reads them in its three modes and draws them on
// both paths, with and without the depth test, on both screen formats.

#include <cstdint>

#include "engine/resources/rle16.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.rpc", data, size);
  for (int mode : {1, 2, 4}) {
    FuzzScreen(mode != 1);
    const int s = gc_Rle16Lib.Load("in.rpc", mode);
    const int frames = gc_Rle16Lib.GetFrameCount(s) < 6 ? gc_Rle16Lib.GetFrameCount(s) : 6;
    for (int pass = 0; pass < 2; ++pass) {
      for (int f = -1; f <= frames; ++f) {
        for (const auto& p : kFuzzPos) {
          gc_Rle16Lib.Draw(s, p[0], p[1], f);
          int x = p[0], y = p[1], depth = 150;
          gc_Rle16Lib.GetDepthDrawPos(s, &x, &y, &depth);
          gc_Rle16Lib.DrawDepth(s, x, y, f, g_DepthView.values, depth, g_DepthView.columns, g_DepthView.rows);
        }
      }
      gc_Rle16Lib.Purge(s);
    }
    gc_Rle16Lib.Release(s);
  }
  return 0;
}
