// Writer of the run-length frames of sprites, images and shadows: a header of five little-endian
// 32-bit words {0, width, height, x offset, y offset}, then each row as runs that cover the width.
// - byte runs: c < 128 then c index bytes (opaque), or 128 + c (c transparent pixels);
// - shadow runs: c < 128 (c shadow pixels), or 128 + c (c transparent pixels), no data;
// - alpha runs: a 16-bit word; 0x8000 | n transparent, 0x4000 | n then n pairs {alpha, index}
//   (edge pixels), n then n index bytes (opaque).
// The single runs are exposed so that tests can build damaged frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

std::string FrameHeader(int32_t width, int32_t height, int32_t dx = 0, int32_t dy = 0);

// Byte runs from width x height pixels, rows top first: an index 0..255, or -1 for transparent.
std::string ByteRunFrame(int width, int height, const std::vector<int>& pixels, int dx = 0, int dy = 0);

// Shadow runs from width x height flags (non-zero: shadow).
std::string ShadowRunFrame(int width, int height, const std::vector<uint8_t>& shadow, int dx = 0, int dy = 0);

struct AlphaPixel {
  enum Kind : uint8_t { Transparent, Opaque, Edge } kind = Transparent;
  uint8_t alpha = 0;  // edge pixels: 0..32
  uint8_t index = 0;
};
// Alpha runs from width x height pixels.
std::string AlphaRunFrame(int width, int height, const std::vector<AlphaPixel>& pixels, int dx = 0, int dy = 0);

// Single runs (no length limits applied).
std::string ByteRunOpaque(const std::vector<uint8_t>& indices);
std::string ByteRunSkip(int n);  // also the transparent run of shadow frames
std::string ShadowRun(int n);
std::string AlphaRunOpaque(const std::vector<uint8_t>& indices);
std::string AlphaRunEdge(const std::vector<std::pair<uint8_t, uint8_t>>& alphaIndex);
std::string AlphaRunSkip(int n);

}  // namespace writers
