// Every game state's entry action in g_GameLayers filled with one that reports its state, as the
// game's would run.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/shell/layers.h"
#include "tests/engine/game_layers.h"

namespace state_entries {

inline void (*g_report)(int32_t state) = nullptr;

template <int32_t N>
void Enter() {
  if (g_report) g_report(N);
}

template <int32_t... N>
void FillAll(std::integer_sequence<int32_t, N...>) {
  ((g_GameLayers.states[N].enter = Enter<N>), ...);
}

}  // namespace state_entries

// report is called with the state each time an entry action runs; null puts the neutral entries
// back (tests/engine/game_layers.h).
inline void FillStateEntries(void (*report)(int32_t state)) {
  state_entries::g_report = report;
  if (report) {
    state_entries::FillAll(std::make_integer_sequence<int32_t, GS_COUNT>{});
  } else {
    for (int s = 0; s < GS_COUNT; ++s) g_GameLayers.states[s].enter = NeutralGameLayers().states[s].enter;
  }
}
