#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace plat::audio {
namespace {

// SDL's audio subsystem, held while a device is open.
struct AudioSubsystem {
  AudioSubsystem() = default;
  ~AudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

struct DeviceIdDeleter {
  void operator()(SDL_AudioDeviceID* id) const {
    SDL_CloseAudioDevice(*id);  // waits for a callback in progress
    delete id;
  }
};

class SdlDevice final : public Device {
 public:
  std::unique_ptr<AudioSubsystem> subsystem;
  std::unique_ptr<SDL_AudioDeviceID, DeviceIdDeleter> id;  // closed before the subsystem quits

  ~SdlDevice() override { id.reset(); }
};

void Callback(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(Mixer& mixer, std::string* reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (reason) *reason = SDL_GetError();
    return nullptr;
  }
  auto dev = std::make_unique<SdlDevice>();
  dev->subsystem = std::make_unique<AudioSubsystem>();
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kAudioRate);
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  want.samples = 512;  // about 23 ms a callback
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (reason) *reason = SDL_GetError();
    return nullptr;
  }
  dev->id.reset(new SDL_AudioDeviceID(id));
  SDL_PauseAudioDevice(id, 0);
  return dev;
}

}  // namespace plat::audio
