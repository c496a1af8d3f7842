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

// The texel loop of power-of-two textures, a register of pixels at a time (texels.cpp): blocks
// of n (1 to 16) pixels one after the other from out, each with the 16.16 texel coordinates of
// its first pixel and their steps per pixel.
struct TexBlock {
  int32_t U, V, dU, dV;
  int n;
};
struct TexTexture {
  const uint32_t* texels;  // baked
  uint32_t wmask, hmask;   // width - 1, height - 1
  int logWidth;
};
using TexBlocksFn = void (*)(uint16_t* out, const TexBlock* blocks, int count, const TexTexture& texture);
// The loop of the best instruction set for the mode, or null where the per-pixel loop serves.
TexBlocksFn ChooseTexBlocks(bool is565, bool linear, bool add, bool key);

// Fills one triangle; the pixels it covers.
uint64_t FillTriangle(const FillParams& params, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

}  // namespace plat::raster::detail
