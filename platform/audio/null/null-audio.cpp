/*
 * Provides a device with no thread of its own: opening it records it in g_open, and PullNullDevice
 * then renders from its mixer on the caller's thread. The mixer is held by reference and must
 * outlive the device.
 */
#include "platform/audio/null/null-audio.h"

#include <algorithm>

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace plat::audio {
namespace {

class NullDevice;
NullDevice* g_open = nullptr;  // the open null device (one mixer is open at a time)

class NullDevice final : public Device {
 public:
  explicit NullDevice(Mixer& mixer) : m_mixer(mixer) { g_open = this; }
  ~NullDevice() override {
    // A later device may have taken the slot; only the current holder clears it.
    if (g_open == this) g_open = nullptr;
  }
  void Pull(int16_t* out, size_t frames) { m_mixer.Render(out, frames); }

 private:
  Mixer& m_mixer;
};

}  // namespace

std::unique_ptr<Device> OpenNullDevice(Mixer& mixer) { return std::make_unique<NullDevice>(mixer); }

bool PullNullDevice(int16_t* out, size_t frames) {
  if (!out) return false;
  if (!g_open) {
    std::fill(out, out + 2 * frames, int16_t{0});
    return false;
  }
  g_open->Pull(out, frames);
  return true;
}

}  // namespace plat::audio
