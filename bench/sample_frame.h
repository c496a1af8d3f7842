// One frame of the sample game started in process (tests/game/sample_play.h), for the frame
// benchmarks: the state the game is in run as the engine's loop runs it, 31 ms after the last
// on the held clock. The town's bandits fight the hero: his life is made whole first, so that
// he never falls and the game stays where the benchmark put it.
#pragma once

#include <cstdint>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/gamestate.h"
#include "platform/system.h"

namespace sample_frame {

// The held clock, from its start.
inline uint32_t g_tick = 1000;

inline void Frame() {
  if (TNpc* hero = gc_Player.Npc()) hero->m_nLife = hero->m_nLifeMax;
  plat::SetTestTick(g_tick += 31);
  RunStateFrame();
}

}  // namespace sample_frame
