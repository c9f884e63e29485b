#include <varnel/detect/unicode_detectors.h>

#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/encodings/utf7_encoding.h>
#include <varnel/encodings/utf8_encoding.h>

#include <limits>

#include "detect/ascii_runs.h"
#include "encodings/utf7_tables.h"

namespace varnel {
namespace {

// Continuation bytes a byte announces; 9 for a stray continuation.
constexpr uint32_t ExpectedAfter(unsigned char byte) {
    if (byte < 0x80) return 0;
    if (byte < 0xC0) return 9;
    if (byte < 0xE0) return 1;
    if (byte < 0xF0) return 2;
    if (byte < 0xF8) return 3;
    if (byte < 0xFC) return 4;
    return 5;
}

struct ExpectedTable {
    unsigned char counts[256];
    constexpr ExpectedTable() : counts() {
        for (unsigned b = 0; b < 256; ++b)
            counts[b] = static_cast<unsigned char>(ExpectedAfter(static_cast<unsigned char>(b)));
    }
};
constexpr ExpectedTable kExpectedAfter;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many of the n bytes from `p` (n at most 9) are not continuation bytes.
int32_t CountNonContinuations(const unsigned char* p, const unsigned char* end, uint32_t n) {
    if (end - p < 16) {
        int32_t count = 0;
        for (uint32_t i = 0; i < n; ++i)
            count += !IsContinuation(p[i]);
        return count;
    }
    // A continuation byte has its high bit set and the next one clear; the sum of the marks
    // is taken by one multiplication.
    const auto marks = [](uint64_t word, uint64_t keep) {
        const uint64_t continuation = word & ~(word << 1) & detail::kHighBits & keep;
        return static_cast<int32_t>(((continuation >> 7) * detail::kLowBits) >> 56);
    };
    const uint64_t keepLow = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
    const uint64_t keepHigh = n > 8 ? (1ull << (8 * (n - 8))) - 1 : 0;
    return static_cast<int32_t>(n) - marks(detail::LoadWord(p), keepLow) -
           marks(detail::LoadWord(p + 8), keepHigh);
}

}  // namespace

// Walks from one sequence start to the next: the bytes a start announces are taken whatever
// they are, so only the starts are read one by one.
void UTF8Detector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                const unsigned char* end) {
    const unsigned char* p = firstNew;
    int32_t penalty = 0;
    uint32_t expected = expected_;
    while (p < end) {
        if (expected > 0) {
            const uint32_t n = end - p < static_cast<std::ptrdiff_t>(expected)
                                   ? static_cast<uint32_t>(end - p)
                                   : expected;
            penalty += CountNonContinuations(p, end, n);
            expected -= n;
            p += n;
            continue;
        }
        if (*p < 0x80) {
            p = detail::SkipAscii(p, end);
            continue;
        }
        penalty += IsContinuation(*p);
        expected = kExpectedAfter.counts[*p];
        ++p;
    }
    score -= penalty;
    expected_ = expected;
}

void UTF8Detector::EndOfInput(const unsigned char*, const unsigned char*) {
    if (expected_ > 0) --score;
    expected_ = 0;
}

ByteOrderMarkDetector::ByteOrderMarkDetector(const ExternalEncoding& forEncoding)
    : ExternalEncodingDetector(forEncoding, std::numeric_limits<int32_t>::min()) {}

void ByteOrderMarkDetector::ExamineBytes(const unsigned char* bufferStart, const unsigned char*,
                                         const unsigned char* end) {
    if (done_ || end - bufferStart < 2) return;
    done_ = true;
    if ((bufferStart[0] == 0xFF && bufferStart[1] == 0xFE) ||
        (bufferStart[0] == 0xFE && bufferStart[1] == 0xFF))
        score = 1;
}

void UTF7Detector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                const unsigned char* end) {
    const auto fail = [this] {
        --score;
        inBase64_ = justShifted_ = unitProduced_ = false;
        bits_ = bitCount_ = 0;
    };
    for (const unsigned char* p = firstNew; p < end;) {
        const unsigned char byte = *p;
        if (inBase64_) {
            const int value = detail::UTF7Base64Value(byte);
            if (value >= 0) {
                ++p;
                bits_ |= static_cast<uint32_t>(value) << (26 - bitCount_);
                bitCount_ += 6;
                justShifted_ = false;
                if (bitCount_ >= 16) {
                    bits_ <<= 16;
                    bitCount_ -= 16;
                    unitProduced_ = true;
                }
                continue;
            }
            inBase64_ = false;
            const bool plus = justShifted_ && byte == '-';
            const bool good = plus || (unitProduced_ && bits_ == 0);
            bits_ = bitCount_ = 0;
            justShifted_ = false;
            if (!good) fail();
            if (byte == '-') {
                ++p;
                continue;
            }
        }
        ++p;
        if (byte == '+') {
            inBase64_ = justShifted_ = true;
            unitProduced_ = false;
        } else if (byte > 0x7F) {
            fail();
        }
    }
}

ExternalEncodingDetector* UTF8Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Detector(*this);
}

ExternalEncodingDetector* UTF7Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) UTF7Detector(*this);
}

ExternalEncodingDetector* UCS2Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) ByteOrderMarkDetector(*this);
}

}  // namespace varnel
