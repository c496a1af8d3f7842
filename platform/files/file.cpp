#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/files.h"

namespace plat {
namespace {

std::atomic<uint64_t> g_changes{0};

// Counted after the change: a reader that takes the count before it reads then never holds a copy
// older than the count says.
template <class T>
T Changed(T result) {
  g_changes.fetch_add(1, std::memory_order_acq_rel);
  return result;
}

// The full disk of the tests: the name whose writes stop, and after how many bytes.
struct DiskFull {
  std::mutex mutex;
  bool read = false;  // GAME_DISK_FULL looked at
  std::string name;   // lowercase; empty: none
  uint64_t bytes = 0;
};

DiskFull& Full() {
  static DiskFull full;
  return full;
}

// The placements the tests refuse: the name a refused file would take, lowercase; empty: none.
// times: how many more are refused (below 0: every one).
struct RefusedPlace {
  std::mutex mutex;
  std::string name;
  int times = -1;
};

RefusedPlace& Refused() {
  static RefusedPlace refused;
  return refused;
}

// Whether the tests refuse a file the host path as its place.
bool PlaceRefused(const std::string& hostTarget) {
  RefusedPlace& r = Refused();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.name.empty()) return false;
  const size_t cut = hostTarget.find_last_of('/');
  if (LowerAscii(cut == std::string::npos ? hostTarget : hostTarget.substr(cut + 1)) != r.name) return false;
  if (r.times > 0 && --r.times == 0) r.name.clear();
  return true;
}

// The directory flushes the tests fail: the error they give (0: none), and which one from now
// (1: the next; 0: every one).
struct DirFlushError {
  std::mutex mutex;
  int error = 0;
  int nth = 0;
};

DirFlushError& FlushError() {
  static DirFlushError failing;
  return failing;
}

// The error the tests give this directory flush, or 0 for none.
int InjectedDirFlushError() {
  DirFlushError& f = FlushError();
  std::lock_guard<std::mutex> lock(f.mutex);
  if (f.error == 0) return 0;
  if (f.nth == 0) return f.error;
  if (--f.nth > 0) return 0;
  return std::exchange(f.error, 0);
}

// The tests' record of the steps that bring files to the disk and in place.
struct FileTrace {
  std::mutex mutex;
  bool on = false;
  std::vector<std::string> lines;
};

FileTrace& Trace() {
  static FileTrace trace;
  return trace;
}

// GAME_KILL_AFTER="STEP NAME" (a step of the trace and a file's last component, any letter
// case): the process ends at once after that step, as a kill or a power cut would end it.
void KillPoint(const char* step, const std::string& hostPath) {
  static const std::string point = [] {
    const char* env = std::getenv("GAME_KILL_AFTER");
    return LowerAscii(env ? env : "");
  }();
  if (point.empty()) return;
  const size_t cut = hostPath.find_last_of('/');
  const std::string name = cut == std::string::npos ? hostPath : hostPath.substr(cut + 1);
  if (LowerAscii(std::string(step) + " " + name) == point) ::_exit(9);
}

void Traced(const char* step, const std::string& hostPath) {
  KillPoint(step, hostPath);
  FileTrace& t = Trace();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!t.on) return;
  const std::string root = RootDir();
  const bool below = !root.empty() && hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
                     hostPath[root.size()] == '/';
  const std::string name = below                               ? hostPath.substr(root.size() + 1)
                           : !root.empty() && hostPath == root ? "."
                                                               : hostPath;
  t.lines.push_back(std::string(step) + " " + name);
}

// A file's bytes forced to the disk.
bool SyncFile(int fd, const std::string& hostPath) {
  int r;
  do {
    r = ::fsync(fd);
  } while (r != 0 && errno == EINTR);
  Traced("flush", hostPath);
  return r == 0;
}

// The entries of the directory that holds a host path forced to the disk, so that a file put in
// place there stays in place. False when the flush failed (an I/O error, or the directory could
// not be opened): what changed there may not outlast a power cut. A file system that cannot
// flush a directory at all (EINVAL, ENOTSUP) keeps its entries as well as it can; that is no
// failure.
[[nodiscard]] bool SyncParent(const std::string& hostPath) {
  const size_t cut = hostPath.find_last_of('/');
  const std::string dir = cut == std::string::npos ? std::string(".")
                          : cut == 0               ? std::string("/")
                                                   : hostPath.substr(0, cut);
  int r = -1;
  if (const int injected = InjectedDirFlushError()) {
    errno = injected;
  } else {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      do {
        r = ::fsync(fd);
      } while (r != 0 && errno == EINTR);
      const int error = errno;
      ::close(fd);
      errno = error;
    }
  }
  const bool flushed = r == 0 || errno == EINVAL || errno == ENOTSUP;
  Traced("flush dir", dir);
  return flushed;
}

