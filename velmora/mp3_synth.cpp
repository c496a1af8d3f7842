/*
 * Turns time slots of 32 subband samples into PCM in two steps: a 32-point cosine transform, then
 * a windowed sum over the last 16 transforms, which the filter keeps as history. Windowing a slot
 * changes that history, so slots must be windowed once and in time order; only the transforms are
 * batched, four or eight slots side by side. The same transform source is compiled for plain
 * floats, four-lane vectors and AVX2 vectors. The writer is separate: it keeps a byte offset per
 * channel, so channels can be filled sample by sample or in whole blocks, and it returns to the
 * buffer's start after the configured number of frames.
 */
#include "velmora/mp3_synth.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/cpu.h"
#include "velmora/mp3_simd.h"
#include "velmora/mp3_tables.h"

#if GAME_HAS_LEVELS
#include <immintrin.h>
#endif

namespace {

// Constants of the fast transform: 1/(2 cos((2k + 1) pi / (2N))) for N = 32, 16, 8, 4, 2, and
// the synthesis window D regrouped so that each output pair reads its coefficients in order.
struct SynthTables {
  float c32[16], c16[8], c8[4], c4[2], c2[1];
  // wa and wc weight the even-distance slots, wb and wd the odd ones; a and b serve outputs 0 to
  // 15, c and d the mirrored outputs 31 to 17. w16 is for output 16 alone.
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
        // j = 0 would mirror to output 32, which belongs to no slot. A zero keeps the rows 16 wide
        // for vector loads, and for wd it also avoids index 512 at i = 7.
        wc[i][j] = j ? d(64 * i + 32 - j) : 0.0f;
        wd[i][j] = j ? d(64 * i + 64 - j) : 0.0f;
      }
      w16[i] = d(64 * i + 48);
    }
  }

  static void Fill(float* c, int n) {
    const double pi = 3.14159265358979323846;
    // For n = 4 this gives 1/(2 cos(pi/8)) = 0.5412 and 1/(2 cos(3 pi/8)) = 1.3066. The largest
    // angle is (n - 1) pi / (2n), below pi/2, so the divisor is never zero.
    for (int k = 0; k < n / 2; ++k) c[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / (2.0 * n))));
  }

  template <int N>
  const float* Constants() const {
    // Resolved at compile time. Sizes other than 32, 16, 8 and 4 end at c2, which has one entry
    // and so fits N = 2 only.
    if constexpr (N == 32)
      return c32;
    else if constexpr (N == 16)
      return c16;
    else if constexpr (N == 8)
      return c8;
    else if constexpr (N == 4)
      return c4;
    else
      return c2;
  }
};

// Filled during static initialisation, so no filter may run from another file's static
// initialiser, where the table could still be zero.
const SynthTables g_synth;

namespace base {
#include "velmora/mp3_dct-inl.h"
}  // namespace base

}  // namespace

void Mp3Dct32(const float* in, float* out) { base::Dct<float>(in, out); }

// ---------------------------------------------------------------------------------------------
// TMp3Output

TMp3Output::TMp3Output(int channels, int samplesPerFrame)
    : m_channels(channels == 1 ? 1 : 2), m_frameBytes(m_channels * samplesPerFrame * 2) {
  // m_channels is declared before m_frameBytes, so the frame size uses the adjusted channel count:
  // two channels of 1152 samples give 4608 bytes.
  ResetPosition();
}

void TMp3Output::ResetPosition() {
  m_written = 0;
  m_offset[0] = 0;
  m_offset[1] = 2;
}

// samples must be at least 1, because samples - 1 is unsigned. With limit 0 and stereo frames of
// 1152, channel 1 at offset 2 ends at 2 + 1151 * 4 + 2 = 4608, exactly the capacity.
bool TMp3Output::Fits(int channel, size_t samples) const {
  // The caller's buffer holds (limit + 1) frames; nothing is written past them.
  const size_t capacity = static_cast<size_t>(m_limit + 1) * static_cast<size_t>(m_frameBytes);
  const size_t step = 2 * static_cast<size_t>(m_channels);
  return m_dest && m_offset[channel] + (samples - 1) * step + 2 <= capacity;
}

void TMp3Output::Append(int channel, int16_t sample) {
  // A sample that does not fit is dropped and the offset stays, so later samples of this channel
  // are dropped as well until the position is reset or the room grows.
  if (channel < 0 || channel >= m_channels || !Fits(channel, 1)) return;
  Put(m_offset[channel], sample);
  m_offset[channel] += 2 * static_cast<size_t>(m_channels);
}

void TMp3Output::AppendBlock(const int16_t* const* pcm, int count) {
  if (count <= 0) return;
  // All channels are checked before the first write, so a block is written whole or not at all and
  // the channels keep their distance.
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
        // The casts to uint16_t stop a negative left sample from spreading its sign into the right
        // half: l = -1, r = 1 gives 0x0001FFFF, stored as FF FF 01 00.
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
    // Reached when Append has moved one channel further than the other; each channel then
    // continues from its own offset, four bytes a step.
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < count; ++i) Put(m_offset[c] + 4 * static_cast<size_t>(i), pcm[c][i]);
  }
  for (int c = 0; c < m_channels; ++c) m_offset[c] += 2 * static_cast<size_t>(m_channels) * static_cast<size_t>(count);
}

