// The flights of the sample: the shots and blows of the town's fighters (arrow, slash, stab,
// bite), the hero's thrown dart, the hero's two spells (a fireball that bursts and a ring of ice shards) with their
// magic files, icons and the new game's magic.ini (the fireball; the new game's script gives the
// ice ring), and the bandit's thunder. Pictures are RPC images drawn here, sounds short sweeps
// and noise bursts.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/player_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// One frame of w x h pixels from a shader giving {alpha 0..31, colour} per pixel.
template <class Shade>
std::string Frame(int w, int h, Shade&& shade) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = shade(x + 0.5, y + 0.5);
  return writers::RpcFrame(w, h, px);
}

// An RPC picture centred on the tile's centre, lifted by lift pixels.
writers::RpcFile Picture(int w, int h, int dirs, int interval, int lift) {
  writers::RpcFile r;
  r.width = static_cast<uint32_t>(w);
  r.height = static_cast<uint32_t>(h);
  r.directions = static_cast<uint32_t>(dirs);
  r.interval = static_cast<uint32_t>(interval);
  r.xOffset = w / 2 - 32;
  r.yOffset = h / 2 + lift;
  return r;
}

// A glowing disc: opaque core, translucent rim.
writers::RpcFile Glow(int size, int frames, int r, int g, int b, int lift) {
  writers::RpcFile p = Picture(size, size, 1, 60, lift);
  for (int f = 0; f < frames; ++f) {
    const double radius = size * (0.32 + 0.06 * (f % 2));
    p.frames.push_back(Frame(size, size, [&](double x, double y) -> writers::RpcPixel {
      const double d = std::hypot(x - size / 2.0, y - size / 2.0) / radius;
      if (d > 1) return {};
      if (d < 0.5) return {31, Rgb565(255, 255, 200)};
      return {static_cast<uint8_t>(31 - 24 * (d - 0.5) * 2), Rgb565(r, g, b)};
    }));
  }
  return p;
}

// An expanding ring, fading as it grows.
writers::RpcFile Ring(int size, int frames, int r, int g, int b, int lift) {
  writers::RpcFile p = Picture(size, size, 1, 70, lift);
  for (int f = 0; f < frames; ++f) {
    const double radius = size / 2.0 * (f + 1) / frames, width = 3 + f;
    p.frames.push_back(Frame(size, size, [&](double x, double y) -> writers::RpcPixel {
      const double d = std::fabs(std::hypot(x - size / 2.0, y - size / 2.0) - radius + width);
      if (d > width) return {};
      return {static_cast<uint8_t>(std::max(4, 28 - 5 * f)), Rgb565(r, g, b)};
    }));
  }
  return p;
}

// An arrow of 16 directions: 0 down, 4 left, 8 up, 12 right.
writers::RpcFile Arrow() {
  writers::RpcFile p = Picture(32, 32, 16, 100, 24);
  for (int d = 0; d < 16; ++d) {
    const double ux = -std::sin(kPi * d / 8), uy = std::cos(kPi * d / 8) * 0.5;
    p.frames.push_back(Frame(32, 32, [&](double x, double y) -> writers::RpcPixel {
      const double px = x - 16, py = y - 16;
      const double along = px * ux + py * uy * 2, across = std::fabs(px * uy * 2 - py * ux);
      if (along > -12 && along < 12 && across < 1.2) return {31, Rgb565(150, 100, 60)};
      if (along >= 10 && along < 14 && across < 3) return {31, Rgb565(220, 220, 230)};
      return {};
    }));
  }
  return p;
}

// A thrown dart: a steel star of four points, spinning.
writers::RpcFile Dart() {
  writers::RpcFile p = Picture(20, 20, 1, 40, 24);
  for (int f = 0; f < 4; ++f) {
    p.frames.push_back(Frame(20, 20, [&](double x, double y) -> writers::RpcPixel {
      const double dx = x - 10, dy = y - 10, d = std::hypot(dx, dy), a = std::atan2(dy, dx) + f * kPi / 8;
      // Four points: the edge comes in between them.
      const double edge = 3 + 6 * std::pow(std::fabs(std::cos(2 * a)), 4);
      if (d > edge) return {};
      return {31, d < 2 ? Rgb565(90, 90, 100) : Rgb565(210, 215, 230)};
    }));
  }
  return p;
}

