#include <varnel/detect/escape_detectors.h>

#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>

#include <cstring>

namespace varnel {
namespace {

// Sequences that start at a position from `length` - 1 bytes before the first new byte on and
// fit before `end`: each is seen once, also when an arrival splits it.
template <typename Match>
int32_t CountSequences(const unsigned char* bufferStart, const unsigned char* firstNew,
                       const unsigned char* end, std::ptrdiff_t length, Match match) {
    const unsigned char* p =
        firstNew - bufferStart >= length - 1 ? firstNew - (length - 1) : bufferStart;
    int32_t count = 0;
    for (; end - p >= length; ++p)
        if (*p == 0x1B && match(p)) ++count;
    return count;
}

int32_t CountHighBytes(const unsigned char* p, const unsigned char* end) {
    int32_t count = 0;
    for (; p < end; ++p)
        count += *p >> 7;
    return count;
}

}  // namespace

void ISO2022JPDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 3, [](const unsigned char* p) {
        return (p[1] == '(' && p[2] == 'J') || (p[1] == '$' && (p[2] == '@' || p[2] == 'B'));
    });
    score -= CountHighBytes(firstNew, end);
}

void ISO2022KRDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 4, [](const unsigned char* p) {
        return std::memcmp(p + 1, "$)C", 3) == 0;
    });
    score -= CountHighBytes(firstNew, end);
}

void HZDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                              const unsigned char* end) {
    const HZStateMachine& machine = HZStateMachine::Instance();
    for (const unsigned char* p = firstNew; p < end; ++p) {
        const ByteStateMachine::Transition& t = machine.Lookup(state_, *p);
        if (t.action == kHZIllegal || t.action == kHZGBModeByte) --score;
        if (t.action == kHZEnterGB || t.action == kHZLeaveGB) ++score;
        state_ = t.next;
    }
}

ExternalEncodingDetector* ISO2022JPEncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022JPDetector(*this);
}

ExternalEncodingDetector* ISO2022KREncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022KRDetector(*this);
}

ExternalEncodingDetector* HZGB2312Encoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) HZDetector(*this);
}

}  // namespace varnel
