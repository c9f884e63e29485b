// Whether the 512-bit steps of the coders run: on CPUs with AVX-512 BW (and VBMI and VBMI2
// for the steps that permute and compress bytes), unless the environment variable VARNEL_NO_AVX512
// is set, which keeps the coders to their AVX2 and SSE steps (the tests run both ways). Asked once
// per process.
#pragma once

namespace varnel {
namespace detail {

bool Avx512BwSteps();
bool Avx512Vbmi2Steps();

// Whether the processor runs the SSSE3 steps, which VARNEL_NO_AVX512 leaves alone. Asked once
// per process.
bool Ssse3Steps();

}  // namespace detail
}  // namespace varnel
