// Linked into every test program: SDL's dummy drivers, the allocations that host libraries keep
// until the process ends, which the leak checker is not to report, and the check that the
// build's sample tree is as it was made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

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

// A test that wrote into the build's sample tree (through a link of a copy, or at the tree's own
// path) fails the program as it ends, the changes named.
class SampleTreeUnchanged : public ::testing::Environment {
 public:
  void TearDown() override {
    const std::string changes = testing_support::SharedSampleTreeChanges();
    EXPECT_TRUE(changes.empty()) << "the build's sample tree was changed (a test writes into its own copy):\n"
                                 << changes;
  }
};
::testing::Environment* const g_sampleTreeCheck = ::testing::AddGlobalTestEnvironment(new SampleTreeUnchanged);
}  // namespace
