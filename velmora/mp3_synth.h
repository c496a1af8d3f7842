// The polyphase synthesis filter (32 subband samples in, 32 PCM samples out) and the PCM writer
// that interleaves 16-bit little-endian samples into the caller's buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

class TMp3Output {
 public:
  // samplesPerFrame: per channel (1152 for MPEG-1, 576 for MPEG-2).
  TMp3Output(int channels, int samplesPerFrame);

  // The buffer later samples go to (ignored when null); it must hold (limit + 1) frames.
  void SetDestination(uint8_t* p) {
    if (p) m_dest = p;
  }
  void SetLimit(int n) { m_limit = n < 0 ? 0 : n; }
  int Channels() const { return m_channels; }
  // Bytes of one decoded frame: channels x samples per frame x 2.
  int FrameBytes() const { return m_frameBytes; }

  // One sample at the channel's position, which then moves on by one sample of every channel.
  void Append(int channel, int16_t sample);
  // count samples of every channel (pcm[channel][i]), interleaved at the channels' positions.
  void AppendBlock(const int16_t* const* pcm, int count);
  // One more frame written; past the limit the writer starts again at the buffer's start.
  void EndFrame();
  // Zeroes (limit + 1) frames of the buffer and starts again at its start.
  void Clear();
  void ResetPosition();

 private:
  bool Fits(int channel, size_t samples) const;
  void Put(size_t offset, int16_t sample) {
    m_dest[offset] = static_cast<uint8_t>(sample & 0xFF);
    m_dest[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xFF);
  }

  uint8_t* m_dest = nullptr;
  size_t m_offset[2] = {0, 2};
  int m_channels;
  int m_limit = 0;
  int m_written = 0;
  int m_frameBytes;
};

class TMp3Synth {
 public:
  TMp3Synth(int channel, float scale);

  // Clears the filter's history and inputs.
  void Reset();
  // The 32 subband samples of the next time slot.
  float* Input() { return m_input; }
  // Runs one time slot from Input(): 32 PCM samples to this filter's channel of the writer; the
  // inputs are zeroed.
  void Calculate(TMp3Output& out);
  // Runs one time slot from in (32 subband samples) into pcm (32 samples, times the scale).
  void Synthesize(const float* in, float* pcm);
  // Runs consecutive time slots from in (count x 32 samples) into count x 32 PCM samples.
  void Run(const float* in, int count, int16_t* pcm);

  int Channel() const { return m_channel; }

 private:
  // Takes the transform of the next slot (x[i * stride], i = 0..31) into the history and
  // windows 32 samples out of it.
  void Window(const float* x, int stride, float* pcm);
  // Run from slot t on, four slots' transforms at once.
  void RunSlots(const float* in, int t, int count, int16_t* pcm);
  // Run and Window over AVX2 and FMA: eight slots' transforms at once, the windows eight
  // outputs a register (x: 32 values one after the other).
  void RunWide(const float* in, int count, int16_t* pcm);
  void WindowWide(const float* x, float* pcm);

  // History of the last 16 time slots, each kept twice (slot k and k + 16) so the 16 newest are
  // always contiguous. For a slot with 32-point transform X: a[j] = X[16 + j], r[j] = X[16 - j]
  // (j = 0..15) and r0 = X[0]; together these are its 64 values of the standard's V vector.
  float m_a[32][16];
  float m_r[32][16];
  float m_r0[32];
  int m_pos = 15;
  float m_input[32];
  int m_channel;
  float m_scale;
};

// A synthesised value as a PCM sample: clamped to -32768..32767, truncated toward zero.
inline int16_t Mp3ToPcm(float v) { return static_cast<int16_t>(std::min(std::max(v, -32768.0f), 32767.0f)); }

// The 32-point transform of the synthesis: X[i] = sum over k of S[k] cos(i (2k + 1) pi / 64).
void Mp3Dct32(const float* in, float* out);
