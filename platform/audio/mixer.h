// The mixer's core: buffers, voices and the mixing of them into 16-bit stereo frames. Plain code
// without any host service, so tests can render into arrays; the device's callback (or a test)
// calls Render, the game's thread calls the rest. One lock guards everything they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace plat::audio {

class Mixer {
 public:
  explicit Mixer(uint32_t outputRate = kAudioRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  SoundId Create(const PcmFormat& format, uint32_t bytes);
  SoundId Duplicate(SoundId source);
  bool Release(SoundId buffer);

  uint8_t* Lock(SoundId buffer, uint32_t offset, uint32_t bytes, uint32_t* locked);
  bool Unlock(SoundId buffer, const uint8_t* data, uint32_t bytes);

  bool Play(SoundId buffer, bool loop);
  bool Stop(SoundId buffer);
  bool SetPosition(SoundId buffer, uint32_t offset);
  bool GetPosition(SoundId buffer, uint32_t* offset);
  bool SetVolume(SoundId buffer, int32_t hundredthsDb);
  bool SetPan(SoundId buffer, int32_t pan);
  uint32_t Status(SoundId buffer);

  SoundId SetNotify(SoundId buffer, const NotifyPoint* points, int count);
  bool ReleaseNotify(SoundId notify);

  // Mixes frames stereo frames (interleaved left, right) into out, advancing every playing voice.
  void Render(int16_t* out, size_t frames);

  // 10^(v/2000) with v clamped to -10000..0; exactly 0 at -10000.
  static float GainOf(int32_t hundredthsDb);

 private:
  struct Samples;
  struct Voice;
  Voice* Find(SoundId id);  // with the lock held
  void Mix(Voice& v, size_t frames);

  const uint32_t m_outputRate;
  mutable std::mutex m_mutex;
  std::unordered_map<SoundId, std::unique_ptr<Voice>> m_voices;
  std::vector<float> m_accum;  // 2 x frames of the render in progress
};

}  // namespace plat::audio
