/*
 * Finds and reads named entries in package files. TPack loads one file's directory into memory and
 * searches it by name hash; the file is shared, so closing the slot does not cut off its readers.
 * TPackSet sends Find, Read, Seek and Tell to the current slot. In slot 0 a miss swaps in the
 * other named packages, with m_nHeld tracking which one is open. Package names and the disk must
 * be set before Init, which opens them.
 */
#include "engine/data/pack.h"

#include <cstdio>
#include <cstring>

#include "engine/shell/debuglog.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "platform/ascii.h"
#include "platform/bytes.h"

TPackSet gc_PackSet;

namespace {

using plat::Le32;

SetDirSource g_setDirSource = nullptr;

// Keeps the caller's data directory while package files are opened under \Data.
class DataDirKeeper {
 public:
  DataDirKeeper() : m_saved(GetDataDir()) {}
  ~DataDirKeeper() { Restore(); }
  void Restore() const { SetDataDir(m_saved); }

 private:
  std::string m_saved;
};

}  // namespace

// ---- TPack ----

int TPack::Open(const char* name, int raw) {
  Close();
  auto file = std::make_shared<TFile>();
  if (!file->Open(name, raw)) return 0;
  uint8_t head[8];
  if (file->Read(head, 8) != 8) return 0;
  if (std::memcmp(head, "PACK", 4) != 0 && std::memcmp(head, "SAVE", 4) != 0) return 0;
  const uint32_t count = Le32(head + 4);
  const uint64_t dirBytes = uint64_t{count} * kPackEntryBytes;
  // The product is taken in 64 bits because 32 would wrap: a count of 357913942 times 12 would
  // come out as 8 and pass. The check also makes the casts to 32 bits below exact.
  if (dirBytes > static_cast<uint64_t>(file->GetSize()) - 8) return 0;  // the directory must be in the file
  if (!m_Dir.Alloc(static_cast<uint32_t>(dirBytes))) return 0;
  if (file->Read(m_Dir.Data(), static_cast<uint32_t>(dirBytes)) != dirBytes) {
    m_Dir.Free();
    return 0;
  }
  m_pFile = std::move(file);
  m_dwCount = count;
  m_pEntries = m_Dir.Data();
  return 1;
}

void TPack::Close() {
  m_pFile.reset();  // readers of its entries keep the file open until they close
  m_Dir.Free();
  m_dwCount = 0;
  m_pEntries = nullptr;
}

int TPack::GetEntry(uint32_t i, TPackEntry* entry) const {
  if (!m_pEntries || i >= m_dwCount || !entry) return 0;
  const uint8_t* e = m_pEntries + size_t{i} * kPackEntryBytes;
  entry->size = Le32(e);
  entry->offset = Le32(e + 4);
  entry->hash = Le32(e + 8);
  return 1;
}

int TPack::Find(const char* name, uint32_t* offset, uint32_t* size) const {
  if (!m_pEntries || m_dwCount == 0 || !name) return 0;
  // Hashes alone are compared, so this needs a directory sorted by ascending hash with no hash
  // twice.
  const uint32_t h = NameHash(PackRelativeName(name));
  // Signed, because a hash below the first entry's takes hi to -1, which ends the loop.
  int64_t lo = 0, hi = int64_t{m_dwCount} - 1;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    TPackEntry e;
    GetEntry(static_cast<uint32_t>(mid), &e);
    if (e.hash == h) {
      if (offset) *offset = e.offset;
      if (size) *size = e.size;
      return 1;
    }
    if (h < e.hash) hi = mid - 1;
    else lo = mid + 1;
  }
  return 0;
}

uint32_t TPack::Read(void* buffer, uint32_t n) { return m_pFile ? m_pFile->Read(buffer, n) : 0; }

int32_t TPack::Seek(int32_t offset, int origin) { return m_pFile ? m_pFile->Seek(offset, origin) : -1; }

int32_t TPack::Tell() const { return m_pFile ? m_pFile->Tell() : -1; }

// ---- TPackSet ----

TPackSet::TPackSet() = default;

TPackSet::~TPackSet() {
  for (auto& s : m_Slots) s.Close();
}

void TPackSet::Reset() {
  for (auto& s : m_Slots) s.Close();
  m_nCurrent = -1;
  m_dwDisk = 0;
  m_nExtra = 0;
  for (auto& n : m_Names) n.clear();
  m_DiskCab.clear();
  m_nHeld = -1;
}

int TPackSet::Init() {
  SetDataDir("\\Data");
  m_nHeld = -1;
  if (m_Slots[0].Open(m_Names[0].c_str())) m_nHeld = 0;
  else DebugLog("Can't Open Maindata file %s", m_Names[0].c_str());
  if (!m_Slots[1].Open(m_DiskCab.c_str())) DebugLog("Can't Open Disk cab file %s", m_DiskCab.c_str());
  // Slot 0 becomes current even if its package did not open; m_nHeld is then still -1, so the next
  // Find tries package 0 again.
  m_nCurrent = 0;
  return 1;
}

int TPackSet::OpenPackage(const char* name) {
  if (m_nCurrent < 0) return 0;
  // The new package may be none of m_Names, so Find must not take it for one of them and skip that
  // name.
  if (m_nCurrent == 0) m_nHeld = -1;
  // The name is resolved against the root and the data directory, as TFile::Open does.
  if (!m_Slots[m_nCurrent].Open(name, 0)) {
    DebugLog("Can't Open Package file %s", name ? name : "");
    return 0;
  }
  return 1;
}

