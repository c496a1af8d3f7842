// A temporary game root for the fuzz targets, made once and removed when the target exits;
// FuzzFile writes an input into it. The root lies below FUZZ_TMPDIR when that is set, else in
// the build directory's fuzz folder, so that a run leaves nothing in /tmp or the sources.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/data/paths.h"
#include "platform/files.h"

inline std::string FuzzTempBase() {
  if (const char* dir = std::getenv("FUZZ_TMPDIR"); dir && *dir) return dir;
#ifdef FUZZ_TMP_BASE
  return FUZZ_TMP_BASE;
#else
  return std::filesystem::temp_directory_path().string();
#endif
}

inline const std::string& FuzzRoot() {
  static const std::string root = [] {
    std::error_code error;
    std::filesystem::create_directories(FuzzTempBase(), error);
    std::string tmpl = FuzzTempBase() + "/fuzz_data-XXXXXX";
    std::string r = mkdtemp(tmpl.data()) ? tmpl : FuzzTempBase();
    SetRootPath(r + "\\game");
    SetDataDir("\\");
    return r;
  }();
  // The directory goes when the run ends (libFuzzer ends a run with exit); a crash leaves it
  // for the caller to remove with the rest of its temporary folder.
  static const bool removed = [] {
    std::atexit([] {
      std::error_code error;
      if (root != FuzzTempBase()) std::filesystem::remove_all(root, error);
    });
    return true;
  }();
  (void)removed;
  return root;
}

// Writes the input as the file name (no directories) below the root.
inline void FuzzFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = FuzzRoot() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}
