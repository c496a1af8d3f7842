// The loading window: its layout in \ini\ui\Progress and six full-screen pictures in
// \Gfx\ui\Progress (the bar's own pictures are the controls' step).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"

namespace {

uint16_t Rgb565(int r, int g, int b) {
  r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
  return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// A dusk sky of the picture's own hue over a ridge of hills, darker below; picture k moves the
// hue and the ridge so that the six are told apart.
std::vector<uint16_t> LoadingPicture(int w, int h, int k) {
  static const int kHues[6][3] = {{70, 90, 160},  {150, 80, 60},  {60, 130, 90},
                                  {120, 70, 140}, {160, 130, 60}, {50, 110, 150}};
  const int* hue = kHues[k % 6];
  std::vector<uint16_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double ridge = h * 0.62 + 40 * std::sin(x * 0.011 + k) + 18 * std::sin(x * 0.037 + 2 * k);
      const double sky = 0.45 + 0.55 * y / h;
      uint16_t c;
      if (y < ridge)
        c = Rgb565(static_cast<int>(hue[0] * sky), static_cast<int>(hue[1] * sky), static_cast<int>(hue[2] * sky));
      else
        c = Rgb565(hue[0] / 5, hue[1] / 5 + 12, hue[2] / 6);
      px[static_cast<size_t>(y * w + x)] = c;
    }
  return px;
}

}  // namespace

// The Gfx directory \Gfx and the Gui entry ui of the sample's game paths.
SAMPLE_STEP(LoadingWindow, 42) {
  constexpr int kW = 800, kH = 600;
  writers::IniText window;
  window.Section("Init").Key("Left", "0").Key("Top", "0").Key("Width", "800").Key("Height", "600");
  for (int k = 0; k < 6; ++k) {
    char key[16], name[32];
    std::snprintf(key, sizeof(key), "Image%04d", k + 1);
    std::snprintf(name, sizeof(name), "Loading%d.bm16", k + 1);
    window.Key(key, name);
    const std::string bytes = writers::Bm16File(kW, kH, 0xFFFF, LoadingPicture(kW, kH, k));
    if (!ctx.WriteFile(std::string("\\Gfx\\ui\\Progress\\") + name, bytes.data(), bytes.size())) return false;
  }
  // The bar (Back 400 x 40, Step 384 x 24) low in the middle of the screen.
  writers::IniText bar;
  bar.Section("Init").Key("Left", "200").Key("Top", "530").Key("InLeft", "8").Key("InTop", "8");
  bar.Key("InHeight", "24").Key("Image", "Back.mpc").Key("StepImage", "Step.mpc").Key("Style", "0");
  return ctx.WriteText("\\ini\\ui\\Progress\\Window.ini", window.Text()) &&
         ctx.WriteText("\\ini\\ui\\Progress\\Progress.ini", bar.Text());
}
