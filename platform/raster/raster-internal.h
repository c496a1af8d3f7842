// Between the renderer's geometry (transform, clip, project) and its pixel filler.
#pragma once

#include <cstdint>

#include "platform/raster.h"

namespace plat::raster::detail {

// A vertex on the screen: position, 1 / w and the texture coordinates divided by w (with
// perspective off: 1 and the coordinates themselves).
struct ScreenVertex {
  float x, y;
  float invW, uw, vw;
};

struct FillParams {
  Surface* target;
  const Surface* texture;  // null: untextured
  Rect scissor;            // right and bottom exclusive, inside the target
  uint32_t color, specular;
  bool specularEnable, colorKey, linear;
  enum class Blend { Replace, Add } blend;
  bool sourceZero;         // the source factor is Zero: the source counts as black
};

// Fills one triangle; the pixels written.
uint64_t FillTriangle(const FillParams& params, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

}  // namespace plat::raster::detail
