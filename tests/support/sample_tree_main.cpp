// Makes the build's sample tree ahead of the tests (the build runs it once the builder is built),
// so that the first tests do not wait for it.
#include <cstdio>

#include "tests/support/test_support.h"

int main() {
  if (testing_support::SharedSampleTree().empty()) {
    std::fprintf(stderr, "make-sample-tree: the sample tree could not be made\n");
    return 1;
  }
  return 0;
}
