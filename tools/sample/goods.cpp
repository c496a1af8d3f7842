// Goods of every Kind the screens use, drawn by code: \ini\Goods.ini, the goods INI files in
// \ini\Goods, their icons (RPC) and ground sprites (MPC) in \Gfx\Goods with the sparkle
// Star.mpc, the bow's attack set \ini\Attack\bow.ini (arrows far, a blow with the bow near,
// the second slot a bow drawn without arrows uses) and the smelting recipes
// \Ini\Mix\Prescription.ini.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

// Turns lists of flat shapes in unit coordinates into the goods' icons and ground sprites, and
// writes them with the INI files that name them. Rasterize samples a picture at the asked size;
// Icon takes its averaged colours and graded edges, Sprite its unmixed colours and a hard edge.
// The Goods step walks the table of AllGoods once, so one entry yields the definition, the icon
// and the sprite under one base name. The name list, the drop ranges and the recipes refer to
// entries by id, so a changed id must be changed there too.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A shape in unit coordinates (0..1 across the picture).
struct Shape {
  enum Kind { Rect, Ellipse, Ring, Line, Poly } kind;
  std::vector<double> p;  // Rect x0 y0 x1 y1; Ellipse/Ring cx cy rx ry [inner]; Line x0 y0 x1 y1 w; Poly x y ...
  Rgb colour;

  // Tests one sample point against the shape, edges included for Rect, Ellipse, Ring and Line.
  // Coordinates are fractions of the width and of the height, so shapes stretch with the picture:
  // a width of 0.05 in a 28 x 84 picture is 1.4 pixels across but 4.2 pixels down.
  bool Covers(double x, double y) const {
    switch (kind) {
      case Rect: return x >= p[0] && x <= p[2] && y >= p[1] && y <= p[3];
      case Ellipse:
      case Ring: {
        // d is the squared distance scaled by the radii, so the rim lies at 1 and the ring's inner
        // edge, a fraction of the radii, is squared too. Radii 0.44 with inner 0.35 leave a hole
        // of radius 0.154. The radii are divisors and must not be zero.
        const double u = (x - p[0]) / p[2], v = (y - p[1]) / p[3], d = u * u + v * v;
        return d <= 1.0 && (kind == Ellipse || d >= p[4] * p[4]);
      }
      case Line: {
        const double dx = p[2] - p[0], dy = p[3] - p[1], len2 = dx * dx + dy * dy;
        // t is the place along the line nearest to the point. Clamping it to the two ends gives
        // round caps, and a line of no length becomes a disc instead of dividing by zero.
        double t = len2 > 0 ? ((x - p[0]) * dx + (y - p[1]) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = p[0] + t * dx - x, ey = p[1] + t * dy - y;
        // p[4] is the full width, so the squared distance is held against the square of half of
        // it.
        return ex * ex + ey * ey <= p[4] * p[4] / 4;
      }
      case Poly: {
        bool in = false;
        const size_t n = p.size() / 2;
        // Even-odd rule: each side crossed to the right of the point flips the answer, and j
        // trails i so that the last corner joins the first.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
          // A side counts only when its ends lie on different sides of y. This skips level sides,
          // which would divide by zero, and counts a corner shared by two sides once when the
          // outline passes through it.
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
      }
    }
    return false;
  }
};
using Picture = std::vector<Shape>;

const Rgb kRim = {30, 24, 20};
// Nine samples make a full pixel. The rim thresholds in Rasterize are plain numbers chosen against
// that nine, so they need changing along with this.
constexpr int kSub = 3;  // samples per pixel along each axis

// Per pixel: the covering colour (last shape wins, averaged over the samples) and the coverage
// 0..9; a dark rim is added around the shape.
struct Raster {
  int w, h;
  std::vector<Rgb> colour;
  std::vector<int> cover;
  std::vector<Rgb> major;  // the most frequent sample colour
};

// Works in two passes: first the colour and coverage of each pixel, then the rim, which needs the
// finished coverage of the neighbours.
Raster Rasterize(const Picture& pic, int w, int h) {
  Raster r{w, h, std::vector<Rgb>(size_t(w * h)), std::vector<int>(size_t(w * h)), std::vector<Rgb>(size_t(w * h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sr = 0, sg = 0, sb = 0, n = 0;
      std::vector<std::pair<Rgb, int>> counts;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) {
          // Samples sit at the centres of a 3 x 3 grid within the pixel, at 1/6, 1/2 and 5/6 of
          // its width and height, so none falls on the pixel's border.
          const double u = (x + (i + 0.5) / kSub) / w, v = (y + (j + 0.5) / kSub) / h;
          const Shape* top = nullptr;
          // The search runs on after a hit, because the last shape that covers the sample lies on
          // top.
          for (const Shape& s : pic)
            if (s.Covers(u, v)) top = &s;
          if (!top) continue;
          sr += top->colour.r, sg += top->colour.g, sb += top->colour.b, ++n;
          auto it = std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.first == top->colour; });
          if (it == counts.end()) counts.push_back({top->colour, 1});
          else ++it->second;
        }
      const size_t k = size_t(y * w + x);
      r.cover[k] = n;
      // The sums are divided by the covered samples only. A half covered edge pixel thus keeps its
      // shape's full colour, and the coverage alone tells how faint it is.
      if (n) {
        r.colour[k] = {uint8_t(sr / n), uint8_t(sg / n), uint8_t(sb / n)};
        // On a tie the colour met first in the scan wins, since max_element returns the first of
        // equal counts.
        r.major[k] = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
      }
    }
  // The rim: empty pixels beside well covered ones.
  std::vector<int> cover = r.cover;
  // Coverage is read from r.cover and changed in the copy. If rim pixels were written back at
  // once, later pixels would see them as well covered neighbours and the rim would spread across
  // the picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t k = size_t(y * w + x);
      // Pixels with one or two covered samples also become rim, losing their faint colour. Those
      // with three or four stay as they are and call for no rim beside them.
      if (r.cover[k] > 2) continue;
      bool edge = false;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int nx = x + dx, ny = y + dy;
        // The bounds are checked before the neighbour is read. A shape that touches the picture's
        // border gets no rim on that side, as there is no pixel to hold it.
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && r.cover[size_t(ny * w + nx)] > 4) edge = true;
      }
      // The rim counts as fully covered, so it is opaque in an icon and passes the half coverage
      // test in Sprite.
      if (edge) cover[k] = kSub * kSub, r.colour[k] = r.major[k] = kRim;
    }
  r.cover = cover;
  return r;
}

