// The library's only per-thread state: the saved position of ky_wcstok.
#pragma once

#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// The calling thread's token cell, made (holding null) on first use and freed when the
// thread ends. Returns null only if the cell cannot be made.
ky_wchar** ThreadTokenCell();

// The calling thread's cell if it has one, without making it.
ky_wchar** ExistingThreadTokenCell();

// Number of token cells alive in the process (for diagnostics and tests).
int32_t LiveThreadTokenCells();

}  // namespace detail
}  // namespace varnel
