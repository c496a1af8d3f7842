/*
 * Gives loaders one reader over either a plain file or a package entry stored in blocks of 64 KB
 * before compression. Opening an entry checks its block table against the package size and turns
 * it into block lengths. Reads and seeks then keep two things in step: the position in the
 * unpacked data and the package offset of the block that holds it. Partial blocks go through a
 * one-block window, so small reads in a row decode a block once.
 */
#include "engine/data/datafile.h"

#include <algorithm>
#include <cstring>

#include "engine/data/lzo.h"
#include "engine/data/pack.h"
#include "platform/bytes.h"

namespace {

using plat::Le32;

// Compressed bytes of the block being decoded; shared by every reader (one thread reads).
uint8_t g_scratch[kPackBlockSize];

}  // namespace

TDataFile::TDataFile() = default;

TDataFile::~TDataFile() { Close(); }

int TDataFile::Open(const char* name) {
  Close();
  if (!name) return 0;
  uint32_t offset = 0, size = 0;
  std::shared_ptr<TFile> pack;
  if (!gc_PackSet.Find(name, &offset, &size, &pack)) {
    auto f = std::make_unique<TFile>();
    if (!f->Open(name, 0)) return 0;
    m_pFile = std::move(f);
    return 1;
  }
  return OpenEntry(std::move(pack), offset, size);
}

int TDataFile::OpenEntry(std::shared_ptr<TFile> pack, uint32_t offset, uint32_t size) {
  Close();
  if (!pack || !pack->IsOpen() || size > INT32_MAX) return 0;
  const uint64_t packSize = static_cast<uint64_t>(pack->GetSize());
  // Rounded up: 150000 bytes take (150000 + 65535) / 65536 = 3 blocks, hence a table of 12 bytes.
  // The sums are 64-bit so that a large offset cannot wrap round and pass the check.
  const uint64_t blocks = (uint64_t{size} + kPackBlockSize - 1) / kPackBlockSize;
  const uint64_t tableEnd = uint64_t{offset} + blocks * 4;
  if (tableEnd > packSize) return 0;
  if (!m_Window.Alloc(kPackBlockSize) || !m_Table.Alloc(static_cast<uint32_t>(blocks * 4))) {
    Close();
    return 0;
  }
  uint32_t tableBytes = static_cast<uint32_t>(blocks * 4);
  if (pack->ReadAt(offset, m_Table.Data(), tableBytes) != tableBytes) {
    Close();
    return 0;
  }
  m_pTable = reinterpret_cast<uint32_t*>(m_Table.Data());
  uint64_t end = tableEnd;
  for (uint64_t i = 0; i < blocks; ++i) {
    const uint8_t* w = m_Table.Data() + i * 4;
    // Bytes 1 and 3 are filler.
    uint32_t word = Le32(w) ? static_cast<uint32_t>(w[0]) | static_cast<uint32_t>(w[2]) << 8 : 0;
    // The table is rewritten in place as lengths: bytes 0 and 2 holding 34 and 12 hex make 1234
    // hex, 4660 bytes. A 0 marks a raw block, counted at its full 65536.
    m_pTable[i] = word;
    end += word ? word : kPackBlockSize;
  }
  if (end > packSize) {
    Close();
    return 0;
  }
  m_pPack = std::move(pack);
  m_dwBlocks = static_cast<uint32_t>(blocks);
  m_dwStart = static_cast<uint32_t>(tableEnd);
  m_dwSize = size;
  m_nPos = 0;
  m_dwBlockOffset = m_dwStart;
  m_nWindowBlock = -1;
  return 1;
}

// Reads at m_dwBlockOffset, so the caller must already have brought that to the start of block i;
// passing another index does not move it.
int TDataFile::LoadBlock(uint8_t* dest, uint32_t i) {
  if (i >= m_dwBlocks || !m_pPack) return 0;
  const uint32_t len = m_pTable[i];
  if (len == 0) return m_pPack->ReadAt(m_dwBlockOffset, dest, kPackBlockSize) == kPackBlockSize ? 1 : 0;
  const uint32_t expected = std::min<uint32_t>(kPackBlockSize, m_dwSize - i * kPackBlockSize);
  std::memset(g_scratch, 0, sizeof(g_scratch));
  if (m_pPack->ReadAt(m_dwBlockOffset, g_scratch, len) != len) return 0;
  return LzoDecompress(g_scratch, len, dest, kPackBlockSize, expected);
}