// Drops the low bits of each channel: kGold {230, 190, 60} becomes 28, 47 and 7, packed as 58855.
uint16_t To565(Rgb c) { return uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

// The icon: soft edges through the RPC translucency.
std::string Icon(const Picture& pic, int w, int h) {
  const Raster r = Rasterize(pic, w, h);
  std::vector<writers::RpcPixel> px(size_t(w * h));
  for (size_t k = 0; k < px.size(); ++k) {
    const int c = r.cover[k];
    if (!c) continue;
    // Full coverage gives 31 and less is scaled down: 5 of 9 samples give 155 / 9 = 17. The lower
    // bound of 1 keeps a covered pixel visible if kSub grows so far that the division would give
    // 0.
    px[k].a = uint8_t(c == kSub * kSub ? 31 : std::max(1, c * 31 / (kSub * kSub)));
    px[k].colour = To565(r.colour[k]);
  }
  writers::RpcFile rpc;
  rpc.width = uint32_t(w);
  rpc.height = uint32_t(h);
  rpc.frames.push_back(writers::RpcFrame(w, h, px));
  return writers::BuildRpc(rpc);
}

// A paletted sprite of one or more pictures of the same size (frames of one direction).
std::string Sprite(const std::vector<Picture>& frames, int w, int h, uint32_t interval, int32_t anchor) {
  // The palette belongs to the file and not to a frame: colours are added as they first appear,
  // and later frames reuse the entries.
  writers::MpcFile m;
  m.width = uint32_t(w);
  m.height = uint32_t(h);
  m.interval = interval;
  // A negative anchor keeps its bit pattern in the unsigned field: -8 is stored as 4294967288.
  m.anchor = static_cast<uint32_t>(anchor);
  for (const Picture& pic : frames) {
    const Raster r = Rasterize(pic, w, h);
    // An index of -1 marks a pixel without colour; the others point into the palette.
    std::vector<int> idx(size_t(w * h), -1);
    for (size_t k = 0; k < idx.size(); ++k) {
      // There is no translucency here, so a pixel is either in or out: 4 of 9 samples leave it
      // out, 5 keep it.
      if (r.cover[k] * 2 < kSub * kSub) continue;
      // The most frequent colour is used because averages would add a new palette entry for nearly
      // every blend along an edge.
      const Rgb c = r.major[k];
      auto it = std::find_if(m.palette.begin(), m.palette.end(), [&](const writers::Rgb& p) {
        return p.r == c.r && p.g == c.g && p.b == c.b;
      });
      if (it == m.palette.end()) {
        m.palette.push_back({c.r, c.g, c.b});
        // Adding to the palette can move its storage, so the iterator is taken afresh before the
        // index is worked out.
        it = m.palette.end() - 1;
      }
      idx[k] = int(it - m.palette.begin());
    }
    m.frames.push_back(writers::ByteRunFrame(w, h, idx));
  }
  return writers::BuildMpc(m);
}

// ---- the pictures ----

const Rgb kSteel = {200, 205, 215}, kSteelDark = {120, 125, 140}, kGold = {230, 190, 60}, kWood = {130, 85, 45},
          kLeather = {150, 95, 55}, kRed = {210, 40, 40}, kBlue = {60, 110, 220}, kWhite = {245, 245, 240},
          kGreen = {60, 170, 90}, kPaper = {235, 220, 170};

// These five helpers lay out p in the order that Covers reads by index, so the order must be
// changed in both places together.
Shape R(double x0, double y0, double x1, double y1, Rgb c) { return {Shape::Rect, {x0, y0, x1, y1}, c}; }
Shape E(double cx, double cy, double rx, double ry, Rgb c) { return {Shape::Ellipse, {cx, cy, rx, ry}, c}; }
Shape O(double cx, double cy, double rx, double ry, double inner, Rgb c) { return {Shape::Ring, {cx, cy, rx, ry, inner}, c}; }
Shape L(double x0, double y0, double x1, double y1, double w, Rgb c) { return {Shape::Line, {x0, y0, x1, y1, w}, c}; }
Shape P(std::vector<double> pts, Rgb c) { return {Shape::Poly, std::move(pts), c}; }

// Shapes are listed from back to front, here as in the other pictures: the ridge lies over the
// blade, and the pommel over the end of the grip.
Picture Sword() {
  return {P({0.42, 0.66, 0.42, 0.12, 0.5, 0.03, 0.58, 0.12, 0.58, 0.66}, kSteel), L(0.5, 0.1, 0.5, 0.64, 0.05, kSteelDark),
          R(0.18, 0.66, 0.82, 0.72, kGold), R(0.42, 0.72, 0.58, 0.9, kWood), E(0.5, 0.93, 0.1, 0.05, kGold)};
}
Picture Spear() {
  return {L(0.5, 0.25, 0.5, 0.98, 0.12, kWood), P({0.5, 0.02, 0.68, 0.24, 0.5, 0.3, 0.32, 0.24}, kSteel),
          P({0.38, 0.3, 0.62, 0.3, 0.7, 0.42, 0.3, 0.42}, kRed)};
}
Picture Bow() {
  // The ring is centred on the string at x 0.2. Its left limb would lie between -0.35 and -0.24,
  // outside the picture, so the right limb and the tips are what is seen.
  return {O(0.2, 0.5, 0.55, 0.47, 0.8, kWood), L(0.2, 0.04, 0.2, 0.96, 0.03, kWhite), R(0.62, 0.44, 0.78, 0.56, kLeather)};
}
Picture Headband() {
  return {O(0.5, 0.5, 0.46, 0.34, 0.62, kBlue), L(0.12, 0.62, 0.04, 0.96, 0.08, kBlue), L(0.2, 0.7, 0.16, 0.98, 0.08, kBlue),
          E(0.5, 0.8, 0.1, 0.14, kGold)};
}
Picture Boots() {
  Picture p;
  // One boot is drawn twice from its left edge x. It is at most 0.38 wide and the two are 0.48
  // apart, so they do not overlap.
  for (double x : {0.06, 0.54}) {
    p.push_back(R(x + 0.1, 0.06, x + 0.36, 0.72, kLeather));
    p.push_back(P({x + 0.36, 0.6, x + 0.36, 0.94, x, 0.94, x, 0.82, x + 0.1, 0.7}, kLeather));
    p.push_back(R(x + 0.08, 0.04, x + 0.38, 0.14, kWood));
    p.push_back(R(x, 0.88, x + 0.36, 0.96, kWood));
  }
  return p;
}
Picture Armour() {
  return {P({0.2, 0.1, 0.8, 0.1, 0.98, 0.3, 0.82, 0.42, 0.8, 0.95, 0.2, 0.95, 0.18, 0.42, 0.02, 0.3}, kSteelDark),
          P({0.3, 0.2, 0.7, 0.2, 0.7, 0.85, 0.3, 0.85}, kSteel), L(0.5, 0.22, 0.5, 0.84, 0.04, kSteelDark),
          P({0.36, 0.1, 0.64, 0.1, 0.5, 0.2}, {80, 85, 100})};
}
Picture Arrows() {
  Picture p;
  // The heads are 0.24 wide and stand 0.25 apart, which leaves a narrow gap between them.
  for (double x : {0.25, 0.5, 0.75}) {
    p.push_back(L(x, 0.12, x, 0.86, 0.08, kWood));
    p.push_back(P({x, 0.02, x + 0.12, 0.14, x - 0.12, 0.14}, kSteel));
    p.push_back(P({x - 0.1, 0.8, x, 0.86, x + 0.1, 0.8, x + 0.1, 0.98, x, 0.92, x - 0.1, 0.98}, kWhite));
  }
  return p;
}
Picture Dart() {
  return {P({0.5, 0.02, 0.6, 0.4, 0.98, 0.5, 0.6, 0.6, 0.5, 0.98, 0.4, 0.6, 0.02, 0.5, 0.4, 0.4}, kSteel),
          E(0.5, 0.5, 0.1, 0.1, kSteelDark)};
}
// The liquid's ellipse is smaller than the glass under it, so a pale edge of glass stays around
// it.
Picture Flask(Rgb liquid) {
  return {E(0.5, 0.64, 0.36, 0.32, {220, 235, 240}), E(0.5, 0.68, 0.3, 0.26, liquid), R(0.4, 0.12, 0.6, 0.36, {220, 235, 240}),
          R(0.37, 0.04, 0.63, 0.14, kWood), E(0.4, 0.6, 0.06, 0.08, kWhite)};
}
Picture Scroll() {
  return {R(0.15, 0.2, 0.85, 0.8, kPaper), E(0.15, 0.5, 0.1, 0.32, {200, 180, 120}), E(0.85, 0.5, 0.1, 0.32, {200, 180, 120}),
          L(0.3, 0.35, 0.7, 0.35, 0.05, kWood), L(0.3, 0.5, 0.7, 0.5, 0.05, kWood), L(0.3, 0.65, 0.6, 0.65, 0.05, kWood),
          R(0.45, 0.75, 0.55, 0.95, kRed)};
}
// The second ring is only a band, from radius 0.24 to 0.3, so the green of the first shows on both
// sides of it.
Picture Charm() { return {O(0.5, 0.5, 0.44, 0.44, 0.35, kGreen), O(0.5, 0.5, 0.3, 0.3, 0.8, {40, 120, 60}), L(0.5, 0.0, 0.5, 0.08, 0.08, kRed)}; }
Picture Token() {
  return {O(0.5, 0.25, 0.22, 0.22, 0.45, kGold), L(0.5, 0.45, 0.5, 0.95, 0.12, kGold), R(0.5, 0.72, 0.72, 0.8, kGold),
          R(0.5, 0.86, 0.66, 0.94, kGold)};
}
Picture Coins() {
  Picture p;
  for (auto [x, y] : {std::pair{0.3, 0.72}, {0.62, 0.75}, {0.46, 0.55}, {0.5, 0.82}}) {
    p.push_back(E(x, y, 0.24, 0.14, {170, 130, 30}));
    // The gold face is smaller and 0.03 higher than the dark ellipse. Below it 0.05 of dark stays
    // in view, which reads as the coin's thickness.
    p.push_back(E(x, y - 0.03, 0.22, 0.12, kGold));
  }
  return p;
}
Picture Crystal(Rgb light, Rgb dark) {
  // The light facets cover the top and the lower right, so the dark body left at the lower left
  // serves as the shaded side.
  return {P({0.5, 0.02, 0.88, 0.3, 0.88, 0.7, 0.5, 0.98, 0.12, 0.7, 0.12, 0.3}, dark),
          P({0.5, 0.1, 0.78, 0.32, 0.5, 0.5, 0.22, 0.32}, light), P({0.5, 0.5, 0.78, 0.32, 0.78, 0.66, 0.5, 0.88}, light)};
}

// The sparkle: a four-pointed star that grows and fades, six frames.
Picture Star(int frame) {
  // s runs 0.12, 0.19, 0.26, 0.26, 0.19, 0.12 over the six frames, so the last matches the first.
  // The tips reach 2.5 * s from the centre: 0.3 at the smallest, and 0.65 at the largest, where
  // the picture's border cuts them off.
  const double s = 0.12 + 0.07 * (frame < 3 ? frame : 5 - frame);
  const Rgb glow = {255, 250, 200};
  return {P({0.5, 0.5 - 2.5 * s, 0.5 + s / 2, 0.5 - s / 2, 0.5 + 2.5 * s, 0.5, 0.5 + s / 2, 0.5 + s / 2, 0.5, 0.5 + 2.5 * s,
             0.5 - s / 2, 0.5 + s / 2, 0.5 - 2.5 * s, 0.5, 0.5 - s / 2, 0.5 - s / 2},
            glow),
          E(0.5, 0.5, s / 2, s / 2, {255, 255, 255})};
}

// Entries are filled by position, so one that sets life or lifeMax must give scriptFile first, as
// Potion and Elixir do.
struct SampleGoods {
  int id;
  const char* file;  // INI file, icon <file>.rpc and ground sprite <file>.mpc
  int kind;
  const char* name;
  const char* intro;
  Picture (*picture)();
  int iconW, iconH;  // 0: no icon
  // INI keys and numbers that the Goods step adds to the definition as they stand, for values
  // without a field here.
  std::vector<std::pair<const char*, long>> values;
  const char* scriptFile = "";
  long life = 0, lifeMax = 0, manaMax = 0;
};

// The table holds pointers to functions without arguments, so pictures that take colours need a
// wrapper for each colouring.
Picture Potion() { return Flask(kRed); }
Picture Elixir() { return Flask(kGold); }
Picture IceStone() { return Crystal({190, 230, 255}, {80, 150, 230}); }
Picture FireStone() { return Crystal({255, 190, 90}, {220, 70, 30}); }

// The table is built on the first call and kept. An id is not a kind: Charm has id 11 and kind 16,
// while Elixir has id 16 and kind 15.
const std::vector<SampleGoods>& AllGoods() {
  static const std::vector<SampleGoods> goods = {
      {1, "Sword", 1, "\xAA\xF8\xBC\x43",  // 長劍
       "\xA4\x40\xA7\xE2\xBE\x57\xA7\x51\xAA\xBA\xAA\xF8\xBC\x43",  // 一把鋒利的長劍
       Sword, 28, 84, {{"Attack", 30}, {"Cost", 300}, {"SolidityMax", 100}, {"Solidity", 100}}},
      {2, "Spear", 2, "\xAA\xF8\xBA\x6A",  // 長槍
       "\xAA\xF8\xAC\x60\xAA\xBA\xC5\x4B\xBA\x6A",  // 長柄的鐵槍
       Spear, 28, 84, {{"Attack", 40}, {"Cost", 400}, {"SolidityMax", 120}, {"Solidity", 120}}},
      {3, "Bow", 3, "\xC2\x79\xA4\x7D",  // 獵弓
       "\xAE\x67\xBD\x62\xA5\xCE\xAA\xBA\xA4\xEC\xA4\x7D",  // 射箭用的木弓
       Bow, 28, 84, {{"Attack", 25}, {"Cost", 350}, {"SolidityMax", 80}, {"Solidity", 80}}},
      {4, "Headband", 4, "\xC0\x59\xA4\x79",  // 頭巾
       "\xBC\x57\xA5\x5B\xA4\xBA\xA4\x4F\xAA\xBA\xC0\x59\xA4\x79",  // 增加內力的頭巾
       Headband, 56, 28, {{"Mana", 20}, {"Cost", 150}, {"SolidityMax", 60}, {"Solidity", 60}}},
      {5, "Boots", 5, "\xA5\xD6\xB9\x75",  // 皮靴
       "\xBB\xB4\xAB\x4B\xAA\xBA\xA5\xD6\xB9\x75",  // 輕便的皮靴
       Boots, 56, 56, {{"Evade", 10}, {"Cost", 120}, {"SolidityMax", 60}, {"Solidity", 60}}},
      {6, "Armour", 6, "\xF1\x5A\xA5\xD2",  // 鎧甲
       "\xB0\xED\xA9\x54\xAA\xBA\xC5\x4B\xA5\xD2",  // 堅固的鐵甲
       Armour, 56, 84, {{"Defend", 25}, {"Cost", 500}, {"SolidityMax", 150}, {"Solidity", 150}}},
      {7, "Arrows", 7, "\xBD\x62\xA5\xDA",  // 箭矢
       "\xA4\x40\xA7\xF4\xA6\xD0\xBD\x62",  // 一束羽箭
       Arrows, 28, 56, {{"Attack", 5}, {"Defend", 50}, {"Cost", 100}, {"FretPercent", 100}}},
      {8, "Dart", 8, "\xAD\xB8\xC3\xF0",  // 飛鏢
       "\xA5\x69\xA5\x48\xA7\xEB\xC2\x59\xAA\xBA\xAD\xB8\xC3\xF0",  // 可以投擲的飛鏢
       Dart, 28, 28, {{"Attack", 15}, {"Cost", 30}}, "Dart.ini"},
      {9, "Potion", 9, "\xAA\xF7\xB3\xD0\xC3\xC4",  // 金創藥
       "\xAB\xEC\xB4\x5F\xA5\xCD\xA9\x52",  // 恢復生命
       Potion, 28, 28, {{"Cost", 20}}, "", 100},
      {10, "Scroll", 10, "\xA8\xF7\xB6\x62",  // 卷軸
       "\xB0\x4F\xB8\xFC\xAF\xB5\xB1\x4B\xAA\xBA\xA8\xF7\xB6\x62",  // 記載秘密的卷軸
       Scroll, 28, 28, {{"Cost", 50}}, "Scroll.txt"},
      {11, "Charm", 16, "\xC5\x40\xA8\xAD\xB2\xC5",  // 護身符
       "\xB1\x61\xA6\x62\xA8\xAD\xA4\x57\xAA\xBA\xC5\x40\xA8\xAD\xB2\xC5",  // 帶在身上的護身符
       Charm, 28, 28, {{"Defend", 5}, {"Evade", 5}, {"Cost", 200}}},
      {12, "Token", 12, "\xA5\x4F\xB5\x50",  // 令牌
       "\xAB\xB0\xAA\xF9\xAA\xBA\xB3\x71\xA6\xE6\xA5\x4F\xB5\x50",  // 城門的通行令牌
       Token, 28, 28, {}},
      {13, "Gold", 13, "\xAA\xF7\xBF\xFA",  // 金錢
       "\xA4\x40\xA8\xC7\xBB\xC8\xA8\xE2",  // 一些銀兩
       Coins, 0, 0, {{"Attack", 50}, {"Defend", 1}, {"Mana", 20}}},
      {14, "IceStone", 14, "\xA6\x42\xB4\xB9\xA5\xDB",  // 冰晶石
       "\xA6\x42\xC4\xDD\xA9\xCA\xAA\xBA\xB4\xB9\xA5\xDB",  // 冰屬性的晶石
       IceStone, 28, 28, {{"Specail", 2}, {"Cost", 80}}},
      {15, "FireStone", 14, "\xA4\xF5\xB4\xB9\xA5\xDB",  // 火晶石
       "\xA4\xF5\xC4\xDD\xA9\xCA\xAA\xBA\xB4\xB9\xA5\xDB",  // 火屬性的晶石
       FireStone, 28, 28, {{"Specail", 8}, {"Cost", 80}}},
      {16, "Elixir", 15, "\xA5\x50\xA4\xA6",  // 仙丹
       "\xA5\xC3\xA4\x5B\xBC\x57\xA5\x5B\xA5\xCD\xA9\x52\xA4\x57\xAD\xAD",  // 永久增加生命上限
       Elixir, 28, 28, {{"Cost", 1000}}, "", 0, 20},
  };
  return goods;
}

// The length is passed along because picture bytes may contain zeros, which would end a plain C
// string.
bool WriteBytes(const sample::Context& ctx, const std::string& path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

}  // namespace

SAMPLE_STEP(Goods, 50) {
  writers::GoodsNameList names;
  // The id of the Gold entry in AllGoods.
  names.gold = 13;
  // The counts add up to 17, which reaches the highest id of the table. A new entry with id 17
  // would lie past both ranges until a count is raised.
  names.levels = {10, 7};  // drops of level 1: numbers 0 to 9; level 2: 10 to 16
  for (const SampleGoods& g : AllGoods()) {
    const std::string base = g.file;
    names.files.emplace_back(g.id, base + ".ini");
    writers::GoodsDefinition d;
    d.name = g.name;
    d.intro = g.intro;
    d.kind = g.kind;
    // Without an icon size no .rpc is written, so the definition must not name one.
    d.image = g.iconW ? base + ".rpc" : "";
    d.ground = base + ".mpc";
    d.life = g.life;
    d.lifeMax = g.lifeMax;
    d.manaMax = g.manaMax;
    if (g.kind == 3) d.attackFile = "bow.ini";  // the bow shoots with its own attack set
    if (*g.scriptFile) d.Key("ScriptFile", std::string(g.scriptFile));
    for (const auto& [k, v] : g.values) d.Key(k, v);
    if (!WriteBytes(ctx, "\\ini\\Goods\\" + base + ".ini", writers::GoodsDefinitionIni(d))) return false;
    if (g.iconW && !WriteBytes(ctx, "\\Gfx\\Goods\\" + base + ".rpc", Icon(g.picture(), g.iconW, g.iconH))) return false;
    // On the ground the goods are the icon's picture in at most 32 x 32 pixels, standing on the
    // tile with their foot 8 pixels above its lower corner: the pointer finds goods on their
    // tile or up to 48 pixels below the pointer, so every point of the picture finds them.
    const int iw = g.iconW ? g.iconW : 28, ih = g.iconH ? g.iconH : 21;
    // The longer side becomes 32 and the shorter follows in proportion, rounded down but at least
    // 8: the 28 x 84 sword gives 10 x 32, the 56 x 28 headband 32 x 16.
    const int gw = iw >= ih ? 32 : std::max(8, 32 * iw / ih), gh = ih >= iw ? 32 : std::max(8, 32 * ih / iw);
    if (!WriteBytes(ctx, "\\Gfx\\Goods\\" + base + ".mpc", Sprite({g.picture()}, gw, gh, 100, -8))) return false;
  }
  std::vector<Picture> star;
  for (int f = 0; f < 6; ++f) star.push_back(Star(f));
  // The flight names match files that the Flights step writes, so renaming one there means
  // renaming it here.
  const std::string bowAttack = writers::AttackSetIni(
      {{"Default", {{0, {}, 6, 1, 1, "arrow.ini"}, {1, {}, 1, 1, 1, "slash.ini"}, {2, 110, 1, 1, 1, "slash.ini"}}}});
  // The chain stops at the first failed write, and files written before it stay.
  return WriteBytes(ctx, "\\ini\\Goods.ini", writers::GoodsNameListIni(names)) &&
         WriteBytes(ctx, "\\ini\\Attack\\bow.ini", bowAttack) &&
         WriteBytes(ctx, "\\Gfx\\Goods\\Star.mpc", Sprite(star, 24, 24, 60, 14));
}

// Recipes refer to goods by their id in AllGoods. Potion's 9 is listed twice because two are used
// up, and 16 is the Elixir's id, not its kind.
SAMPLE_STEP(Recipes, 51) {
  // Two potions make an elixir; a dart with a fire stone makes arrows.
  return WriteBytes(ctx, "\\ini\\Mix\\Prescription.ini",
                    writers::PrescriptionIni({{{9, 9}, 16, {}}, {{8, 15}, 7, {}}}));
}
