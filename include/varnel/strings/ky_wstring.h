// ky_wstring: a reference-counted, copy-on-write string of 16-bit units.
//
// The same design as ky_string, over ky_wchar: a counted sequence of units that may contain
// zero units, shared between copies until one of them changes; the null (default) string is
// the empty string. Units compare as unsigned 16-bit values. Capacities and the answers to
// caller errors are those of ky_string (see ky_string.h).
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/strings/detail/string_base.h>

#include <cstdint>

namespace varnel {

class ExternalEncoding;
class ky_string;

class ky_wstring final : public detail::StringBase<ky_wstring, ky_wchar> {
    using Base = detail::StringBase<ky_wstring, ky_wchar>;

  public:
    using Base::assign;
    using Base::Base;

    ky_wstring() = default;
    ky_wstring(const ky_wstring&) = default;
    ky_wstring(ky_wstring&&) = default;
    ky_wstring& operator=(const ky_wstring&) = default;
    ky_wstring& operator=(ky_wstring&&) = default;
    ky_wstring& operator=(const ky_wchar* s) { return assign(s); }
    ~ky_wstring() = default;

    // --- Building from 8-bit text through an encoding ---------------------------------
    // Decodes `encoding`'s bytes into Unicode 2.0 text (defined with the conversion engine, in
    // src/strings/cross_width.cpp). The pointer forms take the bytes before the first zero
    // byte (a null pointer is the empty text); the string forms take every byte. Bytes that
    // cannot be decoded go to the current default behavior. If the conversion throws, the
    // string keeps its old value.
    ky_wstring(const char* s, const ExternalEncoding& encoding);
    ky_wstring(const ky_string& s, const ExternalEncoding& encoding);
    ky_wstring& assign(const char* s, const ExternalEncoding& encoding);
    ky_wstring& assign(const ky_string& s, const ExternalEncoding& encoding);
};

// New strings; the operands are unchanged. A null text counts as the empty text.
ky_wstring operator+(const ky_wstring& a, const ky_wchar* b);
ky_wstring operator+(const ky_wstring& a, ky_wchar b);
ky_wstring operator+(const ky_wstring& a, const ky_wstring& b);

// The members are compiled once, in the library.
extern template class detail::StringBase<ky_wstring, ky_wchar>;

}  // namespace varnel
