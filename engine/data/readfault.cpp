/*
 * Keeps one process-wide list of the full paths of files that could not be read whole, in the
 * order they were reported. ReadFault and OpenFault add to it from whatever thread is loading, so
 * each access to the list takes the same lock. A count from ReadFaultCount taken before a load can
 * go to ReadFaultsIn as its start, leaving out older faults; ClearReadFaults makes such a count
 * stale.
 */
#include "engine/data/readfault.h"

#include <algorithm>
#include <mutex>

#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace {

// A map's loading window reads its companions on a worker thread.
std::mutex& FaultLock() {
  // Made at the first call, so a fault reported during static initialisation finds it ready.
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& Faults() {
  static std::vector<std::string> faults;
  return faults;
}

// A path as the faults compare it: lowercase, backslashes, no doubled one.
std::string Key(std::string_view path) {
  std::string key;
  for (char c : plat::LowerAscii(std::string(path))) {
    if (c == '/') c = '\\';
    if (c == '\\' && !key.empty() && key.back() == '\\') continue;
    key.push_back(c);
  }
  return key;
}

}  // namespace

void ReadFault(const char* kind, std::string_view name) {
  const std::string shown(name);
  DebugLog("Error Load %s file %s", kind ? kind : "", shown.c_str());
  const std::lock_guard<std::mutex> hold(FaultLock());
  // Resolved now, so a later change of the data directory cannot turn the entry into another file.
  // ResolvePath takes the path mutex while this lock is held; taking the two in the opposite order
  // elsewhere could deadlock.
  Faults().push_back(ResolvePath(shown));
}

int OpenFault(const char* kind, std::string_view name) {
  if (!plat::Present(ResolvePath(name))) return 0;
  ReadFault(kind, name);
  return 1;
}

size_t ReadFaultCount() {
  const std::lock_guard<std::mutex> hold(FaultLock());
  return Faults().size();
}

std::vector<std::string> ReadFaultsIn(std::string_view dir, size_t from) {
  // The closing backslash keeps "\save\game2" from passing as part of "\save\game".
  const std::string in = Key(ResolvePath(dir)) + "\\";
  std::vector<std::string> found;
  const std::lock_guard<std::mutex> hold(FaultLock());
  const std::vector<std::string>& faults = Faults();
  for (size_t i = from; i < faults.size(); ++i) {
    const std::string key = Key(faults[i]);
    if (key.compare(0, in.size(), in) != 0) continue;
    // Duplicates are compared by Key, and the first spelling reported is the one returned.
    if (std::find_if(found.begin(), found.end(), [&](const std::string& f) { return Key(f) == key; }) == found.end())
      found.push_back(faults[i]);
  }
  return found;
}

std::vector<std::string> EntriesEnding(std::string_view dir, std::string_view ending) {
  std::vector<plat::DirEntry> entries;
  std::vector<std::string> names;
  if (!plat::ListDir(ResolvePath(dir), &entries)) return names;
  const std::string tail = plat::LowerAscii(std::string(ending));
  for (const plat::DirEntry& e : entries) {
    const std::string name = plat::LowerAscii(e.name);
    if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      names.push_back(e.name);
  }
  return names;
}

void ClearReadFaults() {
  const std::lock_guard<std::mutex> hold(FaultLock());
  Faults().clear();
}