void TMp3Output::EndFrame() {
  // With limit 3 the fourth call makes m_written 4 and starts over, so four frames fill the
  // buffer; with limit 0 each frame overwrites the one before.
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
  // Window advances before it stores, so 15 puts the next slot at index 0.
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
    // Runs backwards from x[16] to x[1] over the four rounds. x[0] is not reached, which is why it
    // has a history of its own in m_r0.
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
  // Output 16 needs only the odd distances: at even ones its cosine factor is cos((2k + 1) pi / 2)
  // = 0. At odd ones the factor is cos((2k + 1) pi) = -1, hence minus X[0].
  for (int i = 0; i < 8; ++i) mid -= m_r0[base - 2 * i - 1] * g_synth.w16[i];
  pcm[16] = mid * k;
  // hi[1] goes to output 31 and hi[15] to 17; hi[0] is only padding.
  for (int j = 1; j < 16; ++j) pcm[32 - j] = hi[j];
}

void TMp3Synth::Calculate(TMp3Output& out) {
  float pcm[32];
  Synthesize(m_input, pcm);
  // Subbands the caller does not fill for the next slot thus count as silence instead of repeating
  // this one.
  std::memset(m_input, 0, sizeof(m_input));
  for (float v : pcm) out.Append(m_channel, Mp3ToPcm(v));
}

void TMp3Synth::Run(const float* in, int count, int16_t* pcm) {
#if GAME_HAS_LEVELS
  // Both paths keep the history in the same layout, so calls to Run and Synthesize can follow one
  // another on one filter.
  if (plat::cpu::Best() >= plat::cpu::Level::Avx2) return RunWide(in, count, pcm);
#endif
  RunSlots(in, 0, count, pcm);
}

void TMp3Synth::RunSlots(const float* in, int t, int count, int16_t* pcm) {
  float v[32];
  // The transforms of four slots at once, one slot per lane; the windows then slot by slot.
  for (; t + 4 <= count; t += 4) {
    Mp3Vec xs[32], X[32];
    for (int k = 0; k < 32; ++k) xs[k] = Mp3Gather(in + 32 * t + k, 32);
    base::Dct<Mp3Vec>(xs, X);
    float lanes[32][4];
    for (int i = 0; i < 32; ++i) Mp3Store(lanes[i], X[i]);
    for (int l = 0; l < 4; ++l) {
      // Lane l of successive rows lies four floats apart, so a stride of 4 reads one slot's
      // transform without transposing. l must rise, since each call pushes its slot into the
      // history.
      Window(&lanes[0][l], 4, v);
      for (int i = 0; i < 32; ++i) pcm[32 * (t + l) + i] = Mp3ToPcm(v[i]);
    }
  }
  // At most three slots are left: a count of 18 runs as four groups of four and two single slots.
  for (; t < count; ++t) {
    Synthesize(in + 32 * t, v);
    for (int i = 0; i < 32; ++i) pcm[32 * t + i] = Mp3ToPcm(v[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Eight slots at once with AVX2 and FMA: the transforms one slot per lane, the windows eight
// outputs per register, multiplies and adds fused.

#if GAME_HAS_LEVELS
GAME_LEVEL_REGION_AVX2
namespace {
namespace avx2 {

typedef float V8 __attribute__((vector_size(32)));

#include "velmora/mp3_dct-inl.h"

inline V8 Load(const float* p) {
  V8 v;
  // Copying through memcpy permits any address; the history and window rows are plain float arrays
  // without 32-byte alignment.
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(float* p, V8 v) { std::memcpy(p, &v, sizeof v); }

// Rows r[0..7] of eight floats become their columns.
inline void Transpose(V8 r[8]) {
  const __m256 t0 = _mm256_unpacklo_ps(__m256(r[0]), __m256(r[1])), t1 = _mm256_unpackhi_ps(__m256(r[0]), __m256(r[1]));
  const __m256 t2 = _mm256_unpacklo_ps(__m256(r[2]), __m256(r[3])), t3 = _mm256_unpackhi_ps(__m256(r[2]), __m256(r[3]));
  const __m256 t4 = _mm256_unpacklo_ps(__m256(r[4]), __m256(r[5])), t5 = _mm256_unpackhi_ps(__m256(r[4]), __m256(r[5]));
  const __m256 t6 = _mm256_unpacklo_ps(__m256(r[6]), __m256(r[7])), t7 = _mm256_unpackhi_ps(__m256(r[6]), __m256(r[7]));
  // 0x44 joins the low pairs and 0xEE the high pairs within each 128-bit half, so u0 holds element
  // 0 of rows 0 to 3 and, in its upper half, element 4 of them. The permutes then join matching
  // halves of rows 0 to 3 and 4 to 7.
  const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
  const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
  const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
  const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
  r[0] = V8(_mm256_permute2f128_ps(u0, u4, 0x20));
  r[1] = V8(_mm256_permute2f128_ps(u1, u5, 0x20));
  r[2] = V8(_mm256_permute2f128_ps(u2, u6, 0x20));
  r[3] = V8(_mm256_permute2f128_ps(u3, u7, 0x20));
  r[4] = V8(_mm256_permute2f128_ps(u0, u4, 0x31));
  r[5] = V8(_mm256_permute2f128_ps(u1, u5, 0x31));
  r[6] = V8(_mm256_permute2f128_ps(u2, u6, 0x31));
  r[7] = V8(_mm256_permute2f128_ps(u3, u7, 0x31));
}

// 32 values as PCM samples: clamped, then truncated toward zero (Mp3ToPcm).
inline void ToPcm(const float* v, int16_t* pcm) {
  const __m256 lo = _mm256_set1_ps(-32768.0f), hi = _mm256_set1_ps(32767.0f);
  for (int i = 0; i < 32; i += 16) {
    const __m256i a = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(v + i), lo), hi));
    const __m256i b = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(v + i + 8), lo), hi));
    // The pack works per 128-bit half and yields a0-3, b0-3, a4-7, b4-7; 0xD8 swaps the middle two
    // quarters to restore the order.
    const __m256i p = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pcm + i), p);
  }
}

}  // namespace avx2
}  // namespace

