// Small helpers the flying objects' sources share.
#pragma once

#include <cstdint>

#include "characters/fly/flyset.h"
#include "characters/player/player.h"
#include "world/map/map.h"

namespace fly {

// The player's character record, 0 without a player.
inline int PlayerIndex() { return gc_Player.Npc() ? gc_Player.m_sIndex : 0; }

// The centre pixel of a tile.
inline void TileCentre(int x, int y, int32_t& px, int32_t& py) {
  Map::TileToPixel(x, y);
  px = x + 32;
  py = y + 16;
}

// A tile that blocks walking and sight (outside the map too).
inline bool Barrier(int x, int y) { return (Map.GetBlock(x, y) & kTileBlocked) != 0; }

}  // namespace fly
