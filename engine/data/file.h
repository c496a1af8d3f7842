// Host files and zeroed heap blocks: the two small classes under every loader and writer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

// One open file with its size and position. Names are game paths, mapped to the host through
// plat::HostPath (so a name that leaves the root opens nothing).
class TFile {
 public:
  TFile();
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Opens an existing regular file for reading: the name as it is when raw is set, else through
  // ResolvePath. An open file is closed first. The size is taken here. 1 or 0.
  int Open(const char* name, int raw = 0);
  // Creates or truncates a file for writing, always through ResolvePath. 1 or 0.
  int Create(const char* name);
  // For a file written over another: the writes go to a new file beside it (plat::File's
  // CreateBeside), which Commit puts in its place only when whole. 1 or 0.
  int CreateWhole(const char* name);
  // Ends a CreateWhole: 1 when the file is in place; 0 when it could not be created, a write fell
  // short or it could not be put there, with the old file as it was and "Error Save file %s" (the
  // name below the root) logged. Nothing is forced to the disk (the working files of a game).
  int Commit();
  // As Commit, for a file that outlives the session: flushed to the disk before it is put in
  // place, and its directory after. 0 and logged too when that directory's flush failed (the
  // new file is then in place).
  [[nodiscard]] int CommitFlushed();
  // Ends a CreateWhole by handing the file, flushed and whole, to a batch that puts it in place
  // with the others of its unit (plat::FileBatch); 0 and logged as Commit otherwise.
  [[nodiscard]] int CommitInto(plat::FileBatch& batch);
  // Move up to n bytes and advance the position by the count moved; 0 when closed.
  uint32_t Read(void* buffer, uint32_t n);
  uint32_t Write(const void* buffer, uint32_t n);
  // Reads at a file offset without touching the position (readers that share one open package
  // use it). The count read; 0 when closed.
  uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t n);
  // origin 0 begin, 1 current, 2 end. The new position, or -1 when closed or the result would be
  // negative (the position then stays).
  int32_t Seek(int32_t offset, int origin);
  int32_t Tell() const;     // -1 when closed
  int32_t GetSize() const;  // -1 when closed
  int IsOpen() const { return m_hFile.IsOpen() ? 1 : 0; }
  // 1 when a write fell short since the file was created (a full disk).
  int WroteShort() const { return m_hFile.WroteShort() ? 1 : 0; }
  // 1, or 0 when nothing was open.
  int Close();

 private:
  enum class Put { Now, Flushed, Batch };
  int Finish(Put put, plat::FileBatch* batch);

  plat::File m_hFile;
  std::string m_Whole;  // the name of a CreateWhole until its Commit
  uint32_t m_dwSize = 0;
  uint32_t m_dwPos = 0;
};

// A zeroed heap block, freed with its owner.
class TMemBlock {
 public:
  TMemBlock() = default;
  ~TMemBlock();
  TMemBlock(const TMemBlock&) = delete;
  TMemBlock& operator=(const TMemBlock&) = delete;

  // Frees the old block and allocates size zeroed bytes. 1 or 0 (the pointer is then null).
  int Alloc(uint32_t size);
  void Free();
  void Zero();
  void Fill(uint8_t byte);
  uint8_t* Data() const { return m_lpData; }
  uint32_t Size() const { return m_dwSize; }

 private:
  uint8_t* m_lpData = nullptr;
  uint32_t m_dwSize = 0;
};