std::string LastComponent(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The room a file written under this game path has, or -1 when the disk is not full for it.
int64_t RoomFor(std::string_view gamePath) {
  DiskFull& f = Full();
  std::lock_guard<std::mutex> lock(f.mutex);
  if (!f.read) {
    f.read = true;
    const char* env = std::getenv("GAME_DISK_FULL");
    const std::string text = env ? env : "";
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos && colon > 0) {
      f.name = LowerAscii(text.substr(0, colon));
      f.bytes = std::strtoull(text.c_str() + colon + 1, nullptr, 10);
    }
  }
  if (f.name.empty() || LowerAscii(LastComponent(gamePath)) != f.name) return -1;
  return static_cast<int64_t>(std::min<uint64_t>(f.bytes, INT64_MAX));
}

int OpenHost(std::string_view gamePath, int flags) {
  auto host = HostPath(gamePath);
  if (!host || host->empty()) return -1;
  int fd;
  do {
    fd = ::open(host->c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A directory opens for reading on Linux but is no file.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Moves n bytes in as many calls as it takes; stops at the end of the file or on an error.
template <class Step>
size_t Transfer(size_t n, Step step) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = step(done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

// The new file takes the old one's place. An unflushed file is exchanged with it, and the old one
// (now under the new one's name) removed: a rename over an existing file makes ext4 write the new
// file's data out at once, which made every such write some 20 ms, and far more on a busy disk.
// Where the exchange is not there (no old file, another file system), and for a file already
// flushed (whose name beside must never hold the old bytes, not even for a moment: a kill then
// would leave the old file under the new one's name), a plain rename.
bool PutInPlace(const std::string& beside, const std::string& target, bool flushed) {
  auto from = HostPath(beside), to = HostPath(target);
  if (!from || !to || from->empty() || to->empty() || PlaceRefused(*to)) return false;
  struct stat st;
  const bool overFile = !flushed && ::lstat(to->c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (overFile && Changed(::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_EXCHANGE)) == 0) {
    Traced("place", *to);
    Changed(::unlink(from->c_str()));
    return true;
  }
  if (Changed(std::rename(from->c_str(), to->c_str())) != 0) return false;
  Traced("place", *to);
  return true;
}

// The file beside a target, always made new: O_EXCL, so that nothing already of that name is
// opened, and O_NOFOLLOW, so that a link of that name is never followed out of its directory. A
// leftover of the name (a file or a link an earlier run left, an empty directory) is removed and
// the file made again; one that cannot be removed refuses the write.
int OpenNewBeside(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  if (!host || host->empty()) return -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd;
    do {
      fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
    struct stat st;
    if (::lstat(host->c_str(), &st) != 0) continue;  // gone meanwhile
    if (Changed(S_ISDIR(st.st_mode) ? ::rmdir(host->c_str()) : ::unlink(host->c_str())) != 0) return -1;
  }
  return -1;
}

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Directory;
  return PathKind::Other;
}

}  // namespace

File::File(File&& other) noexcept { *this = std::move(other); }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_bShort = std::exchange(other.m_bShort, false);
    m_nRoomLeft = std::exchange(other.m_nRoomLeft, -1);
    m_Beside = std::exchange(other.m_Beside, std::string());
    m_Target = std::exchange(other.m_Target, std::string());
    m_bSealed = std::exchange(other.m_bSealed, false);
  }
  return *this;
}

bool File::OpenRead(std::string_view gamePath) {
  Close();
  m_fd = OpenHost(gamePath, O_RDONLY);
  return m_fd >= 0;
}

bool File::OpenForWriting(std::string_view gamePath, std::string_view nameForFaults, int flags) {
  Close();
  m_fd = OpenHost(gamePath, flags);
  m_nRoomLeft = m_fd >= 0 ? RoomFor(nameForFaults) : -1;
  return Changed(m_fd >= 0);
}

bool File::Create(std::string_view gamePath) { return OpenForWriting(gamePath, gamePath, O_RDWR | O_CREAT | O_TRUNC); }

bool File::CreateBeside(std::string_view gamePath) {
  Close();
  if (gamePath.empty()) return false;
  const std::string beside = std::string(gamePath) + ".tmp";
  m_fd = OpenNewBeside(beside);
  m_nRoomLeft = m_fd >= 0 ? RoomFor(gamePath) : -1;
  if (!Changed(m_fd >= 0)) return false;
  m_Beside = beside;
  m_Target = std::string(gamePath);
  return true;
}

