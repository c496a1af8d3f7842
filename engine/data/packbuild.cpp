#include "engine/data/packbuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/shell/debuglog.h"
#include "engine/data/inifile.h"
#include "engine/data/lzo.h"
#include "engine/data/paths.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace {

constexpr uint32_t kBlock = kPackBlockSize;

// The writer's two buffers: one block of input and its compressed form.
uint8_t g_in[kBlock];
uint8_t g_out[73728];
static_assert(sizeof(g_out) >= LzoWorstCase(kBlock));

struct FileRecord {
  std::string name;  // as found in the directory
  uint32_t size;
};

using plat::PutLe32;

// The directory as it is stored: {size, offset, hash} per entry.
std::vector<uint8_t> DirectoryBytes(const std::vector<TPackEntry>& entries) {
  std::vector<uint8_t> b(entries.size() * kPackEntryBytes);
  for (size_t i = 0; i < entries.size(); ++i) {
    PutLe32(&b[i * 12], entries[i].size);
    PutLe32(&b[i * 12 + 4], entries[i].offset);
    PutLe32(&b[i * 12 + 8], entries[i].hash);
  }
  return b;
}

// A file the game's own write left beside one of the directory's files or its FileList.ini
// ("<name>.tmp" beside "<name>"): what an earlier run that stopped mid-write left. It is no file
// of the directory and is never packed (a write beside FileList.ini removes its own leftover,
// after the listing). Any other name ending in ".tmp" is a file like the rest.
bool IsBeside(const std::string& name, const std::vector<plat::DirEntry>& listed) {
  const std::string lower = plat::LowerAscii(name);
  if (lower.size() <= 4 || lower.compare(lower.size() - 4, 4, ".tmp") != 0) return false;
  const std::string of = lower.substr(0, lower.size() - 4);
  return of == "filelist.ini" || std::any_of(listed.begin(), listed.end(), [&](const plat::DirEntry& e) {
           return e.kind != plat::PathKind::Directory && plat::LowerAscii(e.name) == of;
         });
}

// A listed name must be a bare file name: extraction writes into its target directory only.
bool IsBareName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

// ---- TNameList ----

int TNameList::Start() {
  Clear();
  m_pFirst = m_pEnd = new (std::nothrow) Node{nullptr, nullptr, {}};
  return m_pFirst ? 1 : 0;
}

int TNameList::Add(void* record, const char* label) {
  if (!m_pEnd && !Start()) return -1;
  Node* fresh = new (std::nothrow) Node{nullptr, nullptr, {}};
  if (!fresh) return -1;
  m_pEnd->record = record;
  if (label) std::snprintf(m_pEnd->label, sizeof(m_pEnd->label), "%s", label);
  else std::snprintf(m_pEnd->label, sizeof(m_pEnd->label), "NO.%d", m_nCount);
  m_pEnd->next = fresh;
  m_pEnd = fresh;
  return m_nCount++;
}

TNameList::Node* TNameList::NodeAt(int i) const {
  if (i < 0 || i >= m_nCount) return nullptr;
  Node* n = m_pFirst;
  while (i-- > 0) n = n->next;
  return n;
}

void* TNameList::Get(int i) const {
  Node* n = NodeAt(i);
  return n ? n->record : nullptr;
}

void TNameList::Swap(int i, int j) {
  Node* a = NodeAt(i);
  Node* b = NodeAt(j);
  if (!a || !b) return;
  std::swap(a->record, b->record);
  char t[sizeof(a->label)];
  std::memcpy(t, a->label, sizeof(t));
  std::memcpy(a->label, b->label, sizeof(t));
  std::memcpy(b->label, t, sizeof(t));
}

void TNameList::Clear() {
  for (Node* n = m_pFirst; n;) {
    Node* next = n->next;
    delete n;
    n = next;
  }
  m_pFirst = m_pEnd = nullptr;
  m_nCount = 0;
}

// ---- building ----

