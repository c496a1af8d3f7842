#include "engine/data/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/paths.h"
#include "platform/files.h"

namespace {

int OpenHost(const std::string& gamePath, int flags) {
  auto host = plat::HostPath(gamePath);
  if (!host || host->empty()) return -1;
  int fd;
  do {
    fd = ::open(host->c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

TFile::TFile() : m_hFile(-1), m_dwSize(0), m_dwPos(0) {}

TFile::~TFile() { Close(); }

int TFile::Open(const char* name, int raw) {
  Close();
  if (!name) return 0;
  std::string path = raw ? std::string(name) : ResolvePath(name);
  int fd = OpenHost(path, O_RDONLY);
  if (fd < 0) return 0;
  struct stat st;
  // A directory opens on Linux but is no file to read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
    ::close(fd);
    return 0;
  }
  m_hFile = fd;
  m_dwSize = static_cast<uint32_t>(st.st_size);
  m_dwPos = 0;
  return 1;
}

int TFile::Create(const char* name) {
  Close();
  if (!name) return 0;
  int fd = OpenHost(ResolvePath(name), O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  m_hFile = fd;
  m_dwSize = 0;
  m_dwPos = 0;
  return 1;
}

uint32_t TFile::Read(void* buffer, uint32_t n) {
  if (m_hFile < 0 || !buffer) return 0;
  uint32_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < n) {
    ssize_t r = ::read(m_hFile, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<uint32_t>(r);
  }
  m_dwPos += done;
  return done;
}

uint32_t TFile::Write(const void* buffer, uint32_t n) {
  if (m_hFile < 0 || !buffer) return 0;
  uint32_t done = 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (done < n) {
    ssize_t w = ::write(m_hFile, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<uint32_t>(w);
  }
  m_dwPos += done;
  if (m_dwPos > m_dwSize) m_dwSize = m_dwPos;
  return done;
}

uint32_t TFile::ReadAt(uint32_t offset, void* buffer, uint32_t n) {
  if (m_hFile < 0 || !buffer) return 0;
  uint32_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < n) {
    ssize_t r = ::pread(m_hFile, p + done, n - done, static_cast<off_t>(offset) + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<uint32_t>(r);
  }
  return done;
}

int32_t TFile::Seek(int32_t offset, int origin) {
  if (m_hFile < 0) return -1;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(m_hFile, offset, whence);
  if (r < 0 || r > INT32_MAX) return -1;
  m_dwPos = static_cast<uint32_t>(r);
  return static_cast<int32_t>(r);
}

int32_t TFile::Tell() const { return m_hFile < 0 ? -1 : static_cast<int32_t>(m_dwPos); }

int32_t TFile::GetSize() const { return m_hFile < 0 ? -1 : static_cast<int32_t>(m_dwSize); }

int TFile::Close() {
  if (m_hFile < 0) return 0;
  ::close(m_hFile);
  m_hFile = -1;
  m_dwSize = 0;
  m_dwPos = 0;
  return 1;
}

TMemBlock::~TMemBlock() { Free(); }

int TMemBlock::Alloc(uint32_t size) {
  Free();
  // A block of 0 bytes is still a block: callers test the pointer.
  m_lpData = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!m_lpData) return 0;
  m_dwSize = size;
  return 1;
}

void TMemBlock::Free() {
  std::free(m_lpData);
  m_lpData = nullptr;
  m_dwSize = 0;
}

void TMemBlock::Zero() {
  if (m_lpData) std::memset(m_lpData, 0, m_dwSize);
}

void TMemBlock::Fill(uint8_t byte) {
  if (m_lpData) std::memset(m_lpData, byte, m_dwSize);
}
