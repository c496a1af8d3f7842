// Four floats as one value (GCC and Clang vector extension; plain code where a target has no
// SIMD unit), used where the decoder runs the same arithmetic on four lanes at once.
#pragma once

#include <cstring>

using Mp3Vec = float __attribute__((vector_size(16)));

inline Mp3Vec Mp3Load(const float* p) {
  Mp3Vec v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

inline void Mp3Store(float* p, Mp3Vec v) { std::memcpy(p, &v, sizeof(v)); }

inline Mp3Vec Mp3Splat(float f) { return Mp3Vec{f, f, f, f}; }

// Four values taken with a stride.
inline Mp3Vec Mp3Gather(const float* p, int stride) {
  return Mp3Vec{p[0], p[stride], p[2 * stride], p[3 * stride]};
}
