#include "engine/shell/layers.h"

#include <cstddef>
#include <cstdio>

#include "engine/shell/debuglog.h"

TGameLayers g_GameLayers{};

namespace {

using AnyEntry = void (*)();

#define GAME_LAYER_COUNT(...) +1
#define GAME_LAYER_PART(type, part, entries) entries(GAME_LAYER_COUNT)
constexpr int kPartEntries = 0 GAME_LAYER_PARTS(GAME_LAYER_PART);
constexpr int kStateEntries = 0 GAME_STATE_ENTRIES(GAME_LAYER_COUNT);
#undef GAME_LAYER_PART
#undef GAME_LAYER_COUNT

// The lists hold every member of the table: a member declared beside them would go unchecked.
static_assert(offsetof(TGameLayers, refusedFills) == (kPartEntries + kStateEntries * GS_COUNT) * sizeof(AnyEntry));

// Calls visit(entry's address, whether it is set, part, name, state, optionalIn) for every entry
// of the table in the order of its declaration; state is -1 outside states[], optionalIn the state
// in which the entry may stay empty (-1: none).
template <class Visit>
void ForEachEntry(const TGameLayers& l, Visit visit) {
#define GAME_LAYER_ENTRY(ret, name, params) \
  visit(static_cast<const void*>(&p.name), p.name != nullptr, part, #name, -1, -1);
#define GAME_LAYER_PART(type, member, entries) \
  {                                            \
    const type& p = l.member;                  \
    const char* part = #member;                \
    entries(GAME_LAYER_ENTRY)                  \
  }
  GAME_LAYER_PARTS(GAME_LAYER_PART)
#undef GAME_LAYER_PART
#undef GAME_LAYER_ENTRY
#define GAME_LAYER_ENTRY(ret, name, params, optional) \
  visit(static_cast<const void*>(&l.states[s].name), l.states[s].name != nullptr, "states", #name, s, optional);
  for (int s = 0; s < GS_COUNT; ++s) {
    GAME_STATE_ENTRIES(GAME_LAYER_ENTRY)
  }
#undef GAME_LAYER_ENTRY
}

// "startup.mapInit", "states[1].frame".
void EntryName(char* out, size_t size, const char* part, const char* name, int state) {
  if (state < 0)
    std::snprintf(out, size, "%s.%s", part, name);
  else
    std::snprintf(out, size, "%s[%d].%s", part, state, name);
}

}  // namespace

void RefuseGameLayerFill(TGameLayers& layers, const void* entry) {
  ++layers.refusedFills;
  ForEachEntry(layers, [&](const void* at, bool, const char* part, const char* name, int state, int) {
    if (at != entry) return;
    char full[48];
    EntryName(full, sizeof full, part, name, state);
    DebugLog("Game layer %s filled twice !", full);
  });
}

int CheckGameLayers() {
  bool ok = g_GameLayers.refusedFills == 0;
  ForEachEntry(g_GameLayers, [&](const void*, bool set, const char* part, const char* name, int state, int optionalIn) {
    if (set || (state >= 0 && state == optionalIn)) return;
    char full[48];
    EntryName(full, sizeof full, part, name, state);
    DebugLog("Game layer %s missing !", full);
    ok = false;
  });
  return ok ? 1 : 0;
}
