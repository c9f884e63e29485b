#include "encodings/variant_coders.h"

namespace varnel {
namespace detail {

ExternalDecoder* CreateVariantDecoder(const ExternalEncoding&, VarnelAllocator&) {
    return nullptr;
}

ExternalEncoder* CreateVariantEncoder(const ExternalEncoding&, VarnelAllocator&) {
    return nullptr;
}

}  // namespace detail
}  // namespace varnel
