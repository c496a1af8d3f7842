// The texel coordinates at the ends of a span's blocks for one instruction set, written once:
// fill.cpp includes this file once per level, inside that level's namespace and target region.
// No include guard, on purpose.
//
// Plain loops over the ends, which the compiler runs a register of ends at a time; the
// arithmetic is the same at every level (no products fused with sums), so the coordinates
// come out the same to the bit.

// The n + 1 block ends from x0 on, kTexStep pixels apart and the last at x1, of row fy: u and
// v over w, with one reciprocal of w, in texels of a width x height texture less offset.
inline void BlockEnds(const Plane& iw, const Plane& uw, const Plane& vw, float fy, int x0, int x1, int n, int width,
                      int height, float offset, double* u, double* v) {
  float ew[kEndsPerRun + 1], eu[kEndsPerRun + 1], ev[kEndsPerRun + 1];
  for (int j = 0; j <= n; ++j) {
    const float cx = float(std::min(x0 + kTexStep * j, x1));
    ew[j] = std::max(iw.At(cx, fy), 1e-12f);
    eu[j] = uw.At(cx, fy);
    ev[j] = vw.At(cx, fy);
  }
  for (int j = 0; j <= n; ++j) {
    const double r = 1.0 / double(ew[j]);
    u[j] = double(eu[j]) * r * width - offset;
    v[j] = double(ev[j]) * r * height - offset;
  }
}
