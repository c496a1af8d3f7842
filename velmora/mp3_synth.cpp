#include "velmora/mp3_synth.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "velmora/mp3_simd.h"
#include "velmora/mp3_tables.h"

namespace {

// Constants of the fast transform: 1/(2 cos((2k + 1) pi / (2N))) for N = 32, 16, 8, 4, 2, and
// the synthesis window D regrouped so that each output pair reads its coefficients in order.
struct SynthTables {
  float c32[16], c16[8], c8[4], c4[2], c2[1];
  float wa[8][16], wb[8][16], wc[8][16], wd[8][16], w16[8];

  SynthTables() {
    Fill(c32, 32);
    Fill(c16, 16);
    Fill(c8, 8);
    Fill(c4, 4);
    Fill(c2, 2);
    auto d = [](int i) { return static_cast<float>(mp3tab::kSynthWindow[i] / 65536.0); };
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 16; ++j) {
        wa[i][j] = d(64 * i + j);
        wb[i][j] = d(64 * i + 32 + j);
        wc[i][j] = j ? d(64 * i + 32 - j) : 0.0f;
        wd[i][j] = j ? d(64 * i + 64 - j) : 0.0f;
      }
      w16[i] = d(64 * i + 48);
    }
  }

  static void Fill(float* c, int n) {
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < n / 2; ++k) c[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / (2.0 * n))));
  }

  template <int N>
  const float* Constants() const {
    if constexpr (N == 32) return c32;
    else if constexpr (N == 16) return c16;
    else if constexpr (N == 8) return c8;
    else if constexpr (N == 4) return c4;
    else return c2;
  }
};

const SynthTables g_synth;

// Lee's decomposition: an N-point transform is the N/2-point transforms of the folded sums and
// of the scaled differences, whose outputs interleave (even outputs from the sums, odd ones as
// adjacent pairs from the differences). Done level by level in place, for one slot (float) or
// four slots at once (Mp3Vec).
template <class T, int N>
inline void Fold(const T* in, T* out, const float* c) {
  for (int b = 0; b < 32; b += N) {
    const T* y = in + b;
    T* o = out + b;
    for (int k = 0; k < N / 2; ++k) {
      const T a = y[k], z = y[N - 1 - k];
      o[k] = a + z;
      o[N / 2 + k] = (a - z) * c[k];
    }
  }
}

template <class T, int N>
inline void Interleave(const T* in, T* out) {
  for (int b = 0; b < 32; b += N) {
    const T* y = in + b;
    T* o = out + b;
    for (int m = 0; m < N / 2 - 1; ++m) {
      o[2 * m] = y[m];
      o[2 * m + 1] = y[N / 2 + m] + y[N / 2 + m + 1];
    }
    o[N - 2] = y[N / 2 - 1];
    o[N - 1] = y[N - 1];
  }
}

template <class T>
inline void Dct(const T* x, T* out) {
  T a[32], b[32];
  Fold<T, 32>(x, a, g_synth.c32);
  Fold<T, 16>(a, b, g_synth.c16);
  Fold<T, 8>(b, a, g_synth.c8);
  Fold<T, 4>(a, b, g_synth.c4);
  Fold<T, 2>(b, a, g_synth.c2);
  Interleave<T, 4>(a, b);
  Interleave<T, 8>(b, a);
  Interleave<T, 16>(a, b);
  Interleave<T, 32>(b, out);
}

}  // namespace

void Mp3Dct32(const float* in, float* out) { Dct<float>(in, out); }

// ---------------------------------------------------------------------------------------------
// TMp3Output

TMp3Output::TMp3Output(int channels, int samplesPerFrame)
    : m_channels(channels == 1 ? 1 : 2), m_frameBytes(m_channels * samplesPerFrame * 2) {
  ResetPosition();
}

void TMp3Output::ResetPosition() {
  m_written = 0;
  m_offset[0] = 0;
  m_offset[1] = 2;
}

bool TMp3Output::Fits(int channel, size_t samples) const {
  // The caller's buffer holds (limit + 1) frames; nothing is written past them.
  const size_t capacity = static_cast<size_t>(m_limit + 1) * static_cast<size_t>(m_frameBytes);
  const size_t step = 2 * static_cast<size_t>(m_channels);
  return m_dest && m_offset[channel] + (samples - 1) * step + 2 <= capacity;
}

void TMp3Output::Append(int channel, int16_t sample) {
  if (channel < 0 || channel >= m_channels || !Fits(channel, 1)) return;
  Put(m_offset[channel], sample);
  m_offset[channel] += 2 * static_cast<size_t>(m_channels);
}

