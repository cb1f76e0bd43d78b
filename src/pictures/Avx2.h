#pragma once
// The vector paths of the picture code: compiled in where the compiler can target AVX2 in single
// functions, taken only where the processor has it and the vector paths are allowed.

#include "pictures/VectorPaths.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QDR_AVX2 1
#include <immintrin.h>

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && VectorPathsAllowed();
}
#endif
