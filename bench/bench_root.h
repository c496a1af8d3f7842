// The benchmarks' own directories under the temporary directory: one per name and process,
// made empty at its first use and removed when the program ends, so that no run leaves one
// behind.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace bench_root {

class Dirs {
 public:
  Dirs() = default;
  Dirs(const Dirs&) = delete;
  Dirs& operator=(const Dirs&) = delete;
  ~Dirs() {
    for (const auto& entry : m_dirs) {
      std::error_code ec;
      std::filesystem::remove_all(entry.second, ec);
    }
  }
  const std::string& Of(const std::string& name) {
    auto it = m_dirs.find(name);
    if (it != m_dirs.end()) return it->second;
    const std::string dir = (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return m_dirs.emplace(name, dir).first->second;
  }

 private:
  std::map<std::string, std::string> m_dirs;
};

// The directory for name in this process.
inline const std::string& Dir(const std::string& name) {
  static Dirs dirs;
  return dirs.Of(name);
}

#ifdef SAMPLE_BUILDER
// The sample tree written into Dir(name); false when the builder fails.
inline bool WriteSampleTree(const std::string& name) {
  const std::string cmd = std::string(SAMPLE_BUILDER) + " " + Dir(name) + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}
#endif

}  // namespace bench_root
