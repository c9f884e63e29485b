#include "encodings/wide_vector_steps.h"

#include <cstdlib>

#include "encodings/vector_steps.h"

namespace varnel {
namespace detail {

#if defined(VARNEL_X86_DISPATCHED_STEPS)

namespace {

bool Allowed() {
    static const bool allowed = std::getenv("VARNEL_NO_AVX512") == nullptr;
    return allowed;
}

}  // namespace

bool Avx512BwSteps() {
    // Asked when the encodings are built, which may be before the runtime has read the CPU.
    static const bool available =
        Allowed() && (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw"));
    return available;
}

bool Avx512Vbmi2Steps() {
    static const bool available = Avx512BwSteps() && __builtin_cpu_supports("avx512vbmi") &&
                                  __builtin_cpu_supports("avx512vbmi2");
    return available;
}

bool Ssse3Steps() {
    // Asked from static initialisers too, which may run before the runtime has read the CPU.
    static const bool available = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return available;
}

#else

bool Avx512BwSteps() {
    return false;
}

bool Avx512Vbmi2Steps() {
    return false;
}

bool Ssse3Steps() {
    return false;
}

#endif

}  // namespace detail
}  // namespace varnel
