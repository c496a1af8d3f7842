// Linked into every test program: SDL's dummy drivers, and the allocations that host libraries
// keep until the process ends, which the leak checker is not to report.
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libasound\nleak:libpulse\n";
}

namespace {
struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} g_dummyDrivers;
}  // namespace
