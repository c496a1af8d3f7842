// The MP3 decoder that the music's MP3 stream calls: a table of the seven functions Velmora
// exports, so that tests can put a fake decoder in its place.
#pragma once

#include <cstdint>

// Filled by the decoder's open. Its first 18 bytes are a PCM wave format for the sound layer.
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

struct TMp3Decoder {
  // 0: failure; otherwise GetState tells whether a stream is open.
  int (*Open)(const char* path, TMp3Format* format);
  void (*Close)();
  int (*GetState)();
  void (*Rewind)();
  int (*SetPosition)(int frame);
  // How many bytes each load decodes (whole frames of the open stream).
  int (*SetBufferSize)(int bytes);
  // 0: the buffer was filled; 1: the stream ended during this load; -1: nothing to do.
  int (*LoadBuffer)(void* buffer);
};

// The decoder in use.
extern TMp3Decoder Mp3Decoder;
// The decoder the game ships with.
extern const TMp3Decoder kDefaultMp3Decoder;

// PCM bytes of one decoded frame: 1152 samples per channel at the MPEG-1 rates (32 kHz and up),
// 576 at the lower MPEG-2 rates.
uint32_t Mp3FrameBytesOf(const TMp3Format& format);