int TDataFile::LoadWindow(uint32_t i) {
  if (m_nWindowBlock == i) return 1;
  // Forgotten first, because a failed decode may leave the window partly overwritten, and the old
  // number would then pass it off as a whole block.
  m_nWindowBlock = -1;
  if (!LoadBlock(m_Window.Data(), i)) return 0;
  m_nWindowBlock = i;
  return 1;
}

uint32_t TDataFile::Read(void* buffer, uint32_t n) {
  if (!buffer) return 0;
  std::memset(buffer, 0, n);
  if (m_pFile) return m_pFile->Read(buffer, n);
  if (!m_pPack) return 0;
  const uint32_t pos = static_cast<uint32_t>(m_nPos);
  if (pos >= m_dwSize) return 0;
  const uint32_t count = std::min(n, m_dwSize - pos);
  const int32_t savedPos = m_nPos;
  const uint32_t savedOffset = m_dwBlockOffset;
  auto* dst = static_cast<uint8_t*>(buffer);
  uint32_t left = count;
  // From position 65000, a read of 70000 bytes splits into 536 from the window, one whole block of
  // 65536, and 3928 from the window again.
  uint32_t b = pos / kPackBlockSize;
  uint32_t o = pos % kPackBlockSize;
  auto fail = [&]() {
    std::memset(buffer, 0, count);
    m_nPos = savedPos;
    m_dwBlockOffset = savedOffset;
    return 0u;
  };
  // The partial first block, through the window.
  if (o != 0) {
    if (!LoadWindow(b)) return fail();
    uint32_t k = std::min(left, kPackBlockSize - o);
    std::memcpy(dst, m_Window.Data() + o, k);
    dst += k;
    left -= k;
    m_nPos += static_cast<int32_t>(k);
    // The package offset moves on only when the block is used up; otherwise the next read still
    // starts in this block.
    if (o + k == kPackBlockSize) {
      m_dwBlockOffset += BlockLength(b);
      ++b;
    }
  }
  // Whole blocks decode straight into the caller's buffer.
  while (left >= kPackBlockSize) {
    if (!LoadBlock(dst, b)) return fail();
    m_dwBlockOffset += BlockLength(b);
    ++b;
    dst += kPackBlockSize;
    left -= kPackBlockSize;
    m_nPos += static_cast<int32_t>(kPackBlockSize);
  }
  if (left > 0) {
    if (!LoadWindow(b)) return fail();
    std::memcpy(dst, m_Window.Data(), left);
    m_nPos += static_cast<int32_t>(left);
    if (m_nPos % kPackBlockSize == 0) m_dwBlockOffset += BlockLength(b);
  }
  return count;
}

int32_t TDataFile::Seek(int32_t offset, int origin) {
  if (m_pFile) return m_pFile->Seek(offset, origin);
  if (!m_pPack) return -1;
  // With size 0 the clamp below would also get an upper bound of -1, under its lower bound of 0.
  if (m_dwSize == 0) return m_nPos;  // no block to load
  int64_t np;
  switch (origin) {
    case 0: np = offset; break;
    case 1: np = int64_t{m_nPos} + offset; break;
    case 2: np = int64_t{m_dwSize} + offset - 1; break;
    default: return m_nPos;
  }
  np = std::clamp<int64_t>(np, 0, int64_t{m_dwSize} - 1);
  m_nPos = static_cast<int32_t>(np);
  const uint32_t b = static_cast<uint32_t>(np) / kPackBlockSize;
  m_dwBlockOffset = m_dwStart;
  // Stored lengths differ, so the offset is summed from the start: after a block of 30000 and a
  // raw one of 65536, block 2 begins 95536 bytes in.
  for (uint32_t i = 0; i < b; ++i) m_dwBlockOffset += BlockLength(i);
  LoadWindow(b);  // a block that does not decode fails the next read instead
  return m_nPos;
}

int32_t TDataFile::Tell() const {
  if (m_pFile) return m_pFile->Tell();
  return m_pPack ? m_nPos : -1;
}

int32_t TDataFile::GetSize() const {
  if (m_pFile) return m_pFile->GetSize();
  return m_pPack ? static_cast<int32_t>(m_dwSize) : -1;
}

void TDataFile::Close() {
  m_pFile.reset();
  m_pPack.reset();
  m_Table.Free();
  m_pTable = nullptr;
  m_Window.Free();
  m_nWindowBlock = -1;
  m_dwBlocks = 0;
  m_dwStart = m_dwSize = m_dwBlockOffset = 0;
  m_nPos = 0;
}
