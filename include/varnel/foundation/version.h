// Version queries of the library.
#pragma once

#include <cstdint>

namespace varnel {

class Varnel final {
  public:
    Varnel() = delete;

    // 0x02010003: major 2, minor 1, development release 3.
    static uint32_t VersionNumber();
    static const char* VersionString();
    // Only interface version 6 is compatible; this is deliberately not VersionNumber().
    static bool VersionIsCompatible(uint32_t version);
};

}  // namespace varnel
