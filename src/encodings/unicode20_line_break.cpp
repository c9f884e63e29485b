// Interim: the two range tables of line-break levels come with the classification functions,
// which have no generated tables yet. Until then every code answers the tables' default level
// (1), so no break is ever offered between two characters.
#include "encodings/unicode20_line_break.h"

namespace varnel {
namespace detail {
namespace {

constexpr unsigned char kDefaultLevel = 1;

}  // namespace

unsigned char Unicode20LineBreakBeforeLevel(uint32_t) {
    return kDefaultLevel;
}

unsigned char Unicode20LineBreakAfterLevel(uint32_t) {
    return kDefaultLevel;
}

}  // namespace detail
}  // namespace varnel
