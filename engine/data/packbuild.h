// Package building and extraction: the working save directory packed into one package file and
// unpacked again, tied together by the directory's file list FileList.ini ([Init] Number and
// keys 0 .. Number - 1 naming the files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/file.h"
#include "engine/data/pack.h"

// A singly linked list of records with labels, always ending in one empty node. It does not own
// the records.
class TNameList {
 public:
  TNameList() = default;
  ~TNameList() { Clear(); }
  TNameList(const TNameList&) = delete;
  TNameList& operator=(const TNameList&) = delete;

  // Makes the first empty node. 1, or 0 when out of memory.
  int Start();
  // Stores the record and a label (up to 99 characters; "NO.%d" of the count when null) in the
  // end node and appends a new empty one. The record's index, or -1.
  int Add(void* record, const char* label = nullptr);
  void* Get(int i) const;  // null outside 0 .. count - 1
  void Swap(int i, int j);
  int Count() const { return m_nCount; }
  // Frees the nodes, not the records.
  void Clear();

 private:
  struct Node {
    Node* next;
    void* record;
    char label[100];
  };
  Node* NodeAt(int i) const;

  Node* m_pFirst = nullptr;
  Node* m_pEnd = nullptr;
  int m_nCount = 0;
};

// Packs every file of the root-relative directory dir ("\save\Game") with a fresh FileList.ini
// into RootPath + packName; a file left beside one of the directory's files (or its
// FileList.ini) by a write that never finished ("<name>.tmp" beside "<name>") is passed over.
// The package is built beside its place and put over the old one only when every entry was
// written, flushed to the disk before and its directory after; so a failed build leaves the old
// package as it was. Given a batch, the whole and flushed package is handed to it instead, to go
// in place with the rest of its unit (a save slot). A source file that does not read whole is
// named ("The File \"%s\" read error!"), a package that could not be written whole too ("Error
// Save file %s"). Two names with one key hash fail the build. 1 or 0.
int BuildPackFile(const char* dir, const char* packName, plat::FileBatch* into = nullptr);

// Writes the file at the full path as entry i at the package's position: its block table, then
// its 64 KB blocks, each LZO1X-1-compressed when that is shorter, else raw. Sets entries[i]'s
// offset. 0 when the file does not open or yields fewer bytes than entries[i].size, or a write
// falls short.
int WritePackEntry(TFile& pack, TPackEntry* entries, const char* path, int i);

// Opens the package into slot 2, copies its listed files from fromDir to toDir, closes slot 2
// and selects the previous slot again. The list and the listed files are read from the package
// only: a name it does not hold fails the extraction even where the game tree has such a file.
// 1 only when both succeeded.
int ExtractPackFile(const char* packName, const char* fromDir, const char* toDir);

// Copies every file listed in fromDir's FileList.ini (read through TDataFile, so from the
// current package or the plain directory) into toDir. A listed name that is not a bare file
// name (a "..", a drive, a separator or an absolute path) ends the copy with 0, as does a file
// that does not open, create or copy whole, which is named in the log ("The File \"%s\" read
// error!" for one that does not read, "Error Save file %s" for one that could not be written
// whole). Each copy is written whole beside its place or not at all. 1 also when Number is 0.
int CopyListedFiles(const char* fromDir, const char* toDir);

// The names fromDir's FileList.ini lists, read as CopyListedFiles reads them, up to the first
// empty one, FileList.ini itself passed over: the files a copy of the directory is to bring.
// None when the list cannot be read.
std::vector<std::string> ListedFiles(const char* fromDir);
