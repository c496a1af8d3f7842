// The MP3 decoder that the music's MP3 stream calls: a table of the seven functions Velmora
// exports, so that tests can put a fake decoder in its place.
#pragma once

#include <cstdint>

#include "velmora/mp3.h"  // TMp3Format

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
// The decoder the game ships with: Velmora's exports.
extern const TMp3Decoder kDefaultMp3Decoder;
