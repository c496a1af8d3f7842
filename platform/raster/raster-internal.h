// Between the renderer's geometry (transform, clip, project) and its pixel filler.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace plat::raster::detail {

// A vertex on the screen: position, 1 / w and the texture coordinates divided by w (with
// perspective off: 1 and the coordinates themselves).
struct ScreenVertex {
  float x, y;
  float invW, uw, vw;
};

// A texture made ready for one colour: each texel times the colour plus the specular, in the
// target's format spread over 32 bits ((p | p << 16) & pair mask); bit 31 marks a texel of the
// colour key (its channels are 0).
struct BakedTexture {
  std::vector<uint32_t> texels;  // width x height
  int width = 0, height = 0;
};
constexpr uint32_t kKeyedTexel = 1u << 31;

struct FillParams;
// Bakes params.texture for params' colour, specular and key.
void BakeTexture(const FillParams& params, BakedTexture& out);

struct FillParams {
  Surface* target;
  const Surface* texture;  // null: untextured
  const BakedTexture* baked;  // the texture baked for these parameters
  Rect scissor;            // right and bottom exclusive, inside the target
  uint32_t color, specular;
  bool specularEnable, colorKey, linear;
  enum class Blend { Replace, Add } blend;
  bool sourceZero;         // the source factor is Zero: the source counts as black
};

// Fills one triangle; the pixels it covers.
uint64_t FillTriangle(const FillParams& params, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

}  // namespace plat::raster::detail
