// MPC files as the sprite and image libraries read and draw them, header alone and whole.

#include <cstdint>

#include "engine/resources/mpclib.h"
#include "engine/shell/option.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"

// Loads one file into both libraries, first with DynamicLoad off and then on, and sends a range of
// frames through their drawing calls at each point of kFuzzPos. Tint, saturation and a mono
// palette follow, and both slots are released before the next pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.mpc", data, size);
  for (int dynamic = 0; dynamic < 2; ++dynamic) {
    TOption::DynamicLoad = dynamic;
    FuzzScreen(dynamic == 0);
    const int s = gc_MpcLib.Load("in.mpc");
    const int i = gc_ImgLib.Load("in.mpc");
    const int frames = gc_MpcLib.GetFrameCount(s) < 6 ? gc_MpcLib.GetFrameCount(s) : 6;
    // Starts one before the first frame and includes the count itself: 3 frames give -1 to 3, so
    // both neighbours of the valid range are asked for.
    for (int f = -1; f <= frames; ++f) {
      for (const auto& p : kFuzzPos) {
        gc_MpcLib.DrawDepth(s, p[0], p[1], f, 31, 200, 0x1234);
        gc_MpcLib.DrawSilhouette(s, p[0], p[1], f, 50, 0xFFFF, 0);
        gc_MpcLib.DrawDepthTinted(s, p[0], p[1], f, 20, 200, f & 3, 0);
        gc_MpcLib.DrawAlpha(s, p[0], p[1], f, 40, 200, 0);
        gc_MpcLib.DrawOutlined(s, p[0], p[1], f, -3, 200);
        gc_ImgLib.Draw(i, p[0], p[1], f);
        gc_ImgLib.DrawDepth(i, p[0], p[1], f, 200);
        gc_ImgLib.DrawAlpha(i, p[0], p[1], f, 200);
        gc_ImgLib.DrawAlphaPal(i, p[0], p[1], f, nullptr);
      }
      gc_MpcLib.GetFrameRise(s, f);
    }
    gc_MpcLib.SetTintAll(200, 100, 50);
    gc_MpcLib.SetSaturationAll(-20);
    static uint16_t palette[256];
    gc_ImgLib.MakeMonoPalette(i, 255, 0, 0, 0, palette);
    gc_ImgLib.DrawPal(i, 10, 10, 0, palette);
    gc_MpcLib.Unload(s);
    // Drawn after Unload but before Release, while the slot is still held.
    gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 200, 0);
    // Put back so that the next pass does not start from the tint and saturation set above.
    gc_MpcLib.SetTintAll(255, 255, 255);
    gc_MpcLib.SetSaturationAll(0);
    gc_MpcLib.Release(s);
    gc_ImgLib.Release(i);
  }
  return 0;
}