int WritePackEntry(TFile& pack, TPackEntry* entries, const char* path, int i) {
  if (!entries || !path || i < 0) return 0;
  TFile src;
  if (!src.Open(path, 1)) return 0;
  const uint32_t size = entries[i].size;
  const uint32_t blocks = static_cast<uint32_t>((uint64_t{size} + kBlock - 1) / kBlock);
  std::vector<uint8_t> table(size_t{blocks} * 4, 0);
  const int32_t offset = pack.Tell();
  if (offset < 0) return 0;
  entries[i].offset = static_cast<uint32_t>(offset);
  if (pack.Seek(static_cast<int32_t>(blocks * 4), 1) < 0) return 0;
  uint32_t left = size;
  for (uint32_t b = 0; b < blocks; ++b) {
    const uint32_t n = std::min(left, kBlock);
    std::memset(g_in, 0, sizeof(g_in));
    std::memset(g_out, 0, sizeof(g_out));
    if (src.Read(g_in, n) != n) return 0;  // the file is shorter than it was listed
    const size_t len = LzoCompress(g_in, n, g_out);
    if (len > 0 && len < kBlock) {
      // Filler bytes 1 and 3 stay 0, so a package is the same bytes every time it is built.
      table[b * 4] = static_cast<uint8_t>(len & 0xFF);
      table[b * 4 + 2] = static_cast<uint8_t>(len >> 8);
      if (pack.Write(g_out, static_cast<uint32_t>(len)) != len) return 0;
    } else {
      if (pack.Write(g_in, kBlock) != kBlock) return 0;  // a short last block is zero-padded
    }
    left -= n;
  }
  const int32_t end = pack.Tell();
  if (end < 0 || pack.Seek(offset, 0) < 0) return 0;
  if (pack.Write(table.data(), static_cast<uint32_t>(table.size())) != table.size()) return 0;
  return pack.Seek(end, 0) == end ? 1 : 0;
}

int BuildPackFile(const char* dir, const char* packName, plat::FileBatch* into) {
  if (!dir || !packName) return 0;
  const std::string root = GetRootPath();
  std::vector<plat::DirEntry> listed;
  if (!plat::ListDir(root + dir, &listed)) return 0;
  std::vector<FileRecord> records;
  for (const plat::DirEntry& e : listed) {
    if (e.kind == plat::PathKind::Directory || e.name == "FileList.ini" || IsBeside(e.name, listed)) continue;
    // Anything but a regular file counts 0 bytes and fails when its entry is written.
    if (e.size > INT32_MAX) return 0;
    records.push_back({e.name, static_cast<uint32_t>(e.size)});
  }
  // Listing order is the host's; byte order makes every build of one directory the same.
  std::sort(records.begin(), records.end(), [](const FileRecord& a, const FileRecord& b) { return a.name < b.name; });

  TNameList list;
  if (!list.Start()) return 0;
  for (auto& r : records)
    if (list.Add(&r, r.name.c_str()) < 0) return 0;

  SetDataDir(std::string(dir) + "\\");
  TIniFile fileList;
  fileList.SetPath("FileList.ini");
  fileList.SetInt("Init", "Number", list.Count());
  for (int i = 0; i < list.Count(); ++i)
    fileList.SetString("Init", std::to_string(i).c_str(), static_cast<FileRecord*>(list.Get(i))->name.c_str());
  const std::string listPath = fileList.GetPath();
  if (!fileList.Save()) return 0;
  FileRecord listRecord{"FileList.ini", static_cast<uint32_t>(fileList.Text().size())};
  if (list.Add(&listRecord, listRecord.name.c_str()) < 0) {
    plat::RemoveFile(listPath);
    return 0;
  }

  const int count = list.Count();
  std::vector<TPackEntry> entries(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto* r = static_cast<FileRecord*>(list.Get(i));
    entries[static_cast<size_t>(i)] = {r->size, 0, NameHash(plat::LowerAscii(r->name))};
  }
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      auto& a = entries[static_cast<size_t>(i)];
      auto& b = entries[static_cast<size_t>(j)];
      if (a.hash == b.hash) {
        // One key for two files: extraction would give one file's bytes under the other's name.
        plat::RemoveFile(listPath);
        return 0;
      }
      if (a.hash > b.hash) {
        std::swap(a, b);
        list.Swap(i, j);
      }
    }
  }

  // Built beside its place and put there only when whole (or handed whole to the batch).
  int ok = 1;
  {
    TFile pack;
    ok = pack.CreateWhole(packName);
    uint8_t head[8];
    std::memcpy(head, "PACK", 4);
    PutLe32(head + 4, static_cast<uint32_t>(count));
    std::vector<uint8_t> dirBytes = DirectoryBytes(entries);
    ok = ok && pack.Write(head, 8) == 8 &&
         pack.Write(dirBytes.data(), static_cast<uint32_t>(dirBytes.size())) == dirBytes.size();
    const std::string base = root + "\\" + dir + "\\";
    for (int i = 0; ok && i < count; ++i) {
      const std::string& name = static_cast<FileRecord*>(list.Get(i))->name;
      ok = WritePackEntry(pack, entries.data(), (base + name).c_str(), i);
      if (!ok && !pack.WroteShort()) DebugLog("The File \"%s\" read error!", name.c_str());
    }
    dirBytes = DirectoryBytes(entries);
    ok = ok && pack.Seek(8, 0) == 8 &&
         pack.Write(dirBytes.data(), static_cast<uint32_t>(dirBytes.size())) == dirBytes.size();
    // A package that could not be made or written whole is named as the commit refuses it; one
    // whose source file failed (named above) is only let go.
    if (ok || !pack.IsOpen() || pack.WroteShort())
      ok = (into ? pack.CommitInto(*into) : pack.CommitFlushed()) && ok;
    else
      pack.Close();
  }
  plat::RemoveFile(listPath);
  return ok;
}

