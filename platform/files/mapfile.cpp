/*
 * Turns a game path into a read-only view of the whole host file, which the returned object owns
 * and unmaps when it is destroyed.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::unique_ptr<MappedFile> MappedFile::Open(std::string_view gamePath) {
  const auto hostPath = HostPath(gamePath);
  if (!hostPath || hostPath->empty()) return nullptr;
  const int fd = ::open(hostPath->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  void* view = MAP_FAILED;
  size_t size = 0;
  // mmap refuses a length of zero, so an empty file leaves view at MAP_FAILED and gives null like
  // the other failures.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    size = static_cast<size_t>(st.st_size);
    view = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  }
  // The mapping keeps the file's pages; the descriptor is no longer needed.
  ::close(fd);
  if (view == MAP_FAILED) return nullptr;
  return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const uint8_t*>(view), size));
}

MappedFile::~MappedFile() { munmap(const_cast<uint8_t*>(m_data), m_size); }

}  // namespace plat
