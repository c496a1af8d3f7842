// The instruction sets the inner loops (pixel conversion, blitters, texture spans, audio
// synthesis) are built for, chosen at run time: the baseline of the architecture always, the
// wider ones where the processor has them.
#pragma once

#include <cstdint>

namespace plat::cpu {

// Base: the architecture's baseline (SSE2 on x86-64). Avx2: AVX2, FMA and BMI1/2 (x86-64-v3).
// Avx512: AVX-512 F, BW, DQ, VL and CD (x86-64-v4).
enum class Level : uint8_t { Base, Avx2, Avx512 };

// The best level this processor runs, no higher than the test cap.
Level Best();

// Tests: no level above max is chosen from now on (Level::Avx512 lifts the cap), so every
// variant of a loop can be checked against the others on one machine.
void LimitForTest(Level max);

}  // namespace plat::cpu

// Marks the functions defined between a region's start and GAME_LEVEL_REGION_END as built for a
// level; their callers choose them only when Best() reaches it. A loop written once in a
// textual include, included once per level inside such regions and namespaces, gives every
// variant from one source. Elsewhere than x86-64 only Base exists.
// clang-format off
#if defined(__x86_64__)
#define GAME_HAS_LEVELS 1
#if defined(__clang__)
#define GAME_LEVEL_REGION_AVX2 \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,fma,bmi,bmi2,popcnt\"))), apply_to = function)")
#define GAME_LEVEL_REGION_AVX512 \
  _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx512bw,avx512dq,avx512vl,avx512cd,avx2,fma,bmi,bmi2,popcnt\"))), apply_to = function)")
#define GAME_LEVEL_REGION_END _Pragma("clang attribute pop")
#else
#define GAME_LEVEL_REGION_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma,bmi,bmi2,popcnt\")")
#define GAME_LEVEL_REGION_AVX512 \
  _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512dq,avx512vl,avx512cd,avx2,fma,bmi,bmi2,popcnt\")")
#define GAME_LEVEL_REGION_END _Pragma("GCC pop_options")
#endif
#else
#define GAME_HAS_LEVELS 0
#endif
// clang-format on
