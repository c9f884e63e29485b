#include "encoding/registry.h"

namespace varnel {
namespace detail {

RegistryLists& Registry() {
    static RegistryLists* lists = new RegistryLists();
    return *lists;
}

}  // namespace detail
}  // namespace varnel
