// Strings built from text of the other width through an external encoding: a string sink
// behind a converter sink, the text put through, the converter sink finished (which writes
// what a stateful encoding still owes, and raises what the behavior refuses about the end of
// the text), and the result shared once it has been destroyed. The string classes declare these
// members; they are compiled here because they need the converters, which build on strings.
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/string_sinks.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

namespace varnel {
namespace {

// `end` null: up to the first zero unit.
ky_string Encode(const ky_wchar* begin, const ky_wchar* end, const ExternalEncoding& encoding) {
    StringCharSink bytes;
    {
        InternalEncodingConverterSink converter(InternalEncoding::Unicode(), encoding, bytes);
        if (begin != nullptr && begin != end) converter.Put(begin, end);
        // Finished here, not by the destructor, so that a behavior refusing what the end of
        // the text leaves over can throw to the caller.
        converter.Finish();
        converter.Flush();
    }
    return bytes.str();
}

ky_wstring Decode(const char* begin, const char* end, const ExternalEncoding& encoding) {
    StringChar16Sink units;
    {
        ExternalEncodingConverterSink converter(encoding, InternalEncoding::Unicode(), units);
        if (begin != nullptr && begin != end) converter.Put(begin, end);
        converter.Finish();
        converter.Flush();
    }
    return units.str();
}

}  // namespace

ky_string::ky_string(const ky_wchar* s, const ExternalEncoding& encoding) {
    assign(s, encoding);
}

ky_string::ky_string(const ky_wstring& s, const ExternalEncoding& encoding) {
    assign(s, encoding);
}

ky_string& ky_string::assign(const ky_wchar* s, const ExternalEncoding& encoding) {
    *this = Encode(s, nullptr, encoding);
    return *this;
}

ky_string& ky_string::assign(const ky_wstring& s, const ExternalEncoding& encoding) {
    *this = Encode(s.data(), s.data() + s.size(), encoding);
    return *this;
}

ky_wstring::ky_wstring(const char* s, const ExternalEncoding& encoding) {
    assign(s, encoding);
}

ky_wstring::ky_wstring(const ky_string& s, const ExternalEncoding& encoding) {
    assign(s, encoding);
}

ky_wstring& ky_wstring::assign(const char* s, const ExternalEncoding& encoding) {
    *this = Decode(s, nullptr, encoding);
    return *this;
}

ky_wstring& ky_wstring::assign(const ky_string& s, const ExternalEncoding& encoding) {
    *this = Decode(s.data(), s.data() + s.size(), encoding);
    return *this;
}

}  // namespace varnel
