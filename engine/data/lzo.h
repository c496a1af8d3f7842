// LZO1X as the game uses it: LZO1X-1 compression and checked decompression.
#pragma once

#include <cstddef>
#include <cstdint>

// The most bytes LZO1X-1 can make of n input bytes.
constexpr size_t LzoWorstCase(size_t n) { return n + n / 16 + 64 + 3; }

// Compresses n bytes into out (room for LzoWorstCase(n) bytes). The compressed length, or 0 on
// failure.
size_t LzoCompress(const uint8_t* in, size_t n, uint8_t* out);

// Decodes one LZO1X stream of n bytes into out, never writing past capacity. 1 only when the
// stream is well formed, uses all of its input and makes exactly expected bytes.
int LzoDecompress(const uint8_t* in, size_t n, uint8_t* out, size_t capacity, size_t expected);
