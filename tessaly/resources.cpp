// The library's own resource list: the conversion tables as the host's RCDATA resources.
#include <cstdlib>
#include <string>

#include "platform/system.h"
#include "tessaly/tables.h"
#include "tessaly/tessaly.h"

namespace tessaly {
namespace {

const Resource kResources[] = {
    {kResourceRcData, kBig5CodeResource, kLanguageChineseSimplified, Big5CodeTable, sizeof(Big5CodeTable)},
    {kResourceRcData, kBig5ToGbResource, kLanguageChineseSimplified, Big5ToGbTable, sizeof(Big5ToGbTable)},
};
constexpr int kResourceCount = sizeof(kResources) / sizeof(kResources[0]);

// Runs parallel to kResources: entry i hides resource i.
bool g_hidden[kResourceCount] = {};

bool HiddenByEnvironment(uint16_t id) {
  std::string list = plat::GetEnv("GAME_TESSALY_HIDE");
  const char* p = list.c_str();
  while (*p) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // No number starts here, as at a comma, so one character is skipped. In "103,104" strtol stops
    // at the comma, fails on it once, then reads 104.
    if (end == p) {
      ++p;
      continue;
    }
    if (v == id) return true;
    p = end;
  }
  return false;
}

}  // namespace

const Resource* FindResource(uint16_t type, uint16_t id) {
  for (int i = 0; i < kResourceCount; ++i) {
    const Resource& r = kResources[i];
    if (r.type != type || r.id != id) continue;
    // Checked at each lookup, so hiding takes effect at the next load; a table already loaded
    // keeps its bytes.
    if (g_hidden[i] || HiddenByEnvironment(id)) return nullptr;
    return &r;
  }
  return nullptr;
}

}  // namespace tessaly

void fnTestHideResource(int id, int hidden) {
  for (int i = 0; i < tessaly::kResourceCount; ++i) {
    // Matched by id alone, without the type; an id not in the list changes nothing.
    if (tessaly::kResources[i].id == id) tessaly::g_hidden[i] = hidden != 0;
  }
}
