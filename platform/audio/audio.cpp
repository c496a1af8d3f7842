/*
 * Keeps one process-wide sound layer: a mixer and the host device that pulls frames from it, both
 * held in State(). AudioOpen builds the pair and keeps it only when a device opens; AudioClose
 * takes it down, device first. The buffer, playback and notification calls forward to the mixer,
 * and answer 0, false or null while the layer is closed, so callers can carry on without sound.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio/device.h"
#include "platform/audio/mixer.h"
#include "platform/system.h"

namespace plat {
namespace {

struct AudioState {
  std::unique_ptr<audio::Mixer> mixer;
  std::unique_ptr<audio::Device> device;
};

// Built on first use and never destroyed, so calls made by other objects' destructors at exit
// find a closed layer rather than a destroyed one.
AudioState& State() {
  static AudioState* s = new AudioState;
  return *s;
}

// Null while the layer is closed, which the forwarding calls test first.
audio::Mixer* M() { return State().mixer.get(); }

}  // namespace

bool AudioOpen() {
  AudioState& s = State();
  // Reopening starts afresh: ids handed out by the old mixer find nothing in the new one.
  AudioClose();
  auto mixer = std::make_unique<audio::Mixer>(kAudioRate);
  std::string reason;
  s.device = NullBackendChosen("audio") ? audio::OpenNullDevice(*mixer) : audio::OpenSdlDevice(*mixer, &reason);
  if (!s.device) {
    std::fprintf(stderr, "audio: no sound device (%s); the game runs silent\n", reason.c_str());
    return false;
  }
  // The device already refers to this mixer; moving the owning pointer leaves the object at its
  // address, so that reference stays valid.
  s.mixer = std::move(mixer);
  return true;
}

void AudioClose() {
  AudioState& s = State();
  s.device.reset();  // no callback runs after this
  s.mixer.reset();
}

SoundId AudioCreateBuffer(const PcmFormat& format, uint32_t bytes) { return M() ? M()->Create(format, bytes) : 0; }
SoundId AudioDuplicate(SoundId source) { return M() ? M()->Duplicate(source) : 0; }
bool AudioReleaseBuffer(SoundId buffer) { return M() && M()->Release(buffer); }

// Closed, it still sets the count, so the caller reads 0 and not a stale length.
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

}  // namespace plat
