// A data file read in place: the whole plain file mapped read-only, with a read position.
// Never a package entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class MappedFile;
}

class TMapFile {
 public:
  TMapFile();
  ~TMapFile();
  TMapFile(const TMapFile&) = delete;
  TMapFile& operator=(const TMapFile&) = delete;

  // Closes what was open, then maps the file that ResolvePath names (below the root only). 1, or
  // 0 with nothing open.
  int Open(const char* name);
  // Copies n bytes from the position and advances; 0 without copying when fewer remain.
  int Read(void* buffer, uint32_t n);
  // origin 0 from the start (0 <= offset <= size), 1 from the position (result 0 to size), 2 from
  // the end (offset <= 0, -offset <= size). 0 and no change out of range; any other origin 1 and
  // no change.
  int Seek(int32_t offset, int origin);
  void Close();

  int IsOpen() const { return m_pView != nullptr; }
  uint32_t GetSize() const { return m_dwSize; }
  uint32_t Tell() const { return m_dwPos; }
  // The first byte of the view, its end, and the byte at the position (null when closed).
  const uint8_t* Begin() const { return m_pView; }
  const uint8_t* End() const { return m_pEnd; }
  const uint8_t* Current() const { return m_pCur; }
  const std::string& Name() const { return m_Name; }

 private:
  std::unique_ptr<plat::MappedFile> m_pMap;
  const uint8_t* m_pView = nullptr;
  const uint8_t* m_pEnd = nullptr;
  uint32_t m_dwSize = 0;
  uint32_t m_dwPos = 0;
  std::string m_Name;
  const uint8_t* m_pCur = nullptr;
};
