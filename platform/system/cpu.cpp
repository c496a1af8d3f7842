/*
 * Decides which instruction-set level code may use: the processor is probed once, on the first
 * call of Best, and each call then returns the lower of that result and an atomic cap that
 * LimitForTest sets. The comparison needs Level's values to rise from Base to Avx512.
 */
#include "platform/cpu.h"

#include <atomic>

namespace plat::cpu {
namespace {

Level Detect() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  const bool v3 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi") &&
                  __builtin_cpu_supports("bmi2");
  // Builds on v3, so a processor reporting these features but lacking FMA still gets Base.
  const bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                  __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                  __builtin_cpu_supports("avx512cd");
  return v4 ? Level::Avx512 : v3 ? Level::Avx2 : Level::Base;
#else
  return Level::Base;
#endif
}

std::atomic<uint8_t> g_cap{static_cast<uint8_t>(Level::Avx512)};

}  // namespace

Level Best() {
  static const Level detected = Detect();
  const auto cap = static_cast<Level>(g_cap.load(std::memory_order_relaxed));
  return detected < cap ? detected : cap;
}

void LimitForTest(Level max) { g_cap.store(static_cast<uint8_t>(max), std::memory_order_relaxed); }

}  // namespace plat::cpu
