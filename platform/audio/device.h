// Inside the audio layer only: the host device that pulls frames from the mixer.
#pragma once

#include <memory>
#include <string>

namespace plat::audio {

class Mixer;

class Device {
 public:
  virtual ~Device() = default;  // stops the callbacks before it returns
};

// Opens the host's device at 22050 Hz, 2 channels, 16 bits, mixing from mixer on the device's
// own thread. Null when there is none; why is in *reason.
std::unique_ptr<Device> OpenSdlDevice(Mixer& mixer, std::string* reason);
// The null device: nothing pulls the mixer until PullNullDevice does.
std::unique_ptr<Device> OpenNullDevice(Mixer& mixer);

}  // namespace plat::audio
