// The town's objects drawn by code (\Gfx\Object), their object-resource INIs (\ini\objres), their
// sounds (\sound) and the new game's object file of the town (\ini\GameInit).
//
// Every picture stands on its tile's centre: its frames are drawn with anchor 0, so the bottom
// 16 rows lie below the centre of the tile, and its shadow falls to the lower right.
#include "tools/sample/objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/sample/canvas.h"
#include "tools/sample/maps.h"
#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"

namespace sample {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A triangle of colour c between three points.
void Triangle(Canvas& cv, double x0, double y0, double x1, double y1, double x2, double y2, int c) {
  for (int y = 0; y < cv.h; ++y)
    for (int x = 0; x < cv.w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double d0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
      const double d1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
      const double d2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
      if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) cv.Set(x, y, c);
    }
}

// A bar of width w from one point to another.
void Bar(Canvas& cv, double x0, double y0, double x1, double y1, double w, int c) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = 0; y < cv.h; ++y)
    for (int x = 0; x < cv.w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
      const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
      if (ex * ex + ey * ey <= w * w / 4) cv.Set(x, y, c);
    }
}

std::string Sprite(int w, int h, uint32_t interval, const std::vector<writers::Rgb>& palette,
                   const std::vector<Canvas>& frames) {
  writers::MpcFile m;
  m.width = static_cast<uint32_t>(w);
  m.height = static_cast<uint32_t>(h);
  m.interval = interval;
  m.palette = palette;
  for (const Canvas& c : frames) m.frames.push_back(writers::ByteRunFrame(c.w, c.h, c.px));
  return writers::BuildMpc(m);
}

// An elliptic shadow centred at (cx, cy) of a w x h picture, the same in each of its frames.
std::string Shadow(int w, int h, double cx, double cy, double rx, double ry, int frames) {
  std::vector<uint8_t> cover(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      cover[size_t(y * w + x)] = u * u + v * v <= 1.0;
    }
  writers::ShdFile s;
  s.width = static_cast<uint32_t>(w);
  s.height = static_cast<uint32_t>(h);
  for (int f = 0; f < frames; ++f) s.frames.push_back(writers::ShadowRunFrame(w, h, cover));
  return writers::BuildShd(s);
}

// The chest, 48 x 48, standing at (24, 32): closed, its lid rising, open with the gold inside.
enum { kChRim, kChWood, kChWoodDark, kChIron, kChGold, kChGoldLight, kChInside };
const std::vector<writers::Rgb> kChestPalette = {{25, 18, 10},   {160, 100, 45},  {105, 62, 28}, {95, 95, 105},
                                                 {235, 190, 50}, {255, 240, 150}, {45, 28, 14}};
std::string Chest() {
  std::vector<Canvas> frames;
  for (int f = 0; f < 4; ++f) {
    Canvas c(48, 48);
    if (f > 0) {
      // The lid swings up behind the box, its inside towards us.
      const int top = 15 - 4 * f, bottom = 21 - 2 * f;
      c.Rect(8, top, 39, bottom, kChWoodDark);
      c.Rect(8, top, 39, top, kChIron);
    }
    c.Rect(8, 22, 39, 37, kChWood);                            // the front
    c.Rect(8, 34, 39, 37, kChWoodDark);                        // its lower planks in shade
    for (int x : {14, 32}) c.Rect(x, 22, x + 1, 37, kChIron);  // iron bands
    if (f == 0) {
      c.Rect(8, 15, 39, 21, kChWood);  // the closed lid
      c.Rect(8, 15, 39, 16, kChWoodDark);
      for (int x : {14, 32}) c.Rect(x, 15, x + 1, 21, kChIron);
    } else {
      c.Rect(9, 18 - f, 38, 21, kChInside);  // the open box
      for (int i = 0; i < 2 * f; ++i) c.Ellipse(13 + i * 4.2, 21 - (i % 2), 2.6, 1.6, i % 3 ? kChGold : kChGoldLight);
    }
    c.Rect(22, 21, 25, 26, kChGold);  // the lock
    c.Set(23, 23, kChRim);
    c.Outline(kChRim);
    frames.push_back(c);
  }
  return Sprite(48, 48, 120, kChestPalette, frames);
}

// The fire, 40 x 56, burning at (20, 40): crossed logs in a ring of stones under flickering
// flames.
enum { kFiRim, kFiLog, kFiLogDark, kFiStone, kFiRed, kFiOrange, kFiYellow, kFiWhite };
const std::vector<writers::Rgb> kFirePalette = {{30, 15, 5},   {120, 70, 32},  {75, 42, 20},   {125, 120, 120},
                                                {215, 45, 20}, {250, 135, 30}, {255, 225, 80}, {255, 255, 210}};
