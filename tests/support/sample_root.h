// The shared sample tree as the game's root: for the test programs that link the engine.
#pragma once

#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace testing_support {

// Makes the program's one copy of the sample tree (SampleTree()) the root, its game below it,
// and reads its GamePath.ini. The tree is shared: whoever uses it this way writes nothing into
// it. Null when the tree could not be made.
inline const TempDir* UseSampleTreeAsRoot() {
  const TempDir* sample = SampleTree();
  if (!sample) return nullptr;
  plat::SetRootDir(sample->path());
  SetRootPath(sample->path() + "\\game");
  gc_GamePath.Load();
  return sample;
}

}  // namespace testing_support
