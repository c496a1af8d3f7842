// Read-only memory-mapped files: the whole of a host file mapped into memory, shared with other
// readers, for as long as the object lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class MappedFile {
 public:
  // Maps the regular file at hostPath read-only. Null when it cannot be opened, is not a regular
  // file, is empty (nothing to map) or the mapping fails.
  static std::unique_ptr<MappedFile> Open(const std::string& hostPath);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* Data() const { return m_data; }
  size_t Size() const { return m_size; }

 private:
  MappedFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  const uint8_t* m_data;
  size_t m_size;
};

}  // namespace plat
