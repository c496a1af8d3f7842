// WAV files as the sound library and the music stream read them, played through the mixer.

#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/dsound.h"
#include "engine/sound/music.h"
#include "engine/sound/wavlib.h"
#include "fuzz/fuzz_root.h"
#include "platform/audio/null/null-audio.h"

// Puts the input in the fuzz root as in.wav and takes it through three readers in turn: a TWavFile
// read until no bytes come, then rewound and read again, a library slot played twice, and a stream
// updated after each of eight pulls of 512 frames. The device is opened once per process; if that
// fails, inputs return at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool open = [] {
    setenv("GAME_NULL", "audio", 1);  // the null device: the fuzzer pulls the frames
    return DSound_Init() == 1;
  }();
  if (!open) return 0;
  FuzzFile("in.wav", data, size);
  std::vector<int16_t> out(2 * 512);

  TWavFile file;
  if (file.Open("in.wav")) {
    std::vector<uint8_t> buf(4096);
    while (file.Read(buf.data(), static_cast<uint32_t>(buf.size())) > 0) {
    }
    file.Rewind();
    file.Read(buf.data(), 100);
    file.Close();
  }

  int slot = gc_WavLib.Load("in.wav");
  if (slot) {
    // The third argument follows the input's length within -10000 to 10000: 44 bytes give -9956.
    gc_WavLib.Play(slot, size & 1, static_cast<int>(size % 20001) - 10000, 0);
    gc_WavLib.Play(slot, 0, 0, 0);
    plat::audio::PullNullDevice(out.data(), 512);
    gc_WavLib.Release(slot);
  }

  TWavStream stream;
  const std::string path = GetRootPath() + "\\in.wav";
  if (stream.Open(path.c_str())) {
    for (int i = 0; i < 8; ++i) {
      plat::audio::PullNullDevice(out.data(), 512);
      stream.Update();
    }
    stream.Close();
  }
  return 0;
}
