// ky_string: a reference-counted, copy-on-write string of 8-bit units.
//
// It holds a counted sequence of bytes that may contain zero bytes. Copies share storage
// until one of them changes; the null (default) string is the empty string. Sizes and
// positions are 32-bit. The capacity a change chooses is part of the contract (see
// detail/string_base.h), so callers can rely on when storage is reallocated.
//
// Caller errors get defined answers instead of undefined behaviour:
// - operator[] (both forms) throws ky_out_of_range for any position >= length(), exactly
//   like at(), not only on the null string;
// - copy() throws ky_out_of_range for pos > length() on a non-null string (the null string
//   copies nothing, whatever pos is);
// - a null pointer given as a zero-terminated text counts as the empty text.
// A throwing operation leaves the string unchanged. A result longer than 4294967295 units
// throws std::length_error; memory exhaustion throws std::bad_alloc.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/strings/detail/string_base.h>

#include <cstdint>

namespace varnel {

class ExternalEncoding;
class ky_wstring;

class ky_string final : public detail::StringBase<ky_string, char> {
    using Base = detail::StringBase<ky_string, char>;

  public:
    using Base::assign;
    using Base::Base;

    ky_string() = default;
    ky_string(const ky_string&) = default;
    ky_string(ky_string&&) = default;
    ky_string& operator=(const ky_string&) = default;
    ky_string& operator=(ky_string&&) = default;
    ky_string& operator=(const char* s) { return assign(s); }
    ~ky_string() = default;

    // --- Building from 16-bit Unicode text through an encoding ---------------------------------
    // Encodes Unicode 2.0 text into `encoding`'s bytes (defined with the conversion engine, in
    // src/strings/cross_width.cpp). The pointer forms take the units before the first zero unit
    // (a null pointer is the empty text); the string forms take every unit, zero units
    // included. Characters the encoding cannot hold go to the current default behavior; the
    // final shift sequence of a stateful encoding is included. If the conversion throws, the
    // string keeps its old value; an encoding that cannot encode throws InvalidOutputEncoding.
    ky_string(const ky_wchar* s, const ExternalEncoding& encoding);
    ky_string(const ky_wstring& s, const ExternalEncoding& encoding);
    ky_string& assign(const ky_wchar* s, const ExternalEncoding& encoding);
    ky_string& assign(const ky_wstring& s, const ExternalEncoding& encoding);
};

// New strings; the operands are unchanged. A null text counts as the empty text.
ky_string operator+(const ky_string& a, const char* b);
ky_string operator+(const ky_string& a, char b);
ky_string operator+(const ky_string& a, const ky_string& b);

// The members are compiled once, in the library.
extern template class detail::StringBase<ky_string, char>;

}  // namespace varnel