// A swept arc of a blow, frames turning through it.
writers::RpcFile Arc(int r, int g, int b) {
  writers::RpcFile p = Picture(40, 40, 1, 50, 20);
  for (int f = 0; f < 3; ++f) {
    p.frames.push_back(Frame(40, 40, [&](double x, double y) -> writers::RpcPixel {
      const double dx = x - 20, dy = y - 20, d = std::hypot(dx, dy), a = std::atan2(dy, dx);
      const double from = -kPi / 2 + f * kPi / 3;
      if (d < 12 || d > 18 || a < from || a > from + kPi / 2) return {};
      return {static_cast<uint8_t>(31 - 6 * f), Rgb565(r, g, b)};
    }));
  }
  return p;
}

// A jagged bolt from above down to the tile.
writers::RpcFile Bolt() {
  writers::RpcFile p = Picture(24, 72, 1, 60, 56);
  for (int f = 0; f < 6; ++f) {
    p.frames.push_back(Frame(24, 72, [&](double x, double y) -> writers::RpcPixel {
      const double spine = 12 + 6 * std::sin(y / 7 + f);
      if (std::fabs(x - spine) < 1.6) return {31, Rgb565(255, 255, 180)};
      if (std::fabs(x - spine) < 3.5) return {14, Rgb565(255, 230, 60)};
      return {};
    }));
  }
  return p;
}

// An icon of the magic screens: a disc on a dark square.
writers::RpcFile Icon(int r, int g, int b) {
  writers::RpcFile p;
  p.width = p.height = 32;
  p.frames.push_back(Frame(32, 32, [&](double x, double y) -> writers::RpcPixel {
    if (std::hypot(x - 16, y - 16) < 11) return {31, Rgb565(r, g, b)};
    return {31, Rgb565(30, 30, 40)};
  }));
  return p;
}

// Sounds at 22050 Hz: a rising or falling sweep, and a burst of noise with a low body.
std::string Sweep(double seconds, double from, double to, double level) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / s.size();
    phase += 2 * kPi * (from + (to - from) * t) / 22050;
    s[i] = static_cast<int16_t>(level * std::sin(phase) * (1 - t) * std::fmin(1.0, t * 40));
  }
  return writers::BuildWav({}, writers::Pcm16Bytes(s));
}

std::string Burst(double seconds, double body, double level, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / s.size();
    low += (noise(rng) - low) * 0.2;
    const double v = 0.6 * low + 0.4 * std::sin(2 * kPi * body * i / 22050);
    s[i] = static_cast<int16_t>(level * v * std::exp(-4 * t));
  }
  return writers::BuildWav({}, writers::Pcm16Bytes(s));
}

writers::FlightDef Blow(const char* picture, const char* sound) {
  return writers::FlightDef()
      .Key("MoveKind", 1)
      .Key("WaitFrame", 0)
      .Key("Only", 1)
      .Key("FlyingImage", picture)
      .Key("FlyingSound", sound);
}

}  // namespace