bool File::Commit() {
  if (m_fd < 0 || m_Beside.empty()) return false;
  const bool whole = !m_bShort;
  const std::string beside = std::exchange(m_Beside, std::string());
  const std::string target = std::exchange(m_Target, std::string());
  const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
  if (whole && closed && PutInPlace(beside, target, false)) return true;
  RemoveFile(beside);
  return false;
}

bool File::CommitFlushed() { return Seal() && Place() == Placed::Done; }

bool File::Seal() {
  if (m_fd < 0 || m_Beside.empty() || m_bSealed) return false;
  auto host = HostPath(m_Beside);
  const bool whole = !m_bShort && host && SyncFile(m_fd, *host);
  const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
  m_bShort = false;
  m_nRoomLeft = -1;
  if (!whole || !closed) {
    Close();  // removes the file beside
    return false;
  }
  m_bSealed = true;
  return true;
}

Placed File::Place(bool keepBeside) {
  if (!m_bSealed) return Placed::Refused;
  const std::string beside = std::exchange(m_Beside, std::string());
  const std::string target = std::exchange(m_Target, std::string());
  m_bSealed = false;
  if (!PutInPlace(beside, target, true)) {
    if (!keepBeside) RemoveFile(beside);
    return Placed::Refused;
  }
  auto host = HostPath(target);
  return host && SyncParent(*host) ? Placed::Done : Placed::Unflushed;
}

void File::KeepBeside() {
  if (!m_bSealed) return;
  m_Beside.clear();
  m_Target.clear();
  m_bSealed = false;
}

void File::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_bShort = false;
  m_nRoomLeft = -1;
  // What was written beside a file and not put in its place goes.
  if (!m_Beside.empty()) RemoveFile(std::exchange(m_Beside, std::string()));
  m_Target.clear();
  m_bSealed = false;
}

bool FileBatch::Add(File& file) {
  if (!file.Seal()) return false;
  // The file's name beside its place reaches the disk too, before any of the batch goes in.
  auto host = HostPath(file.m_Beside);
  if (!host || !SyncParent(*host)) {
    file.Close();  // removes the file beside
    return false;
  }
  m_files.push_back(std::move(file));
  return true;
}

FileBatch::Put FileBatch::PutInPlace() {
  Put put;
  for (File& f : m_files) {
    // After a placement refused or left unflushed nothing more goes in: the order of the unit
    // holds.
    if (put.placed != Placed::Done) {
      f.KeepBeside();
      continue;
    }
    const std::string target = f.m_Target;
    put.placed = f.Place(true);
    if (put.placed != Placed::Done) put.file = target;
  }
  m_files.clear();
  return put;
}

size_t File::Read(void* buffer, size_t n) {
  if (m_fd < 0 || !buffer) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  return Transfer(n, [&](size_t done) { return ::read(m_fd, p + done, n - done); });
}

size_t File::Write(const void* buffer, size_t n) {
  if (m_fd < 0) return 0;
  if (!buffer) {
    m_bShort = m_bShort || n > 0;
    return 0;
  }
  const auto* p = static_cast<const uint8_t*>(buffer);
  size_t want = n;
  if (m_nRoomLeft >= 0 && static_cast<uint64_t>(m_nRoomLeft) < want) want = static_cast<size_t>(m_nRoomLeft);
  const size_t done = Transfer(want, [&](size_t d) { return ::write(m_fd, p + d, want - d); });
  if (m_nRoomLeft >= 0) m_nRoomLeft -= static_cast<int64_t>(done);
  if (done != n) m_bShort = true;
  return Changed(done);
}

size_t File::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (m_fd < 0 || !buffer) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  return Transfer(n, [&](size_t done) { return ::pread(m_fd, p + done, n - done, static_cast<off_t>(offset + done)); });
}