// ---- extraction ----

namespace {

// packageOnly: the list and every listed file must come from the current package; the
// data-file reader's fallback to plain files would copy a file of the game tree instead.
int CopyListed(const char* fromDir, const char* toDir, bool packageOnly) {
  if (!fromDir || !toDir) return 0;
  plat::MakeDir(ResolvePath(toDir));  // an existing one is fine
  SetDataDir(fromDir);
  auto inPackage = [](const char* name) {
    uint32_t offset = 0, size = 0;
    return gc_PackSet.Find(name, &offset, &size) != 0;
  };
  TIniFile list;
  if ((packageOnly && !inPackage("FileList.ini")) || !list.LoadFilled("FileList.ini")) {
    DebugLog("The File \"FileList.ini\" read error!");
    return 0;
  }
  int32_t number = 0;
  list.GetInt("Init", "Number", 0, &number);
  static uint8_t buf[kBlock];
  for (int32_t i = 0; i < number; ++i) {
    char name[1024];
    list.GetString("Init", std::to_string(i).c_str(), "", name, sizeof(name));
    const std::string n(name);
    if (n.empty()) return 0;
    if (n == "FileList.ini") continue;
    if (!IsBareName(n)) return 0;
    SetDataDir(fromDir);
    TDataFile src;
    // A file the list names and the directory lacks.
    if ((packageOnly && !inPackage(name)) || !src.Open(name)) {
      DebugLog("The File \"%s\" read error!", name);
      return 0;
    }
    SetDataDir(toDir);
    // Written whole or not at all; a copy that falls short (a full disk) is named as it fails.
    TFile dst;
    dst.CreateWhole(name);
    const int64_t size = src.GetSize();
    int64_t copied = 0;
    for (;;) {
      const uint32_t got = src.Read(buf, kBlock);
      if (got && dst.Write(buf, got) != got) break;
      copied += got;
      if (got < kBlock) break;
    }
    if (copied != size && !dst.WroteShort()) {  // a block that did not decode
      DebugLog("The File \"%s\" read error!", name);
      return 0;
    }
    if (!dst.Commit()) return 0;
  }
  return 1;
}

}  // namespace

int CopyListedFiles(const char* fromDir, const char* toDir) { return CopyListed(fromDir, toDir, false); }

std::vector<std::string> ListedFiles(const char* fromDir) {
  std::vector<std::string> names;
  if (!fromDir) return names;
  SetDataDir(fromDir);
  TIniFile list;
  if (!list.LoadFilled("FileList.ini")) return names;
  int32_t number = 0;
  list.GetInt("Init", "Number", 0, &number);
  for (int32_t i = 0; i < number; ++i) {
    char name[1024];
    list.GetString("Init", std::to_string(i).c_str(), "", name, sizeof(name));
    if (!name[0]) break;
    if (std::string(name) != "FileList.ini") names.emplace_back(name);
  }
  return names;
}

int ExtractPackFile(const char* packName, const char* fromDir, const char* toDir) {
  const int slot = gc_PackSet.GetSlot();
  gc_PackSet.SetSlot(2);
  // Without the package the list would be read from plain files instead: nothing to copy.
  int ok = gc_PackSet.OpenPackage(packName);
  if (ok) ok = CopyListed(fromDir, toDir, true);
  gc_PackSet.SetSlot(2);
  gc_PackSet.CloseSlot();
  gc_PackSet.SetSlot(slot);
  return ok;
}
