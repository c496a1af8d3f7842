/*
 * Turns game paths, with either slash and any ASCII letter case, into host paths, and refuses
 * those that would lead out by name. The root directory is shared state behind a mutex; HostPath
 * takes a copy of it on each call and then looks on the disk for the spelling of one component
 * after another. While no root is set, paths pass through unchanged, so SetRootDir has to come
 * first. The lock that keeps a second instance out is a file found through the same mapping.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/files.h"

namespace plat {
namespace {

std::mutex g_rootMutex;
std::string g_root;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// The entry of dir spelled like name: the exact one, else the first one (in byte order) that
// differs only in ASCII case, else name itself.
std::string MatchComponent(const std::string& dir, const std::string& name) {
  std::string exact = dir + "/" + name;
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    if (EqualNoCaseAscii(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return name;
  // readdir gives no fixed order; sorting makes the choice repeatable: of "Save.dat" and
  // "SAVE.DAT", the second wins.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace

void SetRootDir(std::string_view hostDir) {
  // HostPath wants a separator right after the root, so "/games/x/" is kept as "/games/x".
  std::string r(hostDir);
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_root = std::move(r);
}

std::string RootDir() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_root;
}

std::string ProgramDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string AbsoluteHostDir(std::string_view hostDir) {
  if (!hostDir.empty() && hostDir[0] == '/') return std::string(hostDir);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) return std::string(hostDir);
  std::string dir(cwd);
  if (dir != "/") dir.push_back('/');
  return dir + std::string(hostDir);
}

std::optional<std::string> HostPath(std::string_view gamePath) {
  std::string root = RootDir();
  if (root.empty()) return std::string(gamePath);  // outside the game: a host path as it is
  std::string base;
  std::string_view rest;
  // The separator test keeps "/data/game2" from passing as below the root "/data/game".
  if (!root.empty() && gamePath.substr(0, root.size()) == root &&
      (gamePath.size() == root.size() || IsSep(gamePath[root.size()]))) {
    base = root;
    rest = gamePath.substr(root.size());
  } else if (!gamePath.empty() && IsSep(gamePath[0])) {
    return std::nullopt;  // an absolute path outside the root
  } else {
    base = ".";
    rest = gamePath;
  }
  std::string out = base;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSep(rest[i])) ++i;
    size_t j = i;
    while (j < rest.size() && !IsSep(rest[j])) ++j;
    if (j > i) {
      std::string comp(rest.substr(i, j - i));
      // Refused even where the path would stay inside, as in "a\..\b".
      if (comp == "..") return std::nullopt;
      if (comp.find(':') != std::string::npos) return std::nullopt;  // a drive
      // Matched in the directory resolved so far; a name not found keeps its spelling, so new
      // files can be created.
      if (comp != ".") out = out + "/" + MatchComponent(out, comp);
    }
    i = j;
  }
  // Drops the leading "./"; an empty path stays ".".
  if (base == "." && out.size() > 2) return out.substr(2);
  return out;
}

bool TakeInstanceLock() {
  static int fd = -1;
  if (fd >= 0) return true;
  auto path = HostPath(RootDir() + "\\game.lock");
  if (!path) return false;
  int f = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (f < 0) return true;  // a read-only root cannot hold a lock; do not refuse to run
  if (flock(f, LOCK_EX | LOCK_NB) != 0) {
    close(f);
    return false;
  }
  // Left open on purpose: closing it would release the lock.
  fd = f;
  return true;
}

}  // namespace plat
