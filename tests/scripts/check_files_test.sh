#!/usr/bin/env bash
# scripts/check-files on a copy of the source folders: the copy passes as it is, and each planted
# line below makes it fail (or, for the allowed ones, still pass).
set -euo pipefail
source "$(dirname "$0")/planted.sh"

# file | planted line | 1 when the check must refuse it
cases=(
  'engine/data/planted.cpp|  std::FILE* f = std::fopen(name, "rb");|1'
  'velmora/planted.cpp|#include <filesystem>|1'
  'ombrel/planted.h|#  include <unistd.h>|1'
  'ombrel/planted.cpp|  int fd = ::open(path, O_RDONLY);|1'
  'tessaly/planted.cpp|  if (::read(fd, b, 4) != 4) return 0;|1'
  'world/planted.cpp|  std::ifstream in(path, std::ios::binary);|1'
  'game/planted.cpp|  if (stat(p.c_str(), &st) == 0) return 1;|1'
  'screens/planted.cpp|  std::remove(host.c_str());|1'
  'gui/planted.cpp|  rename(from.c_str(), to.c_str());|1'
  'characters/planted.cpp|  for (auto& e : std::filesystem::directory_iterator(d)) n++;|1'
  'engine/shell/planted.cpp|  if (!getcwd(buf, sizeof buf)) return;|1'
  'engine/planted.cpp|  v.erase(std::remove(v.begin(), v.end(), 0), v.end());|0'
  'engine/planted.cpp|  // std::fopen is what platform/files does for us|0'
  'engine/planted.cpp|  if (!file.Open(name)) return reader.read(b, 4);|0'
  'engine/planted.cpp|#include "platform/files.h"|0'
  'platform/files/planted.cpp|  int fd = ::open(path, O_RDONLY);|0'
  'tools/planted.cpp|  std::ofstream out(path, std::ios::binary);|0'
  'tests/engine/planted.cpp|  std::filesystem::remove(p);|0'
)
planted_check check-files "$1" "${cases[@]}"
