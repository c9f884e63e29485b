/*
 * Gives the exception classes their out-of-line members. Each what() returns a string literal, so
 * the text outlives the exception object and needs no allocation.
 */
#include <varnel/foundation/exceptions.h>

namespace varnel {

ky_exception::~ky_exception() = default;

const char* ky_exception::what() const {
    return "ky_exception";
}
const char* ky_logic_error::what() const {
    return "ky_logic_error";
}
const char* ky_out_of_range::what() const {
    return "ky_out_of_range";
}
const char* VarnelException::what() const {
    return "unknown Varnel exception";
}

}  // namespace varnel
