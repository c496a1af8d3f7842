// A script run by the real runner in the sample town: the input is \script\common\fuzz.txt,
// queued as a talk queues a script, and played frame by frame until the runner is idle (at most
// 60 frames of 31 ms), a left click in the middle of the screen every 8 frames to take the talks
// and the boxes on. Each input starts from the same fresh slot.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/data/paths.h"
#include "fuzz/fuzz_town.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_town::NoLeakCheckPerInput(argc, argv);
  if (!fuzz_town::Start()) {
    std::fprintf(stderr, "fuzz_runscript: the sample town did not start:\n%s\n", DebugLogText().c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_town::Restart()) std::abort();
  fuzz_town::Put("script/common/fuzz.txt", std::string(reinterpret_cast<const char*>(data), size));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("fuzz.txt");
  plat::FeedPointer(400, 300);
  for (int i = 0; i < 60 && gc_ScriptRunner.IsBusy(); ++i) {
    if (i % 8 == 6) plat::FeedButton(0, true);
    if (i % 8 == 7) plat::FeedButton(0, false);
    fuzz_town::Play(1);
  }
  plat::FeedButton(0, false);
  return 0;
}
