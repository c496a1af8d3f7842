#include "velmora/mp3_hybrid.h"

#include <cmath>

#include "velmora/mp3_simd.h"
#include "velmora/mp3_tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The 36-point IMDCT is computed as an 18-point DCT-IV whose outputs map onto the 36 samples by
// the transform's symmetries; the DCT-IV in turn as two 9-point cosine sums (even and odd
// input pairs). The output factors of the DCT-IV, the signs of the mapping and the windows are
// folded into one coefficient per sample.
struct HybridTables {
  float cs[8], ca[8];
  float c9[9][4];      // cos(pi p (2j + 1) / 18), p = 0..8, j = 0..3
  float k18[9];        // 1 / (2 cos(pi (2j + 1) / 36))
  float coef36[4][36]; // by block type: sign x window / (2 cos(pi (2j + 1) / 72))
  float c6[6][6];      // cos(pi (2j + 1)(2k + 1) / 24)
  float coef12[12];    // sign x sin(pi (i + 0.5) / 12)
  int map12[12];

  HybridTables() {
    for (int i = 0; i < 8; ++i) {
      const double c = mp3tab::kAliasCi[i];
      const double s = std::sqrt(1.0 + c * c);
      cs[i] = static_cast<float>(1.0 / s);
      ca[i] = static_cast<float>(c / s);
    }
    for (int p = 0; p < 9; ++p)
      for (int j = 0; j < 4; ++j) c9[p][j] = static_cast<float>(std::cos(kPi * p * (2 * j + 1) / 18.0));
    for (int j = 0; j < 9; ++j) k18[j] = static_cast<float>(1.0 / (2.0 * std::cos(kPi * (2 * j + 1) / 36.0)));

    double win[4][36] = {};
    for (int i = 0; i < 36; ++i) win[0][i] = std::sin(kPi / 36 * (i + 0.5));
    for (int i = 0; i < 18; ++i) win[1][i] = std::sin(kPi / 36 * (i + 0.5));
    for (int i = 18; i < 24; ++i) win[1][i] = 1.0;
    for (int i = 24; i < 30; ++i) win[1][i] = std::sin(kPi / 12 * (i - 18 + 0.5));
    for (int i = 6; i < 12; ++i) win[3][i] = std::sin(kPi / 12 * (i - 6 + 0.5));
    for (int i = 12; i < 18; ++i) win[3][i] = 1.0;
    for (int i = 18; i < 36; ++i) win[3][i] = std::sin(kPi / 36 * (i + 0.5));
    for (int i = 0; i < 36; ++i) {
      int j, sign;
      if (i < 9) j = i + 9, sign = 1;
      else if (i < 27) j = 26 - i, sign = -1;
      else j = i - 27, sign = -1;
      const double post = sign / (2.0 * std::cos(kPi * (2 * j + 1) / 72.0));
      for (int bt = 0; bt < 4; ++bt) coef36[bt][i] = static_cast<float>(win[bt][i] * post);
    }

    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) c6[j][k] = static_cast<float>(std::cos(kPi * (2 * j + 1) * (2 * k + 1) / 24.0));
    for (int i = 0; i < 12; ++i) {
      int j, sign;
      if (i < 3) j = i + 3, sign = 1;
      else if (i < 9) j = 8 - i, sign = -1;
      else j = i - 9, sign = -1;
      map12[i] = j;
      coef12[i] = static_cast<float>(sign * std::sin(kPi / 12 * (i + 0.5)));
    }
  }
};

const HybridTables g_hyb;

// D[j] = sum over p = 0..8 of a[p] cos(pi p (2j + 1) / 18), j = 0..8; D[8 - j] differs from D[j]
// only in the sign of the odd terms.
template <class T>
inline void Cos9(const T* a, T* d) {
  const auto& c = g_hyb.c9;
  for (int j = 0; j < 4; ++j) {
    const T ev = a[0] + a[2] * c[2][j] + a[4] * c[4][j] + a[6] * c[6][j] + a[8] * c[8][j];
    const T od = a[1] * c[1][j] + a[3] * c[3][j] + a[5] * c[5][j] + a[7] * c[7][j];
    d[j] = ev + od;
    d[8 - j] = ev - od;
  }
  d[4] = a[0] - a[2] + a[4] - a[6] + a[8];
}

