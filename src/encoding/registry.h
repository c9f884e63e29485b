// The registry lists: every encoding, every external and every internal encoding, each in
// registration order.
#pragma once

#include <varnel/encoding/text_encoding_list.h>

namespace varnel {
namespace detail {

struct RegistryLists {
    TextEncodingList all;
    TextEncodingList external;
    TextEncodingList internal;
};

// Made on first use and never destroyed: the lists keep the heap-allocated variants reachable
// for the whole process, and a lookup from another static destructor still finds its answer.
RegistryLists& Registry();

}  // namespace detail
}  // namespace varnel
