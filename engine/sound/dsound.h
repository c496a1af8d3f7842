// The sound layer: the DSound_ functions over the platform's mixer, reached by the game through
// the one constant table DSoundFuncs.
//
// The layer's state is the sound object (the mixer with its device) and the primary buffer (the
// device's output format, 22050 Hz, 2 channels, 16 bits); both exist only after DSound_Init
// succeeded. "Guarded" calls do nothing and return 0 unless both exist and the buffer is not 0.
// Volumes are hundredths of a decibel (0 full, -10000 silent), pans -10000 to 10000; the mixer
// clamps values outside those ranges.
#pragma once

#include <cstdint>

#include "platform/audio.h"
#include "platform/event.h"

// A PCM wave format: the first 18 bytes of a WAV file's format chunk.
struct TWaveFormat {
  uint16_t wFormatTag = 0;  // 1: PCM
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

using TSoundBuffer = plat::SoundId;  // 0: none
using TSoundNotify = plat::SoundId;  // a buffer's notification positions; 0: none
using TSoundEvent = plat::EventHandle;

struct TNotifyPosition {
  uint32_t dwOffset = 0;
  TSoundEvent hEvent;
};

// Buffer flags (kept for the callers' sake; every mixer buffer can do all of this).
constexpr uint32_t SBCAPS_STATIC = 0x2;
constexpr uint32_t SBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t SBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t SBCAPS_CTRLPAN = 0x40;
constexpr uint32_t SBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t SBCAPS_CTRLPOSITIONNOTIFY = 0x100;
constexpr uint32_t SBCAPS_GETCURRENTPOSITION2 = 0x10000;
// Play flag and status bits.
constexpr uint32_t SBPLAY_LOOPING = 0x1;
constexpr uint32_t SBSTATUS_PLAYING = 0x1;
constexpr uint32_t SBSTATUS_BUFFERLOST = 0x2;

// Creates a silent buffer of bytes in format (PCM, 1 or 2 channels, 8 or 16 bits, block
// alignment channels x bits / 8). Needs the sound object only. 1, or 0 with *buffer = 0.
int DSound_CreateBuffer(const TWaveFormat* format, TSoundBuffer* buffer, uint32_t bytes, uint32_t flags);
// Sets the buffer's two notification positions from positions[0] and [1]; *notify receives the
// set (0 on failure). Not guarded.
int DSound_SetNotify(TSoundBuffer buffer, const TNotifyPosition* positions, TSoundNotify* notify);
// Guarded: position 0, then play with the flags (SBPLAY_LOOPING or 0).
int DSound_Replay(TSoundBuffer buffer, uint32_t flags);
// Guarded: frees the buffer and sets *buffer to 0.
int DSound_ReleaseBuffer(TSoundBuffer* buffer);
// Not guarded: removes a notification set that is not 0 and sets *notify to 0. Returns 1.
int DSound_Release(TSoundNotify* notify);
// Not guarded: zeroes bytes from offset 0 (through DSound_Lock, so only with a device).
int DSound_ClearBuffer(TSoundBuffer buffer, uint32_t bytes);
int DSound_Stop(TSoundBuffer buffer);                      // guarded; keeps the position
int DSound_PlayLoop(TSoundBuffer buffer);                  // guarded; loops from the position
int DSound_SetVolume(TSoundBuffer buffer, int32_t volume);  // guarded
int DSound_Rewind(TSoundBuffer buffer);                    // guarded; position 0
// Guarded (and out not null): the bytes from offset, cut at the buffer's end, to write into;
// returns the length locked, 0 on failure. DSound_Unlock hands them back.
uint32_t DSound_Lock(TSoundBuffer buffer, uint32_t offset, uint32_t bytes, uint8_t** out);
int DSound_Unlock(TSoundBuffer buffer, uint8_t* data, uint32_t bytes);  // guarded
int DSound_SetPan(TSoundBuffer buffer, int32_t pan);                    // guarded
// Guarded: SBSTATUS_PLAYING and SBSTATUS_BUFFERLOST bits; 0 otherwise.
uint32_t DSound_GetStatus(TSoundBuffer buffer);
int DSound_Restore(TSoundBuffer buffer);  // guarded; mixer buffers are never lost
// Guarded: a second voice over the buffer's samples. 1, or 0 with *copy = 0.
int DSound_Duplicate(TSoundBuffer source, TSoundBuffer* copy);
// Does nothing: sounds have no position in space.
int DSound_SetPosition(TSoundBuffer buffer, int x, int y);
// 1 when the sound object exists.
int DSound_IsAvailable();
// Opens the sound object (shutting an old one down first) and the primary buffer. Failure logs
// "DirectSound : DirectSoundCreate() Failed" and returns 0; the game then runs silent.
int DSound_Init();
// Releases the primary buffer and the sound object.
void DSound_Shutdown();

// The layer's table, in this order; the game calls the layer through it.
struct TDSoundFuncs {
  int (*CreateBuffer)(const TWaveFormat*, TSoundBuffer*, uint32_t, uint32_t);
  int (*SetNotify)(TSoundBuffer, const TNotifyPosition*, TSoundNotify*);
  int (*Replay)(TSoundBuffer, uint32_t);
  int (*ReleaseBuffer)(TSoundBuffer*);
  int (*Release)(TSoundNotify*);
  int (*ClearBuffer)(TSoundBuffer, uint32_t);
  int (*Stop)(TSoundBuffer);
  int (*PlayLoop)(TSoundBuffer);
  int (*SetVolume)(TSoundBuffer, int32_t);
  int (*Rewind)(TSoundBuffer);
  uint32_t (*Lock)(TSoundBuffer, uint32_t, uint32_t, uint8_t**);
  int (*Unlock)(TSoundBuffer, uint8_t*, uint32_t);
  int (*SetPan)(TSoundBuffer, int32_t);
  uint32_t (*GetStatus)(TSoundBuffer);
  int (*Restore)(TSoundBuffer);
  int (*Duplicate)(TSoundBuffer, TSoundBuffer*);
  int (*SetPosition)(TSoundBuffer, int, int);
  int (*IsAvailable)();
  int (*Init)();
  void (*Shutdown)();
};
extern const TDSoundFuncs DSoundFuncs;
