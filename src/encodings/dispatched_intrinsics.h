// The intrinsics of the x86 steps chosen at run time, for the files that hold such steps.
#pragma once

#include "encodings/vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS)
// GCC 12's AVX-512 headers start some results from an uninitialised register that every lane
// then overwrites, which its flow analysis reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif
