/*
 * Answers version queries with fixed constants, so the calls depend on no state and no startup
 * order.
 */
#include <varnel/foundation/version.h>

namespace varnel {

uint32_t Varnel::VersionNumber() {
    return 0x02010003u;
}

const char* Varnel::VersionString() {
    return "Version 2.1d3, 11/18/98";
}

bool Varnel::VersionIsCompatible(uint32_t version) {
    return version == 6;
}

}  // namespace varnel
