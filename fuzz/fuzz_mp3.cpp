// Arbitrary bytes as an MP3 file through MP3Open and Mp3LoadBuffer, with a rewind and a seek on
// the way, as the music stream uses them.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_root.h"
#include "velmora/mp3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    setenv("GAME_BOXES", "/dev/null", 1);  // the decoder's boxes go nowhere
    return FuzzRoot() + "/music.mp3";      // Velmora opens host paths
  }();
  FuzzFile("music.mp3", data, size);
  TMp3Format format{};
  if (!MP3Open(path.c_str(), &format) || !MP3GetState()) {
    MP3Close();
    return 0;
  }
  // Two frames a load; the last byte picks a frame to seek to on the way.
  const uint32_t bytes = 2 * Mp3FrameBytes(format);
  std::vector<uint8_t> buffer(bytes);
  Mp3SetBufferSize(static_cast<int>(bytes));
  const int seekTo = size ? data[size - 1] % 8 : 0;
  for (int load = 0; load < 24; ++load) {
    if (load == 3) MP3SetPosition(seekTo);
    if (load == 6) MP3Rewind();
    const int r = Mp3LoadBuffer(buffer.data());
    if (r != 0 && load > 6) break;
  }
  MP3Close();
  return 0;
}
