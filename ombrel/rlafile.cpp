#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "ombrel/rla.h"

namespace ombrel {

void TRlaFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
  m_pos = 0;
}

bool TRlaFile::OpenRead(const char* name) {
  Close();
  if (!name) return false;
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_size = st.st_size;
  m_pos = 0;
  return true;
}

bool TRlaFile::OpenReadWrite(const char* name) {
  Close();
  if (!name) return false;
  // Cut to length 0: a longer file left from before would keep its tail after ours.
  int fd = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  m_fd = fd;
  m_size = 0;
  m_pos = 0;
  return true;
}

size_t TRlaFile::Read(void* buffer, size_t n) {
  if (m_fd < 0) return 0;
  size_t done = 0;
  while (done < n) {
    ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  m_pos += static_cast<int64_t>(done);
  return done;
}

size_t TRlaFile::Write(const void* buffer, size_t n) {
  if (m_fd < 0) return 0;
  size_t done = 0;
  while (done < n) {
    ssize_t put = ::write(m_fd, static_cast<const char*>(buffer) + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  m_pos += static_cast<int64_t>(done);
  if (m_pos > m_size) m_size = m_pos;
  return done;
}

int64_t TRlaFile::Seek(int64_t offset, int method) {
  if (m_fd < 0) return -1;
  off_t at = ::lseek(m_fd, static_cast<off_t>(offset), method);
  if (at < 0) return -1;
  m_pos = at;
  return m_pos;
}

TDibBuffer::TDibBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  m_bits.reset(new (std::nothrow) uint8_t[m_stride * static_cast<size_t>(height)]());
}

}  // namespace ombrel
