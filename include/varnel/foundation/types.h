// Fixed-width unit types shared by every subsystem.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnel {

// One 16-bit unit of UCS-2 text. Every 16-bit interface of the library uses this type.
using ky_wchar = unsigned short;

static_assert(sizeof(ky_wchar) == 2, "ky_wchar must be exactly 16 bits");

}  // namespace varnel
