// Builds the base encodings at library attach.
#pragma once

namespace varnel {
namespace detail {

// Calls every base encoding's accessor in the fixed attach order (see attach_encodings.cpp).
void AttachBaseEncodings();

}  // namespace detail
}  // namespace varnel