std::string Fire() {
  std::vector<Canvas> frames;
  for (int f = 0; f < 6; ++f) {
    Canvas c(40, 56);
    const double phase = 2 * kPi * f / 6;
    for (int i = 0; i < 8; ++i) {  // the stones
      const double a = 2 * kPi * i / 8;
      c.Ellipse(20 + 14 * std::cos(a), 41 + 5 * std::sin(a), 3.2, 2.2, kFiStone);
    }
    Bar(c, 9, 43, 31, 37, 4.5, kFiLog);
    Bar(c, 9, 37, 31, 43, 4.5, kFiLogDark);
    const double height = 26 + 5 * std::sin(phase), sway = 2 * std::sin(phase + 1);
    c.Ellipse(20 + sway, 40 - height / 2, 9, height / 2, kFiRed);
    c.Ellipse(20 + sway * 0.6, 40 - height * 0.36, 6.2, height * 0.36, kFiOrange);
    c.Ellipse(20 + sway * 0.3, 40 - height * 0.22, 3.6, height * 0.22, kFiYellow);
    c.Ellipse(20, 37, 2, 2.5, kFiWhite);
    Triangle(c, 20 + sway - 5, 40 - height * 0.8, 20 + sway + 5, 40 - height * 0.8, 20 + 2 * sway, 40 - height - 8,
             kFiRed);
    for (int s = 0; s < 2; ++s)  // sparks rising
      c.Set(14 + 12 * s + (f + s) % 3, 12 - 2 * ((f + 3 * s) % 6), kFiYellow);
    frames.push_back(c);
  }
  return Sprite(40, 56, 90, kFirePalette, frames);
}

// The fountain, 80 x 72, at (40, 56): a stone basin of water round a pillar whose jet falls back
// in two arcs of drops.
enum { kFoRim, kFoStone, kFoStoneDark, kFoWater, kFoWaterLight, kFoFoam };
const std::vector<writers::Rgb> kFountainPalette = {{30, 30, 40},   {175, 172, 165}, {110, 108, 105},
                                                    {45, 105, 200}, {140, 190, 240}, {235, 245, 255}};
std::string Fountain() {
  std::vector<Canvas> frames;
  for (int f = 0; f < 4; ++f) {
    Canvas c(80, 72);
    c.Ellipse(40, 57, 34, 12, kFoStoneDark);  // the basin's wall
    c.Ellipse(40, 52, 34, 12, kFoStone);      // its rim
    c.Ellipse(40, 52, 29, 8.5, kFoWater);
    for (int r = 0; r < 2; ++r) {  // ripples running outward
      const double rr = 8 + ((f + 2 * r) % 4) * 5;
      for (int a = 0; a < 64; ++a) {
        const double t = 2 * kPi * a / 64;
        c.Set(static_cast<int>(40 + rr * std::cos(t)), static_cast<int>(52 + rr * 0.3 * std::sin(t)), kFoWaterLight);
      }
    }
    c.Rect(37, 26, 43, 51, kFoStone);  // the pillar
    c.Rect(37, 26, 38, 51, kFoStoneDark);
    c.Ellipse(40, 26, 9, 3.5, kFoStone);
    c.Rect(39, 8, 41, 25, kFoWaterLight);  // the jet
    c.Ellipse(40, 8, 3, 2, kFoFoam);
    for (int side = -1; side <= 1; side += 2)
      for (int k = 0; k < 5; ++k) {  // drops along the arcs, moving down them frame by frame
        const double t = (k + f / 4.0) / 5.0;
        c.Ellipse(40 + side * (4 + 20 * t), 8 + 42 * t * t, 1.3, 1.8, k % 2 ? kFoWaterLight : kFoFoam);
      }
    c.Outline(kFoRim);
    frames.push_back(c);
  }
  return Sprite(80, 72, 110, kFountainPalette, frames);
}

// The tree, 64 x 96, at (32, 80): a trunk under a round crown, lit from the upper left.
enum { kTrRim, kTrTrunk, kTrTrunkDark, kTrLeaf, kTrLeafDark, kTrLeafLight };
const std::vector<writers::Rgb> kTreePalette = {{15, 30, 10},  {105, 68, 36}, {70, 45, 25},
                                                {50, 140, 50}, {30, 95, 35},  {115, 195, 85}};
std::string Tree() {
  Canvas c(64, 96);
  c.Rect(28, 48, 35, 81, kTrTrunk);
  c.Rect(28, 48, 30, 81, kTrTrunkDark);
  c.Ellipse(32, 36, 27, 27, kTrLeafDark);
  c.Ellipse(30, 33, 24, 23, kTrLeaf);
  c.Ellipse(23, 24, 10, 9, kTrLeafLight);
  for (auto [x, y] : {std::pair{40.0, 44.0}, {20.0, 46.0}, {44.0, 26.0}}) c.Ellipse(x, y, 5, 4, kTrLeafDark);
  c.Outline(kTrRim);
  return Sprite(64, 96, 1000, kTreePalette, {c});
}

// The spikes, 48 x 40, at (24, 24): iron spikes over embers that glow and fade.
enum { kSpRim, kSpIron, kSpIronLight, kSpIronDark, kSpGlow };  // kSpGlow + 0..3: the embers' glow
const std::vector<writers::Rgb> kSpikesPalette = {{20, 20, 20}, {140, 140, 150}, {215, 215, 225}, {80, 80, 90},
                                                  {90, 20, 10}, {150, 35, 15},   {210, 60, 20},   {250, 115, 40}};
