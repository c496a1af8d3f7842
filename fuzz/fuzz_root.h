// A temporary game root for the fuzz targets, made once; FuzzFile writes an input into it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/data/paths.h"
#include "platform/files.h"

inline const std::string& FuzzRoot() {
  static const std::string root = [] {
    char tmpl[] = "/tmp/fuzz_data-XXXXXX";
    std::string r = mkdtemp(tmpl) ? tmpl : "/tmp";
    SetRootPath(r + "\\game");
    SetDataDir("\\");
    return r;
  }();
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
