// The drawing core of the figure maker: points in a figure's own frame (forward, right, up),
// its materials and their palette, a scene of spheres and capsules, and the view that projects a
// scene seen from one of the eight directions onto a frame, drawn with a depth test, three tones
// per material, a dark rim round it and its shadow. The cast (figure_maker.cpp) poses people and
// animals as such scenes.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/writers/figure_maker.h"

namespace writers::figure {

inline constexpr double kPi = 3.14159265358979323846;

// ---- Points in the figure's own frame: forward, right, up --------------------------------------

struct V3 {
  double f = 0, r = 0, u = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.f + b.f, a.r + b.r, a.u + b.u}; }
inline V3 operator-(V3 a, V3 b) { return {a.f - b.f, a.r - b.r, a.u - b.u}; }
inline V3 operator*(V3 a, double k) { return {a.f * k, a.r * k, a.u * k}; }
inline double Dot(V3 a, V3 b) { return a.f * b.f + a.r * b.r + a.u * b.u; }
inline double Len(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Norm(V3 a);
inline V3 Lerp(V3 a, V3 b, double t) { return a + (b - a) * t; }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Turned by angle about the up axis (positive: forward towards right).
V3 Yaw(V3 a, double angle);
// Pitched forward by angle about the right axis through the origin.
V3 Pitch(V3 a, double angle);
// Rolled by angle about the forward axis (positive: the top towards the left).
V3 Roll(V3 a, double angle);
// The joint between a root and an end of two bones, bent towards hint; the end is pulled in when
// it is out of reach.
V3 Joint(V3 root, V3& end, double l1, double l2, V3 hint);

// A value of a table of keys at frame i of n (the keys spread over the frames).
double Key(std::initializer_list<double> keys, int i, int n);

// ---- Materials and the palette ------------------------------------------------------------------

enum Material {
  kSkin,
  kHair,
  kShirt,
  kTrousers,
  kBoots,
  kAccent,
  kMetal,
  kWood,
  kEye,
  kGlow,
  kFur,
  kFurDark,
  kBeak,
  kComb,
  kEarth,
  kCave,
  kWhite,
  kMaterials
};
// The rim, then three tones (light, base, dark) per material.
std::vector<Rgb> Palette(const FigureLook& look);

// ---- The scene and its drawing ------------------------------------------------------------------

struct Prim {
  V3 a, b;
  double ra, rb;
  int material;
  bool flat;  // one tone
};

struct Scene {
  std::vector<Prim> prims;
  void Ball(V3 c, double r, int m, bool flat = false) { prims.push_back({c, c, r, r, m, flat}); }
  void Bone(V3 a, V3 b, double ra, double rb, int m, bool flat = false) { prims.push_back({a, b, ra, rb, m, flat}); }
  template <class F>
  void Transform(F&& f) {
    for (Prim& p : prims) {
      p.a = f(p.a);
      p.b = f(p.b);
    }
  }
};

// Where a figure stands in its frame: the feet's pixel and the frame's size.
struct Stage {
  int width, height, footX, footY;
};

struct Projected {
  double x, y, z;
};

// The screen point of a figure point seen in direction dir: the forward vector turns clockwise
// on the screen from straight down (0); ground y shrinks by half and heights by 0.87.
struct View {
  double fe, fs, re, rs;  // forward and right on the ground (east, south)
  double footX, footY;
  View(int dir, const Stage& st) : footX(st.footX), footY(st.footY) {
    const double a = dir * kPi / 4;
    fe = -std::sin(a);
    fs = std::cos(a);
    re = -fs;
    rs = fe;
  }
  void Ground(V3 p, double* e, double* s) const {
    *e = p.f * fe + p.r * re;
    *s = p.f * fs + p.r * rs;
  }
  Projected Screen(V3 p) const {
    double e, s;
    Ground(p, &e, &s);
    return {footX + e, footY + 0.5 * s - 0.87 * p.u, 0.87 * s + 0.5 * p.u};
  }
};

// The scene drawn into a frame of the stage's size, and its shadow (1 where it falls).
void Render(const Scene& scene, const View& view, const Stage& st, IndexPicture* pic, std::vector<uint8_t>* shadow);

}  // namespace writers::figure
