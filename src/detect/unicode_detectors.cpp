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
uint32_t ExpectedAfter(unsigned char byte) {
    if (byte < 0x80) return 0;
    if (byte < 0xC0) return 9;
    if (byte < 0xE0) return 1;
    if (byte < 0xF0) return 2;
    if (byte < 0xF8) return 3;
    if (byte < 0xFC) return 4;
    return 5;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

void UTF8Detector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                const unsigned char* end) {
    for (const unsigned char* p = firstNew; p < end; ++p) {
        if (expected_ == 0) {
            p = detail::SkipAscii(p, end);
            if (p == end) break;
        }
        if (expected_ > 0) {
            if (!IsContinuation(*p)) --score;
            --expected_;
            continue;
        }
        if (IsContinuation(*p)) --score;
        expected_ = ExpectedAfter(*p);
    }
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
