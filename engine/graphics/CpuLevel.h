// How wide the vector forms of the pixel loops may go on this processor, asked once for all of them. Each loop
// maps the level onto the forms it has; every form gives the same pixels.
#pragma once

enum class CpuLevel { Plain, Sse2, Avx2, Avx512 };

inline CpuLevel ProcessorLevel() {
#if defined(__x86_64__) || defined(__i386__)
  static const CpuLevel level = [] {
    __builtin_cpu_init();
    // The masked run copies also want VL and BMI2; every processor with AVX-512 BW has them.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("bmi2"))
      return CpuLevel::Avx512;
    if (__builtin_cpu_supports("avx2")) return CpuLevel::Avx2;
    if (__builtin_cpu_supports("sse2")) return CpuLevel::Sse2;
    return CpuLevel::Plain;
  }();
  return level;
#else
  return CpuLevel::Plain;
#endif
}
