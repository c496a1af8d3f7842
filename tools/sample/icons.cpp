// The icons that special images show over a character, drawn by code as RPC pictures in
// \Gfx\Effects: a shield that flashes while it defends (eight directions, one for each way a hit
// comes from), a beating heart for its mood and a cracked shield while its defence is lowered.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/sprite_writer.h"

namespace {

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// size x size pictures, frames per direction of them, from pixel(x, y, frame): an RPC pixel.
std::string Icon(int size, int directions, int frames, int interval,
                 const std::function<writers::RpcPixel(double, double, int)>& pixel) {
  writers::RpcFile f;
  f.width = f.height = uint32_t(size);
  f.directions = uint32_t(directions);
  f.interval = uint32_t(interval);
  f.yOffset = size / 2;
  for (int d = 0; d < directions; ++d)
    for (int frame = 0; frame < frames; ++frame) {
      std::vector<writers::RpcPixel> px;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px.push_back(pixel((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1, frame));
      f.frames.push_back(writers::RpcFrame(size, size, px));
    }
  return writers::BuildRpc(f);
}

// A shield's outline in [-1, 1]: straight top, round bottom point.
bool InShield(double u, double v) {
  return v < 0.2 ? std::fabs(u) < 0.75 && v > -0.8 : std::fabs(u) < 0.75 * (1 - (v - 0.2) / 0.75);
}

writers::RpcPixel Shield(double u, double v, int frame) {
  if (!InShield(u, v)) return {};
  const bool rim = !InShield(u * 1.25, v * 1.15);
  const int glow = 40 * frame;
  return rim ? writers::RpcPixel{31, Rgb565(230, 200, 90)} : writers::RpcPixel{26, Rgb565(70 + glow, 110 + glow, 200)};
}

writers::RpcPixel Heart(double u, double v, int frame) {
  const double k = 1.0 + 0.12 * (frame % 2);  // beats
  const double x = u * 1.2 / k, y = -(v * 1.25 / k) + 0.25;
  const double a = x * x + y * y - 0.5;
  if (a * a * a - x * x * y * y * y > 0) return {};
  return {31, Rgb565(230, 40 + 20 * frame, 80)};
}

writers::RpcPixel Crack(double u, double v, int frame) {
  if (!InShield(u, v)) return {};
  const double zig = 0.25 * std::sin(v * 9);  // the crack down the middle
  if (std::fabs(u - zig) < 0.09) return {};
  return {frame % 2 ? uint8_t(31) : uint8_t(20), Rgb565(150, 150, 160)};
}

}  // namespace

SAMPLE_STEP(Icons, 40) {
  const std::string shield = Icon(24, 8, 3, 90, Shield), heart = Icon(24, 1, 4, 160, Heart),
                    crack = Icon(24, 1, 4, 200, Crack);
  return ctx.WriteFile("\\Gfx\\Effects\\Shield.rpc", shield.data(), shield.size()) &&
         ctx.WriteFile("\\Gfx\\Effects\\Heart.rpc", heart.data(), heart.size()) &&
         ctx.WriteFile("\\Gfx\\Effects\\Crack.rpc", crack.data(), crack.size());
}
