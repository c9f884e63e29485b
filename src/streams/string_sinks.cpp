#include <varnel/streams/string_sinks.h>

#include <cstdint>

namespace varnel {
namespace {

// Appends in pieces a string length can count; the string itself reports a result that
// grows too long.
template <class Text, class TextUnit, class Unit>
void AppendRange(Text& text, const Unit* begin, const Unit* end) {
    if (begin == nullptr) return;
    while (end > begin) {
        const auto left = static_cast<uint64_t>(end - begin);
        const uint32_t piece = left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
        text.append(reinterpret_cast<const TextUnit*>(begin), piece);
        begin += piece;
    }
}

}  // namespace

void StringCharSink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    AppendRange<ky_string, char>(text_, begin, end);
}

void StringChar16Sink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    AppendRange<ky_wstring, ky_wchar>(text_, begin, end);
}

}  // namespace varnel
