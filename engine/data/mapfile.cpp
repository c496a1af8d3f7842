/*
 * Opens a data file as a read-only view and serves copies from it at a moving position. Open,
 * Read, Seek and Close keep m_pCur equal to m_pView + m_dwPos, with m_dwPos at or below m_dwSize.
 * A null m_pView marks the closed state, in which Read and Seek fail.
 */
#include "engine/data/mapfile.h"

#include <cstring>

#include "engine/data/paths.h"
#include "platform/files.h"

TMapFile::TMapFile() = default;
TMapFile::~TMapFile() { Close(); }

int TMapFile::Open(const char* name) {
  Close();
  if (!name || !*name) return 0;
  auto map = plat::MappedFile::Open(ResolvePath(name));
  // Positions are 32-bit, as for every other data file.
  if (!map || map->Size() > UINT32_MAX) return 0;
  m_pMap = std::move(map);
  m_pView = m_pMap->Data();
  m_dwSize = static_cast<uint32_t>(m_pMap->Size());
  m_pEnd = m_pView + m_dwSize;
  m_dwPos = 0;
  m_pCur = m_pView;
  m_Name = name;
  return 1;
}

int TMapFile::Read(void* buffer, uint32_t n) {
  // Subtracting cannot wrap because the position stays within the size, while adding n to the
  // position could.
  if (!m_pView || n > m_dwSize - m_dwPos) return 0;
  if (n) std::memcpy(buffer, m_pCur, n);
  m_dwPos += n;
  m_pCur = m_pView + m_dwPos;
  return 1;
}

int TMapFile::Seek(int32_t offset, int origin) {
  if (!m_pView) return 0;
  int64_t to;
  switch (origin) {
    case 0: to = offset; break;
    case 1: to = int64_t{m_dwPos} + offset; break;
    case 2: to = int64_t{m_dwSize} + offset; break;
    default: return 1;
  }
  if (to < 0 || to > int64_t{m_dwSize}) return 0;
  m_dwPos = static_cast<uint32_t>(to);
  m_pCur = m_pView + m_dwPos;
  return 1;
}

void TMapFile::Close() {
  m_pMap.reset();
  m_pView = m_pEnd = m_pCur = nullptr;
  m_dwSize = m_dwPos = 0;
  m_Name.clear();
}
