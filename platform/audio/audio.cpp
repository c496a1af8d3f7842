#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace plat {
namespace {

struct AudioState {
  AudioBackend backend = AudioBackend::Device;
  std::unique_ptr<audio::Mixer> mixer;
  std::unique_ptr<audio::Device> device;  // none with the manual backend
};

// Built on first use and never destroyed, so calls made by other objects' destructors at exit
// find a closed layer rather than a destroyed one.
AudioState& State() {
  static AudioState* s = new AudioState;
  return *s;
}

audio::Mixer* M() { return State().mixer.get(); }

}  // namespace

bool AudioOpen() {
  AudioState& s = State();
  AudioClose();
  if (s.backend == AudioBackend::None) {
    std::fprintf(stderr, "audio: no sound device; the game runs silent\n");
    return false;
  }
  auto mixer = std::make_unique<audio::Mixer>(kAudioRate);
  if (s.backend == AudioBackend::Device) {
    std::string reason;
    s.device = audio::OpenSdlDevice(*mixer, &reason);
    if (!s.device) {
      std::fprintf(stderr, "audio: no sound device (%s); the game runs silent\n", reason.c_str());
      return false;
    }
  }
  s.mixer = std::move(mixer);
  return true;
}

void AudioClose() {
  AudioState& s = State();
  s.device.reset();  // no callback runs after this
  s.mixer.reset();
}

bool AudioIsOpen() { return M() != nullptr; }

SoundId AudioCreateBuffer(const PcmFormat& format, uint32_t bytes) { return M() ? M()->Create(format, bytes) : 0; }
SoundId AudioDuplicate(SoundId source) { return M() ? M()->Duplicate(source) : 0; }
bool AudioReleaseBuffer(SoundId buffer) { return M() && M()->Release(buffer); }

uint8_t* AudioLock(SoundId buffer, uint32_t offset, uint32_t bytes, uint32_t* locked) {
  if (!M()) {
    if (locked) *locked = 0;
    return nullptr;
  }
  return M()->Lock(buffer, offset, bytes, locked);
}

bool AudioUnlock(SoundId buffer, const uint8_t* data, uint32_t bytes) { return M() && M()->Unlock(buffer, data, bytes); }
bool AudioPlay(SoundId buffer, bool loop) { return M() && M()->Play(buffer, loop); }
bool AudioStop(SoundId buffer) { return M() && M()->Stop(buffer); }
bool AudioSetPlayPosition(SoundId buffer, uint32_t offset) { return M() && M()->SetPosition(buffer, offset); }
bool AudioGetPlayPosition(SoundId buffer, uint32_t* offset) { return M() && M()->GetPosition(buffer, offset); }
bool AudioSetVolume(SoundId buffer, int32_t v) { return M() && M()->SetVolume(buffer, v); }
bool AudioSetPan(SoundId buffer, int32_t pan) { return M() && M()->SetPan(buffer, pan); }
uint32_t AudioStatus(SoundId buffer) { return M() ? M()->Status(buffer) : 0; }

SoundId AudioSetNotify(SoundId buffer, const NotifyPoint* points, int count) {
  return M() ? M()->SetNotify(buffer, points, count) : 0;
}
bool AudioReleaseNotify(SoundId notify) { return M() && M()->ReleaseNotify(notify); }

void SetAudioBackendForTest(AudioBackend backend) { State().backend = backend; }

void AudioRenderForTest(int16_t* out, size_t frames) {
  if (!out) return;
  if (M() && !State().device) M()->Render(out, frames);
  else std::fill(out, out + 2 * frames, int16_t{0});
}

int AudioPeakForTest() { return M() ? M()->Peak() : 0; }
void ResetAudioPeakForTest() {
  if (M()) M()->ResetPeak();
}

}  // namespace plat
