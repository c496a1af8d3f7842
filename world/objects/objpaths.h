// The directories the object loaders read from: each load names its file under a fixed directory,
// as the data directory places it, and the caller's data directory is put back afterwards.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/paths.h"

class TDataDirScope {
 public:
  explicit TDataDirScope(std::string_view dir) : m_Old(GetDataDir()) { SetDataDir(dir); }
  ~TDataDirScope() { SetDataDir(m_Old); }
  TDataDirScope(const TDataDirScope&) = delete;
  TDataDirScope& operator=(const TDataDirScope&) = delete;

 private:
  std::string m_Old;
};
