/*
 * Wraps a host file with a cached size and position, and looks after zeroed heap blocks. Reads and
 * plain writes go straight to the opened file, while a file that replaces another is written
 * beside it and put in place by one of three commit calls that share one path. Opening or creating
 * closes whatever was open before. Moving through the file updates the cached position, from which
 * Tell answers without asking the host.
 */
#include "engine/data/file.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"

TFile::TFile() = default;

TFile::~TFile() { Close(); }

int TFile::Open(const char* name, int raw) {
  Close();
  if (!name) return 0;
  if (!m_hFile.OpenRead(raw ? std::string(name) : ResolvePath(name))) return 0;
  const int64_t size = m_hFile.Size();
  // Tell and GetSize return int32_t, so a file over INT32_MAX bytes is refused rather than given a
  // wrapped size.
  if (size < 0 || size > INT32_MAX) {
    m_hFile.Close();
    return 0;
  }
  m_dwSize = static_cast<uint32_t>(size);
  m_dwPos = 0;
  return 1;
}

int TFile::Create(const char* name) {
  Close();
  if (!name || !m_hFile.Create(ResolvePath(name))) return 0;
  m_dwSize = 0;
  m_dwPos = 0;
  return 1;
}

namespace {

// A file's name for the log: below the root when it is there, else as the data directory has it.
std::string LoggedName(const std::string& name) {
  // With a root of /game, the full path /game/save/a.ini is logged as /save/a.ini.
  const std::string full = ResolvePath(name);
  const std::string root = GetRootPath();
  if (!root.empty() && full.compare(0, root.size(), root) == 0) return full.substr(root.size());
  return DataRelativeName(name);
}

}  // namespace

int TFile::CreateWhole(const char* name) {
  Close();
  if (!name) return 0;
  // Kept also when the creation fails: the Commit that follows names the file.
  m_Whole = name;
  return m_hFile.CreateBeside(ResolvePath(name)) ? 1 : 0;
}

int TFile::Commit() { return Finish(Put::Now, nullptr); }

int TFile::CommitFlushed() { return Finish(Put::Flushed, nullptr); }

int TFile::CommitInto(plat::FileBatch& batch) { return Finish(Put::Batch, &batch); }

// Ends the three kinds of commit alike: the file is closed and the counters cleared whether or not
// it worked. Without a CreateWhole before it the name is empty, and the result is 0 with no log
// line.
int TFile::Finish(Put put, plat::FileBatch* batch) {
  const std::string name = std::move(m_Whole);
  m_Whole.clear();
  const bool ok = !name.empty() && (put == Put::Now       ? m_hFile.Commit()
                                    : put == Put::Flushed ? m_hFile.CommitFlushed()
                                                          : batch->Add(m_hFile));
  m_hFile.Close();
  m_dwSize = 0;
  m_dwPos = 0;
  if (ok) return 1;
  if (!name.empty()) DebugLog("Error Save file %s", LoggedName(name).c_str());
  return 0;
}

uint32_t TFile::Read(void* buffer, uint32_t n) {
  const auto done = static_cast<uint32_t>(m_hFile.Read(buffer, n));
  m_dwPos += done;
  return done;
}

uint32_t TFile::Write(const void* buffer, uint32_t n) {
  const auto done = static_cast<uint32_t>(m_hFile.Write(buffer, n));
  m_dwPos += done;
  // After a seek back, the size grows only once the old end is passed: at 20 of 100 bytes, writing
  // 10 leaves it at 100, while writing 90 makes it 110.
  if (m_dwPos > m_dwSize) m_dwSize = m_dwPos;
  return done;
}

uint32_t TFile::ReadAt(uint32_t offset, void* buffer, uint32_t n) {
  return static_cast<uint32_t>(m_hFile.ReadAt(offset, buffer, n));
}

int32_t TFile::Seek(int32_t offset, int origin) {
  const auto from = origin == 1 ? plat::File::From::Current : origin == 2 ? plat::File::From::End : plat::File::From::Begin;
  const int64_t r = m_hFile.Seek(offset, from);
  if (r < 0 || r > INT32_MAX) return -1;
  m_dwPos = static_cast<uint32_t>(r);
  return static_cast<int32_t>(r);
}

int32_t TFile::Tell() const { return m_hFile.IsOpen() ? static_cast<int32_t>(m_dwPos) : -1; }

int32_t TFile::GetSize() const { return m_hFile.IsOpen() ? static_cast<int32_t>(m_dwSize) : -1; }

int TFile::Close() {
  // Dropping the name abandons a CreateWhole, so a Commit afterwards returns 0.
  m_Whole.clear();
  if (!m_hFile.IsOpen()) return 0;
  m_hFile.Close();
  m_dwSize = 0;
  m_dwPos = 0;
  return 1;
}

TMemBlock::~TMemBlock() { Free(); }

int TMemBlock::Alloc(uint32_t size) {
  Free();
  // A block of 0 bytes is still a block: callers test the pointer.
  m_lpData = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!m_lpData) return 0;
  m_dwSize = size;
  return 1;
}

void TMemBlock::Free() {
  std::free(m_lpData);
  m_lpData = nullptr;
  m_dwSize = 0;
}

void TMemBlock::Zero() {
  if (m_lpData) std::memset(m_lpData, 0, m_dwSize);
}

void TMemBlock::Fill(uint8_t byte) {
  if (m_lpData) std::memset(m_lpData, byte, m_dwSize);
}
