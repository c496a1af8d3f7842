// Velmora's MP3 (MPEG audio Layer III) stream decoder: one stream at a time, decoded frame by
// frame into 16-bit little-endian PCM in a buffer the caller supplies.
//
// MPEG-1 (32, 44.1, 48 kHz) and MPEG-2 low rates (16, 22.05, 24 kHz), mono and stereo. Free
// format, MPEG-2.5 and Layers I and II are refused. All calls come from one thread.
#pragma once

#include <cstdint>

#ifndef VELMORA_API
#define VELMORA_API __attribute__((visibility("default")))
#endif

// Filled by MP3Open. Its first 18 bytes are a wave format record (PCM) for the sound layer.
struct TMp3Format {
  uint16_t formatTag;       // 1: PCM
  uint16_t channels;        // 1 for single-channel files, else 2
  uint32_t samplesPerSec;   // the stream's sampling frequency
  uint32_t avgBytesPerSec;  // channels x rate x 2
  uint16_t blockAlign;      // channels x 2
  uint16_t bitsPerSample;   // 16
  uint16_t extraSize;       // 0
  uint16_t unused;          // not written
  uint32_t highestFrame;    // highest frame index read so far (0 after the open)
  uint32_t twoSecondBytes;  // bytes of two seconds of PCM: channels x rate x 4
};
static_assert(sizeof(TMp3Format) == 28, "TMp3Format is a 28-byte record");

extern "C" {

// Opens the file (a game path) after closing any open stream, reads its first frame and fills
// format. Returns 1 whenever the call got that far, even when the open failed: the caller checks
// MP3GetState afterwards. Failures show their message box ("Error opening file: " + path,
// "No header found!", "Unknown sample frequency in header"); a file of another layer fails
// silently (a null path or format record fails too). 0 only when no memory was left.
VELMORA_API int MP3Open(const char* path, TMp3Format* format);

// Frees the open stream and closes its file; does nothing when no stream is open.
VELMORA_API void MP3Close();

// 1 while a stream is open, else 0.
VELMORA_API int MP3GetState();

// Asks the next load to restart from the first frame (the writer starts again at the buffer's
// start).
VELMORA_API void MP3Rewind();

// Asks the next load to continue from frame (0 .. highest frame read so far). Returns 0 without
// a stream or for a frame not yet read.
VELMORA_API int MP3SetPosition(int frame);

// Sets how much each load decodes: as many whole frames of this stream's PCM as fit in bytes
// (Mp3FrameBytes). Returns 0 without an open stream or when not even one frame fits.
VELMORA_API int Mp3SetBufferSize(int bytes);

// Decodes the next frames into buffer, which must hold the size given to Mp3SetBufferSize.
// Returns 0 when the buffer was filled, 1 when the stream ended during this load (the rest of the
// buffer keeps what it held), -1 when there is nothing to decode into (null buffer, no stream, no
// buffer size set, or a failed seek).
VELMORA_API int Mp3LoadBuffer(void* buffer);

}  // extern "C"

// Bytes of PCM one frame of this stream decodes to: 1152 samples per channel at the MPEG-1 rates,
// 576 at the MPEG-2 rates, 2 bytes each.
inline uint32_t Mp3FrameBytes(const TMp3Format& f) {
  return static_cast<uint32_t>(f.blockAlign) * (f.samplesPerSec >= 32000 ? 1152u : 576u);
}

// The size of a streaming buffer split into two halves that each hold about one second of sound
// in whole frames: two seconds of PCM rounded down to a multiple of two frames. Each half is
// handed to Mp3SetBufferSize. 350208 bytes for 44.1 kHz stereo, 87552 for 22.05 kHz mono.
inline uint32_t Mp3StreamBufferSize(const TMp3Format& f) {
  const uint32_t pair = 2 * Mp3FrameBytes(f);
  return pair ? (2 * f.avgBytesPerSec) / pair * pair : 0;
}
