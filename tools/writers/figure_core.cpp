/*
 * Supplies the geometry, palette and rasteriser behind the figures. Render projects each capsule
 * through the view, fills its pixels with palette indices where it lies nearest, stamps its ground
 * shadow into a separate mask and finally puts a rim round the silhouette. Index and Palette share
 * one layout, so they must change together. Joint and Key serve the posing: one finds the bend
 * between two bones, the other reads a motion table at a frame.
 */
#include "tools/writers/figure_core.h"

#include <algorithm>
#include <cmath>

namespace writers::figure {

namespace {

constexpr int kRimIndex = 0;
int Index(int material, int tone) { return 1 + material * 3 + tone; }

Rgb Scale(Rgb c, double k, int add = 0) {
  auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * k + add), 0L, 255L)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

}  // namespace

// A vector too short to have a direction becomes straight up, which avoids a division by zero.
V3 Norm(V3 a) {
  const double l = Len(a);
  return l > 1e-9 ? a * (1 / l) : V3{0, 0, 1};
}

V3 Yaw(V3 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.f * c - a.r * s, a.f * s + a.r * c, a.u};
}
V3 Pitch(V3 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.f * c + a.u * s, a.r, -a.f * s + a.u * c};
}
V3 Roll(V3 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.f, a.r * c - a.u * s, a.r * s + a.u * c};
}

// Solves the triangle of the two bones by the law of cosines: x runs along the line from root to
// end, y across it towards hint. Bones of 15 and 14.5 with the end 20 away give x about 10.4 and y
// about 10.8. Only hint's direction counts, not its length. Callers must draw to end as it is
// after the call, since it may have moved.
V3 Joint(V3 root, V3& end, double l1, double l2, V3 hint) {
  V3 d = end - root;
  double L = Len(d);
  if (L < 1e-6) return root + Norm(hint) * l1;
  const V3 dn = d * (1 / L);
  if (L > l1 + l2 - 0.01) {
    L = l1 + l2 - 0.01;
    end = root + dn * L;
  }
  const double x = (l1 * l1 - l2 * l2 + L * L) / (2 * L);
  // An end nearer than the difference of the bones can make x exceed l1; the max then keeps the
  // square root real and the joint on the line.
  const double y = std::sqrt(std::max(0.0, l1 * l1 - x * x));
  V3 perp = hint - dn * Dot(hint, dn);
  if (Len(perp) < 1e-6) perp = {0, 0, 1};
  return root + dn * x + Norm(perp) * y;
}

double Key(std::initializer_list<double> keys, int i, int n) {
  const std::vector<double> k(keys);
  if (k.size() == 1 || n <= 1) return k[0];
  const double pos = double(i) * double(k.size() - 1) / double(n - 1);
  // The cap on j lets the last frame land on the last key with a fraction of 1. With keys {0, 6,
  // 10, 10, 5, 0}, frame 1 of 4 is at position 1.67, giving about 8.67.
  const size_t j = std::min(k.size() - 2, size_t(pos));
  return Lerp(k[j], k[j + 1], pos - double(j));
}

std::vector<Rgb> Palette(const FigureLook& look) {
  Rgb base[kMaterials];
  base[kSkin] = look.skin;
  base[kHair] = look.hair;
  base[kShirt] = look.shirt;
  base[kTrousers] = look.trousers;
  base[kBoots] = look.boots;
  base[kAccent] = look.accent;
  base[kMetal] = {185, 195, 210};
  base[kWood] = {135, 90, 45};
  base[kEye] = {25, 20, 20};
  base[kGlow] = {255, 225, 110};
  base[kFur] = look.fur;
  base[kFurDark] = Scale(look.fur, 0.6);
  base[kBeak] = {235, 165, 40};
  base[kComb] = {205, 30, 30};
  base[kEarth] = {120, 88, 58};
  base[kCave] = {34, 24, 20};
  base[kWhite] = {236, 236, 228};
  // Material m starts at 1 + 3m, as Index expects; the 17 materials and the rim make 52 entries.
  std::vector<Rgb> pal = {{18, 16, 22}};  // the rim
  for (const Rgb& c : base) {
    pal.push_back(Scale(c, 1.2, 24));
    pal.push_back(c);
    pal.push_back(Scale(c, 0.62));
  }
  return pal;
}

