#include <varnel/detect/escape_detectors.h>

#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>

#include <cstring>

#include "detect/ascii_runs.h"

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
    while (end - p >= length) {
        const void* escape = std::memchr(p, 0x1B, static_cast<std::size_t>(end - p - length + 1));
        if (escape == nullptr) break;
        p = static_cast<const unsigned char*>(escape);
        if (match(p)) ++count;
        ++p;
    }
    return count;
}

// Whether every 7-bit byte but the tilde leaves ASCII mode as it is, scoring nothing.
bool AsciiModeIsPlain(const HZStateMachine& machine) {
    static const bool plain = [&machine] {
        for (unsigned byte = 0; byte < 0x80; ++byte) {
            if (byte == '~') continue;
            const ByteStateMachine::Transition& t =
                machine.Lookup(0, static_cast<unsigned char>(byte));
            if (t.next != 0 || t.action == kHZIllegal || t.action == kHZGBModeByte ||
                t.action == kHZEnterGB || t.action == kHZLeaveGB)
                return false;
        }
        return true;
    }();
    return plain;
}

}  // namespace

void ISO2022JPDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 3, [](const unsigned char* p) {
        return (p[1] == '(' && p[2] == 'J') || (p[1] == '$' && (p[2] == '@' || p[2] == 'B'));
    });
    score -= detail::CountHighBytes(firstNew, end);
}

void ISO2022KRDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 4, [](const unsigned char* p) {
        return std::memcmp(p + 1, "$)C", 3) == 0;
    });
    score -= detail::CountHighBytes(firstNew, end);
}

void HZDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                              const unsigned char* end) {
    const HZStateMachine& machine = HZStateMachine::Instance();
    for (const unsigned char* p = firstNew; p < end; ++p) {
        // In ASCII mode only a tilde or a byte above 0x7F changes anything.
        if (state_ == 0 && AsciiModeIsPlain(machine)) {
            p = detail::SkipAsciiExcept(p, end, '~');
            if (p == end) break;
        }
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