// Stores and sums the same values as Window, eight at a time. The history layout and the signs
// must stay equal in both.
void TMp3Synth::WindowWide(const float* x, float* pcm) {
  const int pos = (m_pos + 1) & 15;
  m_pos = pos;
  for (int jb = 0; jb < 16; jb += 8) {
    const avx2::V8 a = avx2::Load(x + 16 + jb);
    // Loads x[9..16] for jb = 0 and x[1..8] for jb = 8, then reverses them to get x[16 - jb - j]
    // in lane j.
    const avx2::V8 r = __builtin_shufflevector(avx2::Load(x + 9 - jb), avx2::Load(x + 9 - jb), 7, 6, 5, 4, 3, 2, 1, 0);
    avx2::Store(m_a[pos] + jb, a);
    avx2::Store(m_a[pos + 16] + jb, a);
    avx2::Store(m_r[pos] + jb, r);
    avx2::Store(m_r[pos + 16] + jb, r);
  }
  m_r0[pos] = m_r0[pos + 16] = x[0];
  const int base = pos + 16;
  const float k = m_scale;
  float hi[16];
  for (int jb = 0; jb < 16; jb += 8) {
    avx2::V8 lo = {}, up = {};
    for (int i = 0; i < 8; ++i) {
      const avx2::V8 A = avx2::Load(m_a[base - 2 * i] + jb), R = avx2::Load(m_r[base - 2 * i - 1] + jb);
      lo += A * avx2::Load(g_synth.wa[i] + jb) - R * avx2::Load(g_synth.wb[i] + jb);
      up -= A * avx2::Load(g_synth.wc[i] + jb) + R * avx2::Load(g_synth.wd[i] + jb);
    }
    avx2::Store(pcm + jb, lo * k);
    avx2::Store(hi + jb, up * k);
  }
  float mid = 0.0f;
  for (int i = 0; i < 8; ++i) mid -= m_r0[base - 2 * i - 1] * g_synth.w16[i];
  pcm[16] = mid * k;
  for (int j = 1; j < 16; ++j) pcm[32 - j] = hi[j];
}

void TMp3Synth::RunWide(const float* in, int count, int16_t* pcm) {
  int t = 0;
  for (; t + 8 <= count; t += 8) {
    // Eight slots' inputs turned so that each register holds one subband of every slot.
    avx2::V8 xs[32], X[32];
    for (int kb = 0; kb < 32; kb += 8) {
      avx2::V8* r = xs + kb;
      for (int l = 0; l < 8; ++l) r[l] = avx2::Load(in + 32 * (t + l) + kb);
      // Afterwards xs[kb + j] holds subband kb + j, with slot t + l in lane l, the arrangement the
      // transform expects.
      avx2::Transpose(r);
    }
    avx2::Dct<avx2::V8>(xs, X);
    // And back: each slot's transform in a row of its own.
    alignas(32) float rows[8][32];
    for (int kb = 0; kb < 32; kb += 8) {
      avx2::V8 c[8];
      for (int i = 0; i < 8; ++i) c[i] = X[kb + i];
      avx2::Transpose(c);
      for (int l = 0; l < 8; ++l) avx2::Store(rows[l] + kb, c[l]);
    }
    for (int l = 0; l < 8; ++l) {
      float v[32];
      WindowWide(rows[l], v);
      avx2::ToPcm(v, pcm + 32 * (t + l));
    }
  }
  // Up to seven slots remain. Only their transform is done singly; they still use the wide window
  // and conversion.
  for (; t < count; ++t) {
    float x[32], v[32];
    Mp3Dct32(in + 32 * t, x);
    WindowWide(x, v);
    avx2::ToPcm(v, pcm + 32 * t);
  }
}
GAME_LEVEL_REGION_END
#endif