int64_t File::Seek(int64_t offset, From from) {
  if (m_fd < 0) return -1;
  const int whence = from == From::Current ? SEEK_CUR : from == From::End ? SEEK_END : SEEK_SET;
  const off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t File::Size() const {
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool File::SetSize(uint64_t size) {
  if (m_fd < 0 || size > static_cast<uint64_t>(INT64_MAX)) return false;
  int r;
  do {
    r = ::ftruncate(m_fd, static_cast<off_t>(size));
  } while (r != 0 && errno == EINTR);
  return Changed(r == 0);
}

PathKind KindOf(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  struct stat st;
  if (!host || host->empty() || stat(host->c_str(), &st) != 0) return PathKind::Missing;
  return KindOfMode(st.st_mode);
}

bool IsPlainFile(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  struct stat st;
  return host && !host->empty() && ::lstat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Present(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  struct stat st;
  return host && !host->empty() && ::lstat(host->c_str(), &st) == 0;
}

bool ListDir(std::string_view gameDir, std::vector<DirEntry>* entries) {
  if (!entries) return false;
  entries->clear();
  auto host = HostPath(gameDir);
  if (!host || host->empty()) return false;
  DIR* d = opendir(host->c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry{name, PathKind::Other, 0};
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, 0) == 0) {
      entry.kind = KindOfMode(st.st_mode);
      if (entry.kind == PathKind::File) entry.size = static_cast<uint64_t>(st.st_size);
    }
    entries->push_back(std::move(entry));
  }
  closedir(d);
  return true;
}

bool MakeDir(std::string_view gameDir) {
  auto host = HostPath(gameDir);
  if (!host || host->empty()) return false;
  if (Changed(::mkdir(host->c_str(), 0755)) == 0) return true;
  struct stat st;
  return errno == EEXIST && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirFlushed(std::string_view gameDir) {
  auto host = HostPath(gameDir);
  if (!host || host->empty()) return false;
  if (Changed(::mkdir(host->c_str(), 0755)) == 0) return SyncParent(*host);
  struct stat st;
  return errno == EEXIST && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FlushDir(std::string_view gameDir) {
  auto host = HostPath(gameDir);
  return host && !host->empty() && SyncParent(*host + "/.");
}

bool RemoveFile(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  return host && !host->empty() && Changed(::unlink(host->c_str())) == 0;
}

bool RemoveDir(std::string_view gameDir) {
  auto host = HostPath(gameDir);
  return host && !host->empty() && Changed(::rmdir(host->c_str())) == 0;
}

bool CopyFile(std::string_view fromPath, std::string_view toPath) {
  auto fromHost = HostPath(fromPath), toHost = HostPath(toPath);
  if (!fromHost || !toHost) return false;
  struct stat a, b;
  // Onto itself, the cut to length 0 would lose the source.
  if (stat(fromHost->c_str(), &a) == 0 && stat(toHost->c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    return false;
  File from;
  if (!from.OpenRead(fromPath)) return false;
  // Written beside the target and put in its place only when whole.
  File to;
  if (!to.CreateBeside(toPath)) return false;
  uint8_t buf[1 << 16];
  bool ok = true;
  for (;;) {
    const size_t got = from.Read(buf, sizeof buf);
    if (got == 0) break;
    if (to.Write(buf, got) != got) {
      ok = false;
      break;
    }
  }
  // A read that stopped early leaves the copy shorter than its source.
  ok = ok && to.Size() == from.Size();
  if (!ok) {
    to.Close();
    return false;
  }
  return to.Commit();
}

bool RenameFile(std::string_view fromPath, std::string_view toPath) {
  auto from = HostPath(fromPath);
  auto to = HostPath(toPath);
  return from && to && !from->empty() && !to->empty() && !PlaceRefused(*to) &&
         Changed(std::rename(from->c_str(), to->c_str())) == 0;
}

bool FileTime(std::string_view gamePath, int64_t* ns) {
  auto host = HostPath(gamePath);
  struct stat st;
  if (!ns || !host || host->empty() || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool SetFileTime(std::string_view gamePath, int64_t ns) {
  auto host = HostPath(gamePath);
  struct stat st;
  if (!host || host->empty() || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
  times[1].tv_nsec = static_cast<long>(ns % 1000000000);
  if (times[1].tv_nsec < 0) {
    times[1].tv_nsec += 1000000000;
    --times[1].tv_sec;
  }
  return Changed(utimensat(AT_FDCWD, host->c_str(), times, 0)) == 0;
}

uint64_t FileChanges() { return g_changes.load(std::memory_order_acquire); }

void SetTestDiskFull(std::string_view name, uint64_t bytes) {
  DiskFull& f = Full();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.read = true;
  f.name = LowerAscii(LastComponent(name));
  f.bytes = bytes;
}

void SetTestFileTrace(bool on) {
  FileTrace& t = Trace();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.on = on;
  t.lines.clear();
}

std::vector<std::string> TakeTestFileTrace() {
  FileTrace& t = Trace();
  std::lock_guard<std::mutex> lock(t.mutex);
  return std::exchange(t.lines, {});
}

void ClearTestDiskFull() {
  DiskFull& f = Full();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.read = true;
  f.name.clear();
}

void SetTestRefusePlace(std::string_view name, int times) {
  RefusedPlace& r = Refused();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.name = times == 0 ? std::string() : LowerAscii(std::string(name));
  r.times = times;
}

void ClearTestRefusePlace() { SetTestRefusePlace(""); }

void SetTestDirFlushError(int error, int nth) {
  DirFlushError& f = FlushError();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.error = nth < 0 ? 0 : error;
  f.nth = nth;
}

void ClearTestDirFlushError() { SetTestDirFlushError(0); }

}  // namespace plat
