/*
 * Assembles a package in memory, with optional deliberate damage. BuildPack fixes the entry order,
 * reserves a zeroed directory, then appends each entry from EntryBytes and fills its directory
 * record with the offset where it landed. Hashes are taken from lowercased keys both when sorting
 * and when recording. Most damage is applied while an entry or record is written, and truncation
 * comes last.
 */
#include "tools/writers/pack_writer.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstring>

#include "engine/data/paths.h"
#include "tools/writers/ini_writer.h"

namespace writers {
namespace {

constexpr size_t kBlock = 65536;

// Overwrites four existing bytes, low byte first; the string must already reach at + 4.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

void Append32(std::string& s, uint32_t v) {
  s.append(4, '\0');
  Put32(s, s.size() - 4, v);
}

std::string Lower(std::string_view k) {
  std::string r(k);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// One entry: its block table and blocks.
std::string EntryBytes(const PackFile& f, const PackOptions& o) {
  // A static initialiser runs once, so lzo_init happens on the first call, ahead of the
  // compression below.
  static const bool ready = lzo_init() == LZO_E_OK;
  (void)ready;
  // Rounds up: 65,537 bytes need two blocks, and an empty file has none, hence neither table nor
  // data.
  const size_t blocks = (f.bytes.size() + kBlock - 1) / kBlock;
  std::string table(blocks * 4, '\0');
  std::string data;
  std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
  // LZO1X can expand data that doesn't compress; this is its worst case for a full block, 69,699
  // bytes.
  std::vector<unsigned char> out(kBlock + kBlock / 16 + 64 + 3);
  bool longDone = false;
  for (size_t b = 0; b < blocks; ++b) {
    const size_t n = std::min(kBlock, f.bytes.size() - b * kBlock);
    const auto* in = reinterpret_cast<const unsigned char*>(f.bytes.data() + b * kBlock);
    BlockMode mode = b < f.blockModes.size() ? f.blockModes[b] : f.mode;
    lzo_uint len = kBlock;
    if (mode == BlockMode::Compressed) {
      // A stream cut short: compress fewer bytes than the block holds.
      size_t take = o.damage == PackDamage::ShortStream && n > 1 ? n / 2 : n;
      lzo1x_1_compress(in, take, out.data(), &len, work.data());
    }
    // Output of 65,536 bytes or more falls through to raw storage, so a stored length fits in the
    // 16 bits the table word has for it.
    if (mode == BlockMode::Compressed && len < kBlock) {
      std::string block(reinterpret_cast<const char*>(out.data()), len);
      if (o.damage == PackDamage::CorruptData)
        for (size_t i = 1; i < block.size(); i += 3) block[i] = static_cast<char>(block[i] ^ 0x5A);
      uint32_t stored = static_cast<uint32_t>(len);
      // The flag is local to this call, so the first compressed block of each entry is affected,
      // not just one in the package.
      if (o.damage == PackDamage::LongBlockLength && !longDone) {
        stored = 65535;
        longDone = true;
      }
      // The length is split over bytes 0 and 2: 0x1234 is stored as 34, filler, 12, filler.
      table[b * 4] = static_cast<char>(stored & 0xFF);
      table[b * 4 + 1] = static_cast<char>(o.filler);
      table[b * 4 + 2] = static_cast<char>(stored >> 8);
      table[b * 4 + 3] = static_cast<char>(o.filler);
      data += block;
    } else {
      // The table word stays zero, which marks the block as raw since a compressed stream is never
      // empty.
      std::string raw(reinterpret_cast<const char*>(in), n);
      raw.resize(kBlock, '\0');
      data += raw;
    }
  }
  return table + data;
}

}  // namespace

uint32_t PackKeyHash(std::string_view key) { return NameHash(Lower(key)); }

std::string BuildPack(const std::vector<PackFile>& files, const PackOptions& o) {
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!o.unsorted)
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return PackKeyHash(files[a].key) < PackKeyHash(files[b].key); });
  // The record count must be final before the directory is reserved, because entry offsets are
  // taken from the size of pack after it.
  const size_t records = order.size() + (o.duplicate && !order.empty() ? 1 : 0);
  std::string pack = o.magic.substr(0, 4);
  pack.resize(4, '\0');
  Append32(pack, static_cast<uint32_t>(records));
  const size_t dirAt = pack.size();
  pack.append(records * 12, '\0');
  size_t slot = 0;
  auto record = [&](size_t i, uint32_t offset) {
    uint32_t size = static_cast<uint32_t>(files[i].bytes.size());
    if (o.damage == PackDamage::BigEntrySize) size += kBlock;
    Put32(pack, dirAt + slot * 12, size);
    Put32(pack, dirAt + slot * 12 + 4, offset);
    Put32(pack, dirAt + slot * 12 + 8, PackKeyHash(files[i].key));
    ++slot;
  };
  uint32_t firstOffset = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const uint32_t offset = static_cast<uint32_t>(pack.size());
    if (k == 0) firstOffset = offset;
    pack += EntryBytes(files[order[k]], o);
    record(order[k], offset);
    // Repeating the record right after the first keeps a sorted directory in order, with both
    // records pointing at the same data.
    if (k == 0 && o.duplicate) record(order[0], firstOffset);
  }
  // The header and directory still describe the uncut package.
  if (pack.size() > o.truncateTo) pack.resize(o.truncateTo);
  return pack;
}

std::string FileListIni(const std::vector<std::string>& names) {
  IniText ini;
  auto& s = ini.Section("Init").Key("Number", static_cast<long>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) s.Key(std::to_string(i), names[i]);
  return ini.Text();
}

}  // namespace writers
