// The null audio backend, chosen when GAME_NULL names audio: the mixer plays into no device, and
// its frames are mixed only when something pulls them, on the puller's own clock (a test, or a
// headless run that keeps what it would have heard).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::audio {

// Mixes frames stereo frames of what plays into out (2 x frames samples), as a device would pull
// them. False, and out silent, unless the null device is open.
bool PullNullDevice(int16_t* out, size_t frames);

}  // namespace plat::audio