SAMPLE_STEP(Flights, 56) {
  using writers::FlightDef;
  const std::vector<std::pair<const char*, writers::RpcFile>> pictures = {
      {"arrow.rpc", Arrow()},
      {"slash.rpc", Arc(240, 240, 255)},
      {"bite.rpc", Arc(200, 40, 40)},
      {"fireball.rpc", Glow(24, 4, 255, 120, 20, 24)},
      {"blast.rpc", Ring(64, 5, 255, 160, 40, 20)},
      {"ice.rpc", Glow(14, 2, 120, 200, 255, 20)},
      {"icebits.rpc", Ring(24, 3, 180, 230, 255, 20)},
      {"bolt.rpc", Bolt()},
      {"dart.rpc", Dart()},
  };
  for (const auto& [name, picture] : pictures) {
    const std::string bytes = writers::BuildRpc(picture);
    if (!ctx.WriteFile(std::string("\\Gfx\\Character\\") + name, bytes.data(), bytes.size())) return false;
  }
  for (const auto& [name, picture] :
       {std::pair{"fireball.rpc", Icon(255, 120, 20)}, std::pair{"icering.rpc", Icon(120, 200, 255)}}) {
    const std::string bytes = writers::BuildRpc(picture);
    if (!ctx.WriteFile(std::string("\\Gfx\\Magic\\") + name, bytes.data(), bytes.size())) return false;
  }
  const std::vector<std::pair<const char*, std::string>> sounds = {
      {"whoosh.wav", Burst(0.25, 300, 5000, 11)},  {"swing.wav", Sweep(0.18, 900, 300, 6000)},
      {"fire.wav", Burst(0.5, 120, 7000, 12)},     {"boom.wav", Burst(0.7, 60, 12000, 13)},
      {"frost.wav", Sweep(0.4, 1800, 2600, 5000)}, {"zap.wav", Burst(0.35, 1500, 8000, 14)},
  };
  for (const auto& [name, bytes] : sounds)
    if (!ctx.WriteFile(std::string("\\sound\\") + name, bytes.data(), bytes.size())) return false;

  const std::vector<std::pair<const char*, FlightDef>> flights = {
      // Shots and blows of the town's fighters.
      {"arrow.ini", FlightDef()
                        .Key("MoveKind", 2)
                        .Key("Speed", 12)
                        .Key("LifeFrame", 40)
                        .Key("WaitFrame", 0)
                        .Key("FlyingImage", "arrow.rpc")
                        .Key("FlyingSound", "whoosh.wav")},
      // The hero's thrown dart (the goods' flight).
      {"Dart.ini", FlightDef()
                       .Key("MoveKind", 2)
                       .Key("Speed", 10)
                       .Key("LifeFrame", 30)
                       .Key("WaitFrame", 0)
                       .Key("FlyingImage", "dart.rpc")
                       .Key("FlyingSound", "whoosh.wav")},
      {"slash.ini", Blow("slash.rpc", "swing.wav")},
      {"stab.ini", Blow("slash.rpc", "swing.wav")},
      {"bite.ini", Blow("bite.rpc", "swing.wav")},
      // The hero's fireball: it flies, strikes the first enemy in its way and bursts, shaking
      // the screen.
      {"fireball.ini", FlightDef()
                           .Key("MoveKind", 2)
                           .Key("Speed", 8)
                           .Key("LifeFrame", 60)
                           .Key("WaitFrame", 0)
                           .Key("Region", 1)
                           .Key("UseEffect", 30)
                           .Key("FlyingLum", 24)
                           .Key("FlyingImage", "fireball.rpc")
                           .Key("FlyingSound", "fire.wav")
                           .Key("VanishImage", "blast.rpc")
                           .Key("VanishSound", "boom.wav")
                           .Key("SpecialFlag", 2)
                           .Key("ShockRange", 6)
                           .Key("ShockTime", 300)},
      // The hero's ring of ice: 32 shards from the caster; they slow who they strike.
      {"icering.ini", FlightDef()
                          .Key("MoveKind", 4)
                          .Key("Speed", 6)
                          .Key("LifeFrame", 24)
                          .Key("WaitFrame", 0)
                          .Key("Region", 1)
                          .Key("UseEffect", 20)
                          .Key("SpecialKind", 2)
                          .Key("SpLifeTime", 2000)
                          .Key("FlyingImage", "ice.rpc")
                          .Key("FlyingSound", "frost.wav")
                          .Key("VanishImage", "icebits.rpc")},
      // The bandit's thunder, striking where he aims.
      {"thunder.ini", FlightDef()
                          .Key("MoveKind", 1)
                          .Key("WaitFrame", 0)
                          .Key("Only", 1)
                          .Key("FlyingLum", 31)
                          .Key("FlyingImage", "bolt.rpc")
                          .Key("FlyingSound", "zap.wav")},
  };
  for (const auto& [name, def] : flights)
    if (!ctx.WriteText(std::string("\\ini\\magic\\") + name, writers::FlightIni(def))) return false;

  auto levels = [](long base) {
    std::vector<writers::MagicLevel> v;
    for (int l = 1; l <= 14; ++l) v.push_back({l, base + 10L * l, 4L + 2 * l, 0});
    return v;
  };
  writers::MagicInfo fireball{"\xA4\xF5\xB2\x79\xB3\x4E",                          // 火球術
                              "\xC2\x59\xA5\x58\xA4\x40\xB9\xCE\xAF\x50\xA4\xF5",  // 擲出一團烈火
                              "fireball.rpc",
                              26,
                              0,
                              levels(20)};
  writers::MagicInfo icering{"\xA6\x42\xC0\xF4",                                                  // 冰環
                             "\xA6\x56\xA5\x7C\xA4\xE8\xB4\xB2\xB6\x7D\xAA\xBA\xA6\x42\xB4\xB9",  // 向四方散開的冰晶
                             "icering.rpc",
                             26,
                             2,
                             levels(10)};
  return ctx.WriteText("\\ini\\Magic\\fireball.ini", writers::MagicInfoIni(fireball)) &&
         ctx.WriteText("\\ini\\Magic\\icering.ini", writers::MagicInfoIni(icering)) &&
         ctx.WriteText("\\ini\\GameInit\\magic.ini",
                       writers::Lzpk(writers::MagicListIni({{1, "fireball.ini", 1}})));
}
