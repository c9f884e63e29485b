// The generated entity names of the SGML entity transform (src/transforms/generated/).
#pragma once

#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {
namespace detail {

struct SGMLEntity {
    const char* name;  // ASCII, compared with case
    uint8_t length;
    ky_wchar code;
};

constexpr int32_t kSGMLEntityCount = 100;
extern const SGMLEntity kSGMLEntities[kSGMLEntityCount];

}  // namespace detail
}  // namespace varnel