void Render(const Scene& scene, const View& view, const Stage& st, IndexPicture* pic, std::vector<uint8_t>* shadow) {
  pic->width = st.width;
  pic->height = st.height;
  pic->px.assign(size_t(st.width * st.height), -1);
  std::vector<double> depth(size_t(st.width * st.height), -1e9);
  shadow->assign(size_t(st.width * st.height), 0);
  for (const Prim& p : scene.prims) {
    const Projected A = view.Screen(p.a), B = view.Screen(p.b);
    const double rmax = std::max(p.ra, p.rb);
    const int x0 = std::max(0, int(std::floor(std::min(A.x, B.x) - rmax)));
    // The outermost pixels stay uncovered so that the rim has room inside the frame.
    const int x1 = std::min(st.width - 2, int(std::ceil(std::max(A.x, B.x) + rmax)));
    const int y0 = std::max(1, int(std::floor(std::min(A.y, B.y) - rmax)));
    const int y1 = std::min(st.height - 2, int(std::ceil(std::max(A.y, B.y) + rmax)));
    const double dx = B.x - A.x, dy = B.y - A.y, dd = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
      for (int x = std::max(1, x0); x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double t = dd > 1e-9 ? std::clamp(((px - A.x) * dx + (py - A.y) * dy) / dd, 0.0, 1.0) : 0.0;
        const double cx = A.x + dx * t, cy = A.y + dy * t;
        const double r = Lerp(p.ra, p.rb, t);
        const double ox = px - cx, oy = py - cy, d2 = ox * ox + oy * oy;
        if (d2 > r * r) continue;
        const double bulge = std::sqrt(r * r - d2);
        const double z = Lerp(A.z, B.z, t) + bulge;
        double& zb = depth[size_t(y * st.width + x)];
        if (z <= zb) continue;
        zb = z;
        int tone = 1;
        // Light falls from the upper left, as screen y grows downwards; parts thinner than 1.6
        // keep the base tone.
        if (!p.flat && r >= 1.6) {
          const double lit = (-0.55 * ox - 0.83 * oy) / r + 0.25 * bulge / r;
          tone = lit > 0.42 ? 0 : lit < -0.3 ? 2 : 1;
        }
        pic->px[size_t(y * st.width + x)] = Index(p.material, tone);
      }
    // The shadow on the ground, cast towards the lower right: a point at height h falls 0.4 h
    // east and 0.4 h south.
    double ae, as, be, bs;
    view.Ground(p.a, &ae, &as);
    view.Ground(p.b, &be, &bs);
    ae += 0.4 * p.a.u, as += 0.4 * p.a.u, be += 0.4 * p.b.u, bs += 0.4 * p.b.u;
    const double gx0 = std::min(ae, be) - rmax + st.footX, gx1 = std::max(ae, be) + rmax + st.footX;
    const double gy0 = 0.5 * (std::min(as, bs) - rmax) + st.footY, gy1 = 0.5 * (std::max(as, bs) + rmax) + st.footY;
    const double ge = be - ae, gs = bs - as, gg = ge * ge + gs * gs;
    for (int y = std::max(1, int(gy0)); y <= std::min(st.height - 2, int(gy1) + 1); ++y)
      for (int x = std::max(1, int(gx0)); x <= std::min(st.width - 2, int(gx1) + 1); ++x) {
        // Screen rows are doubled back into ground units, because the view halves southward
        // distances.
        const double e = x + 0.5 - st.footX, s = 2 * (y + 0.5 - st.footY);
        const double t = gg > 1e-9 ? std::clamp(((e - ae) * ge + (s - as) * gs) / gg, 0.0, 1.0) : 0.0;
        const double oe = e - (ae + ge * t), os = s - (as + gs * t);
        const double r = Lerp(p.ra, p.rb, t);
        if (oe * oe + os * os <= r * r) (*shadow)[size_t(y * st.width + x)] = 1;
      }
  }
  // The rim round every covered pixel.
  std::vector<int> out = pic->px;
  // Reads pic and writes the copy: rim pixels written in place would count as covered and spread
  // the rim.
  for (int y = 0; y < st.height; ++y)
    for (int x = 0; x < st.width; ++x)
      if (pic->At(x, y) < 0 &&
          (pic->At(x - 1, y) >= 0 || pic->At(x + 1, y) >= 0 || pic->At(x, y - 1) >= 0 || pic->At(x, y + 1) >= 0))
        out[size_t(y * st.width + x)] = kRimIndex;
  pic->px = out;
}

}  // namespace writers::figure
