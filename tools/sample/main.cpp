// make-sample-data DIR: writes the sample game tree into DIR.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample/sample.h"

namespace sample {
namespace {

// Runs the registered steps that build the sample tree under one root directory. Step constructors
// add entries to a shared registry before main starts; main then sorts a copy and calls each
// function with the same Context. Steps write through that Context, which maps game paths to disk,
// and the first one to return false ends the run with exit code 1.
struct Entry {
  const char* name;
  int order;
  StepFn fn;
};

// The function-local static is built on first use, so Step constructors in other source files can
// register during static initialization, whatever their order.
std::vector<Entry>& Registry() {
  static std::vector<Entry> r;
  return r;
}

}  // namespace

Step::Step(const char* name, int order, StepFn fn) { Registry().push_back({name, order, fn}); }

std::string Context::Path(std::string_view gamePath) const {
  std::string rel(gamePath);
  // "\Map\town.map" becomes "Map/town.map"; a leading slash left in place would make the join
  // below discard root.
  std::replace(rel.begin(), rel.end(), '\\', '/');
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  std::filesystem::path p = std::filesystem::path(root) / rel;
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  return p.string();
}

bool Context::WriteFile(std::string_view gamePath, const void* data, size_t size) const {
  std::ofstream f(Path(gamePath), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(f);
}

bool Context::WriteText(std::string_view gamePath, std::string_view text) const {
  return WriteFile(gamePath, text.data(), text.size());
}

}  // namespace sample

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-data DIR\n");
    return 2;
  }
  sample::Context ctx;
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  ctx.root = std::filesystem::absolute(argv[1]).string();
  auto steps = sample::Registry();
  // Equal orders fall back to the name, because registration order across source files is
  // unspecified.
  std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : std::string(a.name) < b.name;
  });
  for (const auto& s : steps) {
    if (!s.fn(ctx)) {
      std::fprintf(stderr, "make-sample-data: step %s failed\n", s.name);
      return 1;
    }
  }
  std::printf("make-sample-data: %zu steps, tree in %s\n", steps.size(), ctx.root.c_str());
  return 0;
}
