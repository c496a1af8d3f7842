// What a sprite blitter is handed besides its position: the frame's bytes with their count, and
// the palette with its count, so that decoding never reads past either.
#pragma once

#include <cstdint>

// The bytes of one frame: its header and runs, and how many bytes may be read from data on.
struct SpriteFrame {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// 16-bit colours in the screen's format indexed by a frame's index bytes: count entries.
struct Palette16 {
  const uint16_t* colours = nullptr;
  uint32_t count = 0;
};
