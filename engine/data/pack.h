// Package files ("PACK", or "SAVE" on reading): many data files in one, each cut into 64 KB
// blocks stored LZO1X-compressed or raw, with a directory sorted by the name hash of each
// file's key. gc_PackSet holds three of them in slots and answers which entry holds a name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/file.h"

// One directory entry as it is stored: 12 bytes, little-endian.
struct TPackEntry {
  uint32_t size;
  uint32_t offset;  // of the entry's block table
  uint32_t hash;    // NameHash of the lowercase key
};
constexpr uint32_t kPackEntryBytes = 12;

class TPack {
 public:
  TPack() = default;
  ~TPack() { Close(); }
  TPack(const TPack&) = delete;
  TPack& operator=(const TPack&) = delete;

  // Closes what was open; opens the file (TFile::Open with the raw flag), checks the magic and
  // reads the directory. 0 when the file does not open, the magic is wrong or the directory does
  // not fit in the file.
  int Open(const char* name, int raw = 0);
  void Close();
  int IsOpen() const { return m_pFile != nullptr; }
  // Binary search for the key PackRelativeName(name). 1 with the entry's offset and size, or 0.
  int Find(const char* name, uint32_t* offset, uint32_t* size) const;
  uint32_t GetCount() const { return m_dwCount; }
  // Entry i of the directory; 0 outside 0 .. count - 1.
  int GetEntry(uint32_t i, TPackEntry* entry) const;
  // The open package file, shared with the readers of its entries (null while closed).
  const std::shared_ptr<TFile>& File() const { return m_pFile; }

  uint32_t Read(void* buffer, uint32_t n);
  int32_t Seek(int32_t offset, int origin);
  int32_t Tell() const;

 private:
  std::shared_ptr<TFile> m_pFile;
  TMemBlock m_Dir;
  uint32_t m_dwCount = 0;
  const uint8_t* m_pEntries = nullptr;
};

class TPackSet {
 public:
  static constexpr int kSlots = 3;  // 0 main data or an extra package, 1 disk cab, 2 save
  static constexpr int kNames = 15;

  TPackSet();
  ~TPackSet();
  TPackSet(const TPackSet&) = delete;
  TPackSet& operator=(const TPackSet&) = delete;

  // DataDir "\Data"; opens package name 0 into slot 0 and the disk cab into slot 1 (each failure
  // logged); slot 0 becomes current. Always 1.
  int Init();
  // Opens a package (ResolvePath of the name) into the current slot; logs on failure.
  int OpenPackage(const char* name);
  // Reopens the disk cab \Data\<cab name> into slot 1; logs on failure.
  int OpenDiskCab();
  // Reopens the disk cab from root + "\" + cab name into slot 1, unresolved; logs on failure.
  int OpenDiskCabAt(const char* root);
  // Closes the current slot and makes slot 0 current.
  void CloseSlot();
  void SetSlot(int i);  // 0, 1 or 2; other values are ignored
  int GetSlot() const { return m_nCurrent; }
  // The lookup of TDataFile::Open: the current slot's package, and for slot 0 the main and
  // extra packages in turn (the one that holds the name stays open). pack, when given, gets the
  // package file that holds the entry.
  int Find(const char* name, uint32_t* offset, uint32_t* size, std::shared_ptr<TFile>* pack = nullptr);
  uint32_t Read(void* buffer, uint32_t n);
  int32_t Seek(int32_t offset, int origin);
  int32_t Tell() const;
  void SetPackageName(int i, const char* name);
  // The extra-package count becomes num - 1 when that is 1 .. 14.
  void SetPackageCount(int num);
  int16_t GetPackageCount() const { return m_nExtra; }
  void SetDisk(uint32_t n);
  uint32_t GetDisk() const { return m_dwDisk; }
  const TPack& Slot(int i) const { return m_Slots[i]; }
  // Closes every slot and forgets names, disk and count (tests).
  void Reset();

 private:
  int OpenIntoSlot0(int nameIndex);

  TPack m_Slots[kSlots];
  int32_t m_nCurrent = -1;
  uint32_t m_dwDisk = 0;
  int16_t m_nExtra = 0;
  std::string m_Names[kNames];
  std::string m_DiskCab;
  int m_nHeld = -1;  // which package name slot 0 holds, -1 when unknown
};

extern TPackSet gc_PackSet;

// The map loader's switch of disks before it reads a map file: looks the file up in DiskList.ini
// of the settings directory and opens that disk's cab into slot 1. 1 when the disk's cab is
// open; 0 when the list cannot be read or the cab does not open (the next call tries again).
int SelectDataDisk(const char* fileName);

// Where SelectDataDisk finds DiskList.ini: the directory of the key "Set" of the game-path
// table, which installs this source when it loads.
using SetDirSource = std::string (*)();
// Returns the source it replaces, so that a caller can put it back.
SetDirSource SetDiskListDirSource(SetDirSource source);