std::string Spikes() {
  constexpr int kGlowOfFrame[4] = {0, 1, 3, 2};
  std::vector<Canvas> frames;
  for (int f = 0; f < 4; ++f) {
    Canvas c(48, 40);
    c.Ellipse(24, 26, 21, 8, kSpIronDark);
    c.Ellipse(24, 26, 17, 6, kSpGlow + kGlowOfFrame[f]);
    const double spikes[7][2] = {{10, 26}, {16, 22}, {16, 30}, {24, 26}, {32, 22}, {32, 30}, {38, 26}};
    for (const auto& s : spikes) {
      const double x = s[0], y = s[1], tall = 14 + static_cast<int>(x + y) % 5;
      Triangle(c, x - 3, y, x + 3, y, x, y - tall, kSpIron);
      Triangle(c, x - 3, y, x - 0.5, y, x, y - tall, kSpIronLight);
    }
    c.Outline(kSpRim);
    frames.push_back(c);
  }
  return Sprite(48, 40, 150, kSpikesPalette, frames);
}

// ---- Sounds -------------------------------------------------------------------------------------

int16_t Clip(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32767.0, 32767.0))); }

// The fire's crackle, 1.6 s to loop: a low roar of filtered noise and sharp pops.
std::string Crackle() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<double> s(size_t(1.6 * 22050), 0.0);
  double low = 0;
  for (double& v : s) {
    low += 0.05 * (noise(rng) - low);
    v = 9000 * low;
  }
  std::uniform_int_distribution<size_t> at(0, s.size() - 400);
  for (int pop = 0; pop < 40; ++pop) {
    const size_t start = at(rng);
    const double level = 5000 + 7000 * std::abs(noise(rng));
    for (size_t i = 0; i < 300; ++i) s[start + i] += level * std::exp(-double(i) / 40) * noise(rng);
  }
  std::vector<int16_t> pcm;
  for (double v : s) pcm.push_back(Clip(v));
  return writers::BuildWav({}, writers::Pcm16Bytes(pcm));
}

// The fountain's splash, 0.8 s: a rush of bright noise that dies away, with two bubbles.
std::string Splash() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<int16_t> pcm;
  const size_t n = size_t(0.8 * 22050);
  double prev = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / 22050;
    const double white = noise(rng), bright = white - prev;
    prev = white;
    double v = 7000 * bright * std::exp(-t * 5) * std::min(1.0, t / 0.02);
    for (double at : {0.15, 0.4})
      if (t > at) v += 5000 * std::exp(-(t - at) * 25) * std::sin(2 * kPi * (600 + 2500 * (t - at)) * (t - at));
    pcm.push_back(Clip(v));
  }
  return writers::BuildWav({}, writers::Pcm16Bytes(pcm));
}

bool WriteBytes(const Context& ctx, const std::string& path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

// Object resource, picture and shadow of one kind of object.
struct Look {
  const char* res;
  const char* image;
  std::string (*picture)();
  const char* shade;
  std::string (*shadow)();
};
const Look kLooks[] = {
    {"chest.ini", "chest.mpc", Chest, "chest.shd", [] { return Shadow(48, 48, 28, 37, 20, 6, 4); }},
    {"fire.ini", "fire.mpc", Fire, "", nullptr},
    {"fountain.ini", "fountain.mpc", Fountain, "fountain.shd", [] { return Shadow(80, 72, 46, 59, 35, 10, 4); }},
    {"tree.ini", "tree.mpc", Tree, "tree.shd", [] { return Shadow(64, 96, 44, 81, 26, 8, 1); }},
    {"spikes.ini", "spikes.mpc", Spikes, "", nullptr},
};

}  // namespace

}  // namespace sample

SAMPLE_STEP(TownObjects, 55) {
  using namespace sample;
  // Objects stand on free tiles of the town.
  writers::MapFile town = TownMap();
  for (const TownObject& o : kTownObjectList)
    if (town.At(o.x, o.y).flags) return false;
  for (const Look& l : kLooks) {
    if (!ctx.WriteText(std::string("\\ini\\objres\\") + l.res, writers::ObjectResIni(l.image, l.shade)) ||
        !WriteBytes(ctx, std::string("\\Gfx\\Object\\") + l.image, l.picture()) ||
        (l.shadow && !WriteBytes(ctx, std::string("\\Gfx\\Object\\") + l.shade, l.shadow())))
      return false;
  }
  if (!WriteBytes(ctx, "\\sound\\fire.wav", Crackle()) || !WriteBytes(ctx, "\\sound\\fountain.wav", Splash()))
    return false;
  return ctx.WriteText(std::string("\\ini\\GameInit\\") + kTownObjects,
                       writers::Lzpk(writers::ObjectFileIni(kTownMap, TownObjectKeys())));
}
