// The one reader of game data: a name is looked up in the current package of gc_PackSet and
// read through its 64 KB blocks (raw or LZO1X), or else read from the plain file below the root
// and the current data directory.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/data/file.h"

constexpr uint32_t kPackBlockSize = 65536;

class TDataFile {
 public:
  TDataFile();
  ~TDataFile();
  TDataFile(const TDataFile&) = delete;
  TDataFile& operator=(const TDataFile&) = delete;

  // Closes what was open, then opens the name: the package entry when the current package holds
  // it, else the plain file. 1 or 0 (nothing stays open on failure).
  int Open(const char* name);
  // Opens the entry at offset (its block table) of size bytes in an open package file. The
  // entry's blocks must lie inside the package. 1 or 0.
  int OpenEntry(std::shared_ptr<TFile> pack, uint32_t offset, uint32_t size);
  // Zeroes n bytes of buffer, then reads up to n bytes; the count read, shorter at the end of the
  // data. A block that does not decode fails the whole read: 0, buffer zeroed, position kept.
  uint32_t Read(void* buffer, uint32_t n);
  // origin 0 begin, 1 current, 2 end (for a packed entry: size + offset - 1); a packed position
  // is clamped to 0 .. size - 1 and its block loaded. The new position (-1 when closed).
  int32_t Seek(int32_t offset, int origin);
  int32_t Tell() const;     // -1 when closed
  int32_t GetSize() const;  // entry or plain-file size; -1 when closed
  void Close();

  // The package offset of the block that holds the position (tests).
  uint32_t GetBlockOffset() const { return m_dwBlockOffset; }

 private:
  uint32_t BlockLength(uint32_t i) const { return m_pTable[i] ? m_pTable[i] : kPackBlockSize; }
  int LoadBlock(uint8_t* dest, uint32_t i);
  int LoadWindow(uint32_t i);

  std::unique_ptr<TFile> m_pFile;  // the plain file, when no package held the name
  std::shared_ptr<TFile> m_pPack;  // the package the entry was opened in
  TMemBlock m_Table;
  uint32_t* m_pTable = nullptr;
  uint32_t m_dwBlocks = 0;
  uint32_t m_dwStart = 0;
  uint32_t m_dwSize = 0;
  int32_t m_nPos = 0;
  uint32_t m_dwBlockOffset = 0;
  TMemBlock m_Window;
  int64_t m_nWindowBlock = -1;  // the block the window holds, -1 for none
};
