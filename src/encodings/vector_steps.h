// Which vector steps this build compiles. Each coder with a vector step also has a portable
// loop that gives the same results; building with VARNEL_PORTABLE defined (the CMake option of
// the same name) leaves out every vector step, so the portable loops can be tested on a machine
// that has the vector instructions too.
#pragma once

#if !defined(VARNEL_PORTABLE) && defined(__SSE2__)
// SSE2 steps, compiled for every target that has SSE2 as its baseline.
#define VARNEL_SSE2_STEPS 1
#endif

#if !defined(VARNEL_PORTABLE) && (defined(__GNUC__) || defined(__clang__)) && \
    (defined(__x86_64__) || defined(__i386__))
// SSSE3 and AVX2 steps, compiled with per-function target attributes and chosen at run time.
#define VARNEL_X86_DISPATCHED_STEPS 1
#endif
