// SHD files as the shadow library reads them, whole or at the first draw, and draws them black
// or translucent behind the depth test.

#include <cstdint>

#include "engine/shell/option.h"
#include "engine/resources/shd.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.shd", data, size);
  for (int dynamic = 0; dynamic < 2; ++dynamic) {
    TOption::DynamicLoad = dynamic;
    FuzzScreen(dynamic == 0);
    const int s = gc_ShdLib.Load("in.shd");
    for (int trans = 0; trans < 2; ++trans) {
      TOption::ShadowTrans = trans;
      for (int f = -1; f < 6; ++f)
        for (const auto& p : kFuzzPos) gc_ShdLib.Draw(s, p[0], p[1], f, 150);
    }
    gc_ShdLib.Release(s);
  }
  return 0;
}