// One IMDCT (or four, one per lane): in = 18 lines, out = 18 samples, prev = 18 overlaps.
template <class T>
inline void Imdct36Core(const T* in, T* out, T* prev, int blockType) {
  // DCT-IV of size 18 through u[m] = in[m] + in[m - 1] and a split into even and odd m.
  T u[18];
  u[0] = in[0];
  for (int m = 1; m < 18; ++m) u[m] = in[m] + in[m - 1];
  T ev[9], od[9];
  for (int p = 0; p < 9; ++p) ev[p] = u[2 * p];
  od[0] = u[1];
  for (int q = 1; q < 9; ++q) od[q] = u[2 * q - 1] + u[2 * q + 1];
  T E[9], O[9];
  Cos9(ev, E);
  Cos9(od, O);
  T y[18];
  for (int j = 0; j < 9; ++j) {
    const T t = O[j] * g_hyb.k18[j];
    y[j] = E[j] + t;
    y[17 - j] = E[j] - t;
  }
  // Sample i comes from y[9 + i] (i < 9), y[26 - i] (i < 27) or y[i - 27].
  const float* c = g_hyb.coef36[blockType & 3];
  for (int i = 0; i < 9; ++i) {
    out[i] = y[9 + i] * c[i] + prev[i];
    out[9 + i] = y[17 - i] * c[9 + i] + prev[9 + i];
    prev[i] = y[8 - i] * c[18 + i];
    prev[9 + i] = y[i] * c[27 + i];
  }
}

}  // namespace

void Mp3AliasReduce(float* xr, int subbands) {
  for (int sb = 1; sb < subbands; ++sb) {
    float* lo = xr + 18 * sb - 1;  // last line of the lower subband
    float* hi = xr + 18 * sb;
    for (int i = 0; i < 8; ++i) {
      const float a = lo[-i], b = hi[i];
      lo[-i] = a * g_hyb.cs[i] - b * g_hyb.ca[i];
      hi[i] = b * g_hyb.cs[i] + a * g_hyb.ca[i];
    }
  }
}

void Mp3Imdct36(const float* in, float* out, int stride, float* prev, int blockType) {
  float o[18], p[18];
  for (int t = 0; t < 18; ++t) p[t] = prev[t * stride];
  Imdct36Core(in, o, p, blockType);
  for (int t = 0; t < 18; ++t) {
    out[t * stride] = o[t];
    prev[t * stride] = p[t];
  }
}

void Mp3Imdct36x4(const float* in, float* out, float* prev, int blockType) {
  Mp3Vec x[18], o[18], p[18];
  for (int m = 0; m < 18; ++m) x[m] = Mp3Gather(in + m, 18);
  for (int t = 0; t < 18; ++t) p[t] = Mp3Load(prev + 32 * t);
  Imdct36Core(x, o, p, blockType);
  for (int t = 0; t < 18; ++t) {
    Mp3Store(out + 32 * t, o[t]);
    Mp3Store(prev + 32 * t, p[t]);
  }
}

void Mp3Imdct12(const float* in, float* out, int stride, float* prev) {
  float z[36] = {};
  for (int w = 0; w < 3; ++w) {
    float y[6];
    for (int j = 0; j < 6; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 6; ++k) s += in[3 * k + w] * g_hyb.c6[j][k];
      y[j] = s;
    }
    float* zw = z + 6 + 6 * w;
    for (int i = 0; i < 12; ++i) zw[i] += y[g_hyb.map12[i]] * g_hyb.coef12[i];
  }
  for (int i = 0; i < 18; ++i) {
    out[i * stride] = z[i] + prev[i * stride];
    prev[i * stride] = z[i + 18];
  }
}
