// The effects' pictures, drawn by code: the cloud texture (tileable, black between the clouds) and
// the light halo, 24-bit BMP files under \Gfx\Effects; a pulsing ring (RPC) beside the sample's
// spark for the special images, and SpecialImage.ini naming them and the icons with their sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

// Value noise on a lattice of period cells that wraps, so the texture tiles.
class TileNoise {
 public:
  explicit TileNoise(uint32_t seed) : m_seed(seed) {}
  double At(double x, double y, int period) const {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, period), b = Lattice(x0 + 1, y0, period);
    const double c = Lattice(x0, y0 + 1, period), d = Lattice(x0 + 1, y0 + 1, period);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
  }

 private:
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  double Lattice(int x, int y, int period) const {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = m_seed ^ uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ uint32_t(period) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
  }
  uint32_t m_seed;
};

std::vector<uint32_t> CloudPixels(int size) {
  const TileNoise noise(0x2F6B1C3Du);
  std::vector<uint32_t> rgb(size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double v = 0, weight = 0, amplitude = 1;
      for (int period = 4; period <= 64; period *= 2) {
        v += amplitude * noise.At(double(x) * period / size, double(y) * period / size, period);
        weight += amplitude;
        amplitude *= 0.55;
      }
      v /= weight;
      // Clear sky (black, added as nothing) between soft-edged clouds.
      const double c = std::clamp((v - 0.48) * 3.2, 0.0, 1.0);
      const int grey = int(c * 255 + 0.5);
      if (grey < 8) continue;
      const int r = grey * 92 / 100, g = grey * 96 / 100, b = grey;
      rgb[size_t(y) * size + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
  return rgb;
}

// A warm glow falling off to black at the edge. The game adds half of each value to the 5- and
// 6-bit channels of the screen, so a faint picture is a bright halo.
std::vector<uint32_t> FlarePixels(int width, int height) {
  std::vector<uint32_t> rgb(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1) continue;
      const double f = (1 - d) * (1 - d);
      const int r = int(f * 24), g = int(f * 40), b = int(f * 20);
      rgb[size_t(y) * width + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
  return rgb;
}

// Four frames of a ring that widens and fades, 48 x 48, translucent at its edges, in eight
// directions.
std::string RingRpc() {
  constexpr int kSize = 48;
  writers::RpcFile f;
  f.width = f.height = kSize;
  f.directions = 8;  // one for each way a hit comes from, all alike
  f.interval = 90;
  f.yOffset = 8;
  for (int frame = 0; frame < 4 * 8; ++frame) {
    std::vector<writers::RpcPixel> px(kSize * kSize);
    const double radius = 8 + 4 * (frame % 4), fade = 1.0 - 0.18 * (frame % 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
        const double t = std::max(0.0, 1.0 - std::fabs(d - radius) / 4.0) * fade;
        const int a = int(t * 31 + 0.5);
        if (a == 0) continue;
        const int g = 40 + int(t * 23);  // 5-6-5: a pale gold
        px[size_t(y) * kSize + x] = writers::RpcPixel{uint8_t(a), uint16_t(31 << 11 | g << 5 | 12)};
      }
    f.frames.push_back(writers::RpcFrame(kSize, kSize, px));
  }
  return writers::BuildRpc(f);
}

bool WriteBmp(const sample::Context& ctx, const char* gamePath, int width, int height, const std::vector<uint32_t>& rgb) {
  const std::string bytes = writers::Bmp24File(width, height, rgb);
  return ctx.WriteFile(gamePath, bytes.data(), bytes.size());
}

}  // namespace

SAMPLE_STEP(EffectPictures, 40) {
  return WriteBmp(ctx, "\\Gfx\\Effects\\Cloudy.bmp", 256, 256, CloudPixels(256)) &&
         WriteBmp(ctx, "\\Gfx\\Effects\\flare.bmp", 128, 64, FlarePixels(128, 64));
}

SAMPLE_STEP(SpecialImages, 41) {
  const std::string ring = RingRpc();
  if (!ctx.WriteFile("\\Gfx\\Effects\\Ring.rpc", ring.data(), ring.size())) return false;
  writers::IniText ini;
  // Over a character: 1 stunned, 2 hurt, 3 defending, 4 its mood, 6 its defence lowered
  // (tools/sample/icons.cpp); 7 the trap marker.
  ini.Section("NameList")
      .Key("Image01", "Spark.mpc")
      .Key("Image02", "Ring.rpc")
      .Key("Image03", "Shield.rpc")
      .Key("Image04", "Heart.rpc")
      .Key("Image06", "Crack.rpc")
      .Key("Image07", "TrapMark.rpc")
      .Key("Sound01", "chime.wav")
      .Key("Sound02", "click.wav")
      .Key("Sound03", "clank.wav");
  return ctx.WriteText("\\ini\\SpecialImage.ini", ini.Text());
}
