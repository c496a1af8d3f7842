// Character tests, loading of the conversion tables, and the conversions between Big5 and GB2312.
#include <cstring>

#include "platform/system.h"
#include "tessaly/tables.h"
#include "tessaly/tessaly.h"

namespace {

using tessaly::Resource;

// A loaded table: its resource and the locked pointer to its bytes (null while not loaded).
struct LoadedTable {
  const Resource* resource = nullptr;
  const uint8_t* bytes = nullptr;
};

LoadedTable g_big5ToGb;  // resource 104
LoadedTable g_big5Code;  // resource 103

// When the resource is missing both fields end up null, so a failed load also drops what the table
// held before.
bool Load(LoadedTable& table, uint16_t id) {
  const Resource* r = tessaly::FindResource(tessaly::kResourceRcData, id);
  table.resource = r;
  table.bytes = r ? r->data : nullptr;
  return table.bytes != nullptr;
}

void Release(LoadedTable& table) {
  // The data is part of the library image: releasing only forgets it.
  table.resource = nullptr;
  table.bytes = nullptr;
}

// Plain char may be signed: without the cast a byte such as 0xA4 would be negative and compare as
// less than 0xA1.
uint8_t At(const char* p, int i) { return static_cast<uint8_t>(p[i]); }

}  // namespace

// p[1] is read only when p[0] is above 0xA0, so an empty string is not read past its terminator.
int fnIsGBCode(const char* p) { return p && At(p, 0) > 0xA0 && At(p, 1) > 0xA0 ? 1 : 0; }

int fnIsBig5Code(const char* p) {
  if (!p || At(p, 0) < 0xA1 || At(p, 0) > 0xF9) return 0;
  return tessaly::Big5Cell(At(p, 1)) >= 0 ? 1 : 0;
}

int fnIsNumber(const char* p) { return p && p[0] >= '0' && p[0] <= '9' ? 1 : 0; }

int fnIsLetter(const char* p) { return p && ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z')) ? 1 : 0; }

int fnIsASCII(const char* p) { return p && At(p, 0) >= 32 && At(p, 0) <= 128 ? 1 : 0; }

int fnInitLanguage() {
  if (!Load(g_big5ToGb, tessaly::kBig5ToGbResource)) {
    plat::MessageBox("fail to load GB Resource", "Error", plat::kMbOk);
    return 0;
  }
  if (!Load(g_big5Code, tessaly::kBig5CodeResource)) {
    plat::MessageBox("fail to load BIG5 Resource", "Error", plat::kMbOk);
    // The first table did load; it is dropped so that fnBig5ToGb does not convert while fnGbToBig5
    // cannot.
    Release(g_big5ToGb);
    Release(g_big5Code);
    return 0;
  }
  return 1;
}

int fnExitLanguage() {
  Release(g_big5ToGb);
  Release(g_big5Code);
  return 1;
}

int fnBig5ToGb(char* text) {
  // Without the table a conversion would read through a null pointer: keep the text instead.
  if (!text || !g_big5ToGb.bytes) return 1;
  size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0xA1) {
      ++i;
      continue;
    }
    // text[i + 1] is at worst the terminator.
    uint8_t trail = static_cast<uint8_t>(text[i + 1]);
    // Only the lead is stepped over, so the next byte is examined on its own; when that byte is
    // the terminator, the loop ends.
    if (trail < 0x40) {
      ++i;
      continue;
    }
    int cell = tessaly::Big5Cell(trail);
    if (lead <= 0xFA && cell >= 0) {
      // The table holds a row of kBig5Cells two-byte codes for each lead from 0xA1 on. Lead 0xA3
      // with cell 5 gives byte offset (2 * kBig5Cells + 5) * 2.
      size_t at = (static_cast<size_t>(lead - 0xA1) * tessaly::kBig5Cells + static_cast<size_t>(cell)) * 2;
      text[i] = static_cast<char>(g_big5ToGb.bytes[at]);
      text[i + 1] = static_cast<char>(g_big5ToGb.bytes[at + 1]);
    }
    // Reached also by a pair that was not converted, such as one with trail 0x80, so its second
    // byte is not taken for a lead.
    i += 2;
  }
  return 1;
}

int fnGbToBig5(char* text) {
  if (!text || !g_big5Code.bytes) return 1;
  size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    uint8_t trail = static_cast<uint8_t>(text[i + 1]);
    if (lead < 0xA1 || trail < 0xA1) {
      ++i;
      continue;
    }
    if (lead <= 0xFE && trail <= 0xFE) {
      size_t code = static_cast<size_t>(lead - 0xA1) * tessaly::kGbSide + static_cast<size_t>(trail - 0xA1);
      // Positions count from 1, and 0 means no Big5 counterpart, which leaves the pair unchanged;
      // position 3 reads bytes 4 and 5 of the code table.
      if (uint16_t position = tessaly::GbToBig5Index[code]) {
        size_t at = static_cast<size_t>(position - 1) * 2;
        text[i] = static_cast<char>(g_big5Code.bytes[at]);
        text[i + 1] = static_cast<char>(g_big5Code.bytes[at + 1]);
      }
    }
    i += 2;
  }
  return 1;
}

const unsigned char* fnTestLoadedTable(int id, unsigned* size) {
  const LoadedTable* t = id == tessaly::kBig5ToGbResource ? &g_big5ToGb
                         : id == tessaly::kBig5CodeResource ? &g_big5Code
                                                            : nullptr;
  const unsigned char* bytes = t ? t->bytes : nullptr;
  // Non-null bytes imply a non-null resource, as Load and Release set the two together.
  if (size) *size = bytes ? static_cast<unsigned>(t->resource->size) : 0;
  return bytes;
}
