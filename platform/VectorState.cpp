#include "platform/VectorState.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

// Built for AVX alone, so the rest of the program stays plain x86-64; only called where AVX exists.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

bool HasAvx()
{
    // Checks the processor's AVX flag and that the system saves the AVX state.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace

void ClearUpperVectorState()
{
    static const bool hasAvx = HasAvx();
    if (hasAvx)
        ZeroUpper();
}

#else

void ClearUpperVectorState() {}

#endif
