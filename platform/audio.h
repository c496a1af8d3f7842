// Sound: a software mixer that plays buffers of PCM samples through the host's audio device.
//
// The device is opened at 22050 Hz, 2 channels, 16 bits. Buffers hold 8-bit (unsigned) or 16-bit
// (signed, little-endian) PCM, mono or stereo, at any rate; the mixer resamples them to the
// device rate. A duplicate shares its source's samples but has its own position, volume, pan and
// play state. A buffer plays once (and stops at its end, its position back at 0) or loops.
// Volume is in hundredths of a decibel, 0 (full) to -10000 (silent), a gain of 10^(v/2000); pan
// runs from -10000 (left only) to 10000 (right only) and attenuates the other channel the same
// way. Values outside these ranges are clamped.
// A buffer may carry notification positions: the mixer signals a position's event when playback
// reaches that byte offset (the first frame played from it counts), in the order reached.
//
// All calls are made from one thread (the game's window thread); the mixer itself runs on the
// device's thread and takes its own lock around what both share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/event.h"

namespace plat {

constexpr uint32_t kAudioRate = 22050;
constexpr int kAudioChannels = 2;

struct PcmFormat {
  uint16_t channels = 0;  // 1 or 2
  uint32_t rate = 0;      // frames per second, 1 to 192000
  uint16_t bits = 0;      // 8 or 16
};

// A buffer or a notification set of the mixer; 0 is none. Numbers are never reused.
using SoundId = uint32_t;

struct NotifyPoint {
  uint32_t offset = 0;  // byte offset in the buffer
  EventHandle event;
};

// Opens the device and the mixer: the host's device through SDL or, when GAME_NULL names audio,
// the null device (platform/audio/null/null-audio.h). Without a usable device it writes one line
// saying so to stderr and returns false: nothing is open and the game runs silent.
bool AudioOpen();
// Closes the device, then frees every buffer.
void AudioClose();

// A silent buffer of bytes (at least one frame and 4 bytes, at most 256 MB); 0 for a format the
// mixer cannot play or a size out of range.
SoundId AudioCreateBuffer(const PcmFormat& format, uint32_t bytes);
// A second voice over the same samples, stopped at position 0, full volume, centred.
SoundId AudioDuplicate(SoundId source);
// Stops and frees the buffer (its samples live on while a duplicate uses them).
bool AudioReleaseBuffer(SoundId buffer);

// A copy of bytes from offset (cut at the buffer's end; no wrap-around part), for the caller to
// change; AudioUnlock writes it back. One range per buffer at a time. Null when nothing can be
// locked, else *locked holds the length.
uint8_t* AudioLock(SoundId buffer, uint32_t offset, uint32_t bytes, uint32_t* locked);
bool AudioUnlock(SoundId buffer, const uint8_t* data, uint32_t bytes);

bool AudioPlay(SoundId buffer, bool loop);  // from the current position
bool AudioStop(SoundId buffer);             // keeps the position
bool AudioSetPlayPosition(SoundId buffer, uint32_t offset);
bool AudioGetPlayPosition(SoundId buffer, uint32_t* offset);
bool AudioSetVolume(SoundId buffer, int32_t hundredthsDb);
bool AudioSetPan(SoundId buffer, int32_t pan);

constexpr uint32_t kAudioPlaying = 1;  // status bits
constexpr uint32_t kAudioLost = 2;      // never set: the mixer's buffers cannot be lost
uint32_t AudioStatus(SoundId buffer);

// Sets the buffer's notification positions (replacing earlier ones) and returns the number of
// the set, 0 on failure (an offset outside the buffer, a null event, no such buffer).
SoundId AudioSetNotify(SoundId buffer, const NotifyPoint* points, int count);
// Removes a notification set; its events are no longer signalled.
bool AudioReleaseNotify(SoundId notify);

}  // namespace plat
