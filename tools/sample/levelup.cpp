// The hero's level-up effect: the five flights player-levelup-1.ini to -5.ini in \ini\magic, of
// which a level-up launches one at random on the hero. Each stays on his tile for a moment: a
// column of sparks rising around him in a tint of its own, with a rising chime.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

constexpr int kWidth = 64, kHeight = 96, kFrames = 8;
constexpr double kPi = 3.14159265358979323846;

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// Sparks on a ring around the hero's feet that rise frame by frame, fading at the top; a soft
// halo on the ground under them.
writers::RpcFile Sparks(int r, int g, int b) {
  writers::RpcFile p;
  p.width = kWidth;
  p.height = kHeight;
  p.interval = 60;
  p.xOffset = kWidth / 2 - 32;
  p.yOffset = kHeight - 24;  // the ring's middle on the tile's centre
  for (int f = 0; f < kFrames; ++f) {
    std::vector<writers::RpcPixel> px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double u = (x + 0.5 - kWidth / 2.0) / 28, v = (y + 0.5 - (kHeight - 8)) / 10;
        if (u * u + v * v < 1) px[size_t(y) * kWidth + x] = {10, Rgb565(r, g, b)};
      }
    for (int s = 0; s < 12; ++s) {
      const double angle = 2 * kPi * s / 12, rise = std::fmod(f * 10.0 + s * 23, kHeight - 16);
      const int cx = int(kWidth / 2 + 26 * std::cos(angle)), cy = int(kHeight - 8 + 8 * std::sin(angle) - rise);
      const auto alpha = static_cast<uint8_t>(31 - 20 * rise / kHeight);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int x = cx + dx, y = cy + dy;
          if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || std::abs(dx) + std::abs(dy) > 2) continue;
          const bool core = std::abs(dx) + std::abs(dy) == 0;
          px[size_t(y) * kWidth + x] = {alpha, core ? Rgb565(255, 255, 230) : Rgb565(r, g, b)};
        }
    }
    p.frames.push_back(writers::RpcFrame(kWidth, kHeight, px));
  }
  return p;
}

// A chime: three rising tones, each fading.
std::string Chime() {
  std::vector<int16_t> s(static_cast<size_t>(0.6 * 22050));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / 22050;
    const int note = std::min(2, int(t / 0.2));
    const double since = t - 0.2 * note, freq = 880.0 * std::pow(1.26, note);
    s[i] = static_cast<int16_t>(5000 * std::sin(2 * kPi * freq * t) * std::exp(-6 * since));
  }
  return writers::BuildWav({}, writers::Pcm16Bytes(s));
}

}  // namespace

SAMPLE_STEP(LevelUpEffect, 56) {
  const std::string chime = Chime();
  if (!ctx.WriteFile("\\sound\\levelup.wav", chime.data(), chime.size())) return false;
  const int tints[5][3] = {{255, 210, 60}, {255, 240, 150}, {180, 240, 90}, {120, 210, 255}, {255, 150, 200}};
  for (int i = 1; i <= 5; ++i) {
    const std::string picture = "levelup" + std::to_string(i) + ".rpc";
    const std::string bytes = writers::BuildRpc(Sparks(tints[i - 1][0], tints[i - 1][1], tints[i - 1][2]));
    if (!ctx.WriteFile("\\Gfx\\Character\\" + picture, bytes.data(), bytes.size())) return false;
    const writers::FlightDef def = writers::FlightDef()
                                       .Key("MoveKind", 13)
                                       .Key("WaitFrame", 0)
                                       .Key("LifeFrame", 2 * kFrames)
                                       .Key("FlyingLum", 31)
                                       .Key("FlyingImage", picture)
                                       .Key("FlyingSound", "levelup.wav");
    if (!ctx.WriteText("\\ini\\magic\\player-levelup-" + std::to_string(i) + ".ini", writers::FlightIni(def)))
      return false;
  }
  return true;
}