void TMp3Output::AppendBlock(const int16_t* const* pcm, int count) {
  if (count <= 0) return;
  for (int c = 0; c < m_channels; ++c)
    if (!Fits(c, static_cast<size_t>(count))) return;
  constexpr bool kLittle = std::endian::native == std::endian::little;
  if (m_channels == 1) {
    if constexpr (kLittle) {
      std::memcpy(m_dest + m_offset[0], pcm[0], 2 * static_cast<size_t>(count));
    } else {
      for (int i = 0; i < count; ++i) Put(m_offset[0] + 2 * static_cast<size_t>(i), pcm[0][i]);
    }
  } else if (m_offset[1] == m_offset[0] + 2) {
    uint8_t* p = m_dest + m_offset[0];
    const int16_t* l = pcm[0];
    const int16_t* r = pcm[1];
    if constexpr (kLittle) {
      for (int i = 0; i < count; ++i) {
        const uint32_t pair = static_cast<uint16_t>(l[i]) | (static_cast<uint32_t>(static_cast<uint16_t>(r[i])) << 16);
        std::memcpy(p + 4 * static_cast<size_t>(i), &pair, 4);
      }
    } else {
      for (int i = 0; i < count; ++i) {
        Put(m_offset[0] + 4 * static_cast<size_t>(i), l[i]);
        Put(m_offset[0] + 4 * static_cast<size_t>(i) + 2, r[i]);
      }
    }
  } else {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < count; ++i) Put(m_offset[c] + 4 * static_cast<size_t>(i), pcm[c][i]);
  }
  for (int c = 0; c < m_channels; ++c) m_offset[c] += 2 * static_cast<size_t>(m_channels) * static_cast<size_t>(count);
}

void TMp3Output::EndFrame() {
  if (++m_written > m_limit) ResetPosition();
}

void TMp3Output::Clear() {
  if (m_dest) std::memset(m_dest, 0, static_cast<size_t>(m_limit + 1) * static_cast<size_t>(m_frameBytes));
  ResetPosition();
}

// ---------------------------------------------------------------------------------------------
// TMp3Synth

TMp3Synth::TMp3Synth(int channel, float scale) : m_channel(channel), m_scale(scale) { Reset(); }

void TMp3Synth::Reset() {
  std::memset(m_a, 0, sizeof(m_a));
  std::memset(m_r, 0, sizeof(m_r));
  std::memset(m_r0, 0, sizeof(m_r0));
  std::memset(m_input, 0, sizeof(m_input));
  m_pos = 15;
}

void TMp3Synth::Synthesize(const float* in, float* pcm) {
  float x[32];
  Mp3Dct32(in, x);
  Window(x, 1, pcm);
}

void TMp3Synth::Window(const float* x, int stride, float* pcm) {
  // The history is written with whole-vector stores, which the loads below can read at once.
  const int pos = (m_pos + 1) & 15;
  m_pos = pos;
  for (int jb = 0; jb < 16; jb += 4) {
    const Mp3Vec a = Mp3Gather(x + (16 + jb) * stride, stride);
    const Mp3Vec r = Mp3Gather(x + (16 - jb) * stride, -stride);
    Mp3Store(m_a[pos] + jb, a);
    Mp3Store(m_a[pos + 16] + jb, a);
    Mp3Store(m_r[pos] + jb, r);
    Mp3Store(m_r[pos + 16] + jb, r);
  }
  m_r0[pos] = m_r0[pos + 16] = x[0];

  // Output j (0..15) and 32 - j share their inputs: the slots at even distances give a[j],
  // those at odd distances r[j].
  const int base = pos + 16;
  const float k = m_scale;
  const Mp3Vec scale = Mp3Splat(k);
  float hi[16];
  for (int jb = 0; jb < 16; jb += 4) {
    Mp3Vec lo = Mp3Splat(0.0f), up = Mp3Splat(0.0f);
    for (int i = 0; i < 8; ++i) {
      const Mp3Vec A = Mp3Load(m_a[base - 2 * i] + jb);
      const Mp3Vec R = Mp3Load(m_r[base - 2 * i - 1] + jb);
      lo += A * Mp3Load(g_synth.wa[i] + jb) - R * Mp3Load(g_synth.wb[i] + jb);
      up -= A * Mp3Load(g_synth.wc[i] + jb) + R * Mp3Load(g_synth.wd[i] + jb);
    }
    Mp3Store(pcm + jb, lo * scale);
    Mp3Store(hi + jb, up * scale);
  }
  float mid = 0.0f;
  for (int i = 0; i < 8; ++i) mid -= m_r0[base - 2 * i - 1] * g_synth.w16[i];
  pcm[16] = mid * k;
  for (int j = 1; j < 16; ++j) pcm[32 - j] = hi[j];
}

void TMp3Synth::Calculate(TMp3Output& out) {
  float pcm[32];
  Synthesize(m_input, pcm);
  std::memset(m_input, 0, sizeof(m_input));
  for (float v : pcm) out.Append(m_channel, Mp3ToPcm(v));
}

void TMp3Synth::Run(const float* in, int count, int16_t* pcm) {
  float v[32];
  int t = 0;
  // The transforms of four slots at once, one slot per lane; the windows then slot by slot.
  for (; t + 4 <= count; t += 4) {
    Mp3Vec xs[32], X[32];
    for (int k = 0; k < 32; ++k) xs[k] = Mp3Gather(in + 32 * t + k, 32);
    Dct<Mp3Vec>(xs, X);
    float lanes[32][4];
    for (int i = 0; i < 32; ++i) Mp3Store(lanes[i], X[i]);
    for (int l = 0; l < 4; ++l) {
      Window(&lanes[0][l], 4, v);
      for (int i = 0; i < 32; ++i) pcm[32 * (t + l) + i] = Mp3ToPcm(v[i]);
    }
  }
  for (; t < count; ++t) {
    Synthesize(in + 32 * t, v);
    for (int i = 0; i < 32; ++i) pcm[32 * t + i] = Mp3ToPcm(v[i]);
  }
}