int TPackSet::OpenDiskCab() {
  SetDataDir("\\Data");
  m_Slots[1].Close();
  if (!m_Slots[1].Open(m_DiskCab.c_str(), 0)) {
    DebugLog("Can't Open Disk Cab file %s", m_DiskCab.c_str());
    return 0;
  }
  return 1;
}

int TPackSet::OpenDiskCabAt(const char* root) {
  m_Slots[1].Close();
  std::string path = std::string(root ? root : "") + "\\" + m_DiskCab;
  if (!m_Slots[1].Open(path.c_str(), 1)) {
    DebugLog("Can't Open Disk Cab file %s", m_DiskCab.c_str());
    return 0;
  }
  return 1;
}

void TPackSet::CloseSlot() {
  if (m_nCurrent < 0) return;
  m_Slots[m_nCurrent].Close();
  if (m_nCurrent == 0) m_nHeld = -1;
  m_nCurrent = 0;
}

void TPackSet::SetSlot(int i) {
  if (i >= 0 && i < kSlots) m_nCurrent = i;
}

int TPackSet::OpenIntoSlot0(int nameIndex) {
  // Cleared first and set again after a successful open, so a failure leaves -1. The keeper
  // restores the caller's data directory on both returns.
  m_nHeld = -1;
  DataDirKeeper keep;
  SetDataDir("\\Data");
  if (!m_Slots[0].Open(m_Names[nameIndex].c_str(), 0)) return 0;
  m_nHeld = nameIndex;
  return 1;
}

int TPackSet::Find(const char* name, uint32_t* offset, uint32_t* size, std::shared_ptr<TFile>* pack) {
  if (m_nCurrent < 0 || !name) return 0;
  auto hit = [&](const TPack& p) {
    if (!p.Find(name, offset, size)) return false;
    if (pack) *pack = p.File();
    return true;
  };
  if (hit(m_Slots[m_nCurrent])) return 1;
  if (m_nCurrent != 0) return 0;  // the cab and the save slot hold one package each
  // Saved because OpenIntoSlot0 changes m_nHeld; the package just searched is not opened again.
  // With three extras and 2 held, the order is 2, 0, 1, 3.
  const int missed = m_nHeld;
  if (missed != 0 && OpenIntoSlot0(0) && hit(m_Slots[0])) return 1;
  for (int i = 1; i <= m_nExtra; ++i) {
    if (i == missed) continue;
    if (!OpenIntoSlot0(i)) {
      DebugLog("Can't Open Package file %s", m_Names[i].c_str());
      break;
    }
    if (hit(m_Slots[0])) return 1;
  }
  // A full miss puts the main package back for the next lookup.
  if (m_nHeld != 0) OpenIntoSlot0(0);
  return 0;
}

uint32_t TPackSet::Read(void* buffer, uint32_t n) { return m_nCurrent < 0 ? 0 : m_Slots[m_nCurrent].Read(buffer, n); }

int32_t TPackSet::Seek(int32_t offset, int origin) {
  return m_nCurrent < 0 ? -1 : m_Slots[m_nCurrent].Seek(offset, origin);
}

int32_t TPackSet::Tell() const { return m_nCurrent < 0 ? -1 : m_Slots[m_nCurrent].Tell(); }

void TPackSet::SetPackageName(int i, const char* name) {
  if (i >= 0 && i < kNames && name) {
    m_Names[i] = name;
    if (i == m_nHeld) m_nHeld = -1;  // slot 0 no longer holds what the name says
  }
}

void TPackSet::SetPackageCount(int num) {
  // The main package counts in num: 4 gives extras 1 to 3. A num below 2 or above 15 keeps the old
  // count.
  if (num - 1 >= 1 && num - 1 <= kNames - 1) m_nExtra = static_cast<int16_t>(num - 1);
}

void TPackSet::SetDisk(uint32_t n) {
  m_dwDisk = n;
  char buf[32];
  std::snprintf(buf, sizeof(buf), "Disk%02u", n);
  m_DiskCab = buf;
}

SetDirSource SetDiskListDirSource(SetDirSource source) {
  SetDirSource previous = g_setDirSource;
  g_setDirSource = source;
  return previous;
}

int SelectDataDisk(const char* fileName) {
  if (!fileName) return 0;
  // The caller's data directory is not put back: it ends as this one, or as \Data once OpenDiskCab
  // has run.
  SetDataDir(g_setDirSource ? g_setDirSource() : std::string());
  TIniFile list;
  if (!list.Load("DiskList.ini", 1)) return 0;
  const std::string key = plat::LowerAscii(fileName);
  int32_t index = 0;
  list.GetInt("Init", key.c_str(), 0, &index);
  // The list counts disks from 0 and the cab names from 1: a value of 2 selects Disk03, and a file
  // without a key selects Disk01.
  const uint32_t disk = static_cast<uint32_t>(index) + 1;
  // A cab that did not open is tried again, even for the same disk.
  if (disk == gc_PackSet.GetDisk() && gc_PackSet.Slot(1).IsOpen()) return 1;
  gc_PackSet.SetDisk(disk);
  if (gc_PackSet.OpenDiskCab()) return 1;
  char number[16];
  std::snprintf(number, sizeof(number), "%u", disk);
  // Reached when the cab is not under \Data: the disk number goes into Game.ini before the cab is
  // tried on C:.
  WriteProfileString("Disk", "Current", number, (GetRootPath() + "\\Game.ini").c_str());
  return gc_PackSet.OpenDiskCabAt("C:");
}
