// The screen depth buffer as every depth-tested sprite draw reads it: its 16-bit values and its
// column and row tables; the value at screen pixel (x, y) is values[rows[y] * 800 + columns[x]].
// The map's depth buffer points these at its own buffers; while they are null, depth-tested
// draws draw nothing.
#pragma once

#include <cstdint>

struct TDepthView {
  const uint16_t* values = nullptr;
  const uint16_t* columns = nullptr;
  const uint16_t* rows = nullptr;
};

extern TDepthView g_DepthView;
