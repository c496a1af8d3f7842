// The sample-data builder: a small complete game tree made by the format writers. Each source
// file of this folder registers the steps that make its part of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

struct Context {
  std::string root;  // host directory of the tree being made

  // Host path of a game path below the root ("\Font\a.fnt" or "Font/a.fnt"); directories on the
  // way are created.
  std::string Path(std::string_view gamePath) const;
  bool WriteFile(std::string_view gamePath, const void* data, size_t size) const;
  bool WriteText(std::string_view gamePath, std::string_view text) const;
};

using StepFn = bool (*)(const Context&);

// Registers a step; steps run in ascending order (ties by name).
struct Step {
  Step(const char* name, int order, StepFn fn);
};

}  // namespace sample

#define SAMPLE_STEP(ident, order) \
  static bool ident(const sample::Context&); \
  static const sample::Step ident##_step(#ident, order, ident); \
  static bool ident(const sample::Context& ctx)
