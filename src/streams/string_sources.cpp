#include <varnel/streams/string_sources.h>

#include <cstdint>
#include <stdexcept>

#include "streams/zero_terminated.h"

namespace varnel {
namespace {

template <class Unit>
uint32_t UnitCount(const Unit* begin, const Unit* end) {
    if (begin == nullptr || end <= begin) return 0;
    const auto count = static_cast<uint64_t>(end - begin);
    if (count > UINT32_MAX) throw std::length_error("string source text too long");
    return static_cast<uint32_t>(count);
}

// Publishes the whole text. The text shares the caller's storage until one of the two strings
// changes; a change, or a c_str that needs room for the terminator, gives the string that
// asks storage of its own, so the published units never move and the caller's stay put.
template <class Text, class Unit>
void PublishText(const Text& text, const Unit*& position, const Unit*& limit) {
    position = reinterpret_cast<const Unit*>(text.data());
    limit = position + text.size();
}

}  // namespace

StringCharSource::StringCharSource(const ky_string& s) : text_(s) {
    Publish();
}

StringCharSource::StringCharSource(const unsigned char* begin, const unsigned char* end)
    : text_(reinterpret_cast<const char*>(begin), UnitCount(begin, detail::RangeEnd(begin, end))) {
    Publish();
}

StringCharSource::StringCharSource(const char* begin, const char* end)
    : StringCharSource(reinterpret_cast<const unsigned char*>(begin),
                       reinterpret_cast<const unsigned char*>(end)) {}

StringCharSource::StringCharSource(const StringCharSource& other)
    : VarnelActor(),
      CharSource(),
      text_(reinterpret_cast<const char*>(other.position), UnitCount(other.position, other.limit)) {
    Publish();
}

StringCharSource& StringCharSource::operator=(const StringCharSource& other) {
    // The unread units may be our own: assign copies them before releasing anything.
    text_.assign(reinterpret_cast<const char*>(other.position),
                 UnitCount(other.position, other.limit));
    Publish();
    return *this;
}

void StringCharSource::Publish() {
    PublishText(text_, position, limit);
}

StringChar16Source::StringChar16Source(const ky_wstring& s) : text_(s) {
    Publish();
}

StringChar16Source::StringChar16Source(const ky_wchar* begin, const ky_wchar* end)
    : text_(begin, UnitCount(begin, detail::RangeEnd(begin, end))) {
    Publish();
}

StringChar16Source::StringChar16Source(const StringChar16Source& other)
    : VarnelActor(), Char16Source(), text_(other.position, UnitCount(other.position, other.limit)) {
    Publish();
}

StringChar16Source& StringChar16Source::operator=(const StringChar16Source& other) {
    text_.assign(other.position, UnitCount(other.position, other.limit));
    Publish();
    return *this;
}

void StringChar16Source::Publish() {
    PublishText(text_, position, limit);
}

}  // namespace varnel
