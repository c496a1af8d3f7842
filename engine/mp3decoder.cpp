/*
 * Supplies stub functions as the starting decoder table and works out the size of a decoded frame.
 */
#include "engine/mp3decoder.h"

namespace {

// No decoder is linked yet: every stream fails to open.
int NoOpen(const char*, TMp3Format*) { return 0; }
void NoClose() {}
int NoState() { return 0; }
void NoRewind() {}
int NoPosition(int) { return 0; }
int NoBufferSize(int) { return 0; }
int NoLoad(void*) { return -1; }

}  // namespace

constexpr TMp3Decoder kDefaultMp3Decoder = {NoOpen, NoClose, NoState, NoRewind, NoPosition, NoBufferSize, NoLoad};
TMp3Decoder Mp3Decoder = kDefaultMp3Decoder;

uint32_t Mp3FrameBytesOf(const TMp3Format& format) {
  // 16-bit stereo at 44100 Hz gives 4 x 1152 = 4608 bytes; at 22050 Hz, 4 x 576 = 2304.
  return uint32_t{format.blockAlign} * (format.samplesPerSec >= 32000 ? 1152u : 576u);
}
