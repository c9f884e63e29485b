/*
 * Ties the automatic encodings for Chinese, Japanese and Korean to their candidate lists and
 * offers detection without decoding. Each list is a null-terminated array of accessors;
 * constructing an automatic encoding builds the candidates in it and then records them. The
 * decoding streams and both DetectEncoding functions hand such an encoding to detectors that score
 * its candidates against the bytes. Automatic encodings only decode: asking one for an encoding
 * stream gives null.
 */
#include <varnel/detect/auto_detect_encoding.h>

#include <varnel/detect/auto_detect_streams.h>
#include <varnel/encoding/encoding_names.h>
#include <varnel/streams/buffer_sources.h>

#include <cstddef>

namespace varnel {

// One candidate that is not byte oriented makes the whole answer false; an empty candidate list
// would give true.
bool AutoDetectEncoding::IsByteOriented() const {
    for (const ExternalEncoding* candidate : candidates_)
        if (!candidate->IsByteOriented()) return false;
    return true;
}

EncodingReporter* AutoDetectEncoding::CreateDecodingSource(CharSource& input,
                                                           VarnelAllocator& allocator) const {
    return new (allocator) AutoDetectDecodingSource(*this, input, allocator);
}

// Detection needs bytes to look at, so there is nothing to create in this direction; callers must
// be ready for null.
CharSource* AutoDetectEncoding::CreateEncodingSource(Char16Source&, VarnelAllocator&) const {
    return nullptr;
}

Char16Sink* AutoDetectEncoding::CreateEncodingSink(CharSink&, VarnelAllocator&) const {
    return nullptr;
}

CharSink* AutoDetectEncoding::CreateDecodingSink(Char16Sink& output,
                                                 VarnelAllocator& allocator) const {
    return new (allocator) AutoDetectDecodingSink(*this, output, allocator);
}

namespace {

using Accessor = ExternalEncoding& (*)();

// Order matters in these lists: when candidates finish level on both score and tie-breaker, the
// earliest one is chosen. The closing nullptr is what ends the loops over the list, so it must
// stay last.
const Accessor kChineseCandidates[] = {ExternalEncoding::HZGB2312,
                                       ExternalEncoding::GB2312,
                                       ExternalEncoding::Big5,
                                       ExternalEncoding::Unicode20UTF8,
                                       ExternalEncoding::Unicode20ByteStream,
                                       nullptr};
const Accessor kJapaneseCandidates[] = {ExternalEncoding::ShiftJIS,
                                        ExternalEncoding::EUCPkdFmtJapanese,
                                        ExternalEncoding::Unicode20UTF8,
                                        ExternalEncoding::ISO2022JP,
                                        ExternalEncoding::Unicode20ByteStream,
                                        nullptr};
const Accessor kKoreanCandidates[] = {ExternalEncoding::ISO2022KR, ExternalEncoding::EUCKR,
                                      nullptr};

// The candidates are built before the detecting encoding registers itself, so that they
// stand ahead of it in the registry.
const char* const* NamesAfterBuilding(const Accessor* candidates, TextEncodingID id) {
    for (const Accessor* c = candidates; *c != nullptr; ++c)
        (*c)();
    return BaseEncodingNamingOf(id).names;
}

}  // namespace

// Accessor is local to this file, so the list arrives untyped. The cast is unchecked: the pointer
// must lead to an array of Accessor that ends in nullptr.
void AutoDetectEncoding::AddCandidates(const void* accessors) {
    for (auto c = static_cast<const Accessor*>(accessors); *c != nullptr; ++c)
        AddCandidate((*c)());
}

// The base's arguments are evaluated before its constructor runs, which is why the candidates are
// built there. Recording them has to wait for the body, when the base exists.
ChineseAutoDetectEncoding::ChineseAutoDetectEncoding()
    : AutoDetectEncoding(
          TextEncodingID::ChineseAutoDetect(),
          NamesAfterBuilding(kChineseCandidates, TextEncodingID::ChineseAutoDetect())) {
    AddCandidates(kChineseCandidates);
}

JapaneseAutoDetectEncoding::JapaneseAutoDetectEncoding()
    : AutoDetectEncoding(
          TextEncodingID::JapaneseAutoDetect(),
          NamesAfterBuilding(kJapaneseCandidates, TextEncodingID::JapaneseAutoDetect())) {
    AddCandidates(kJapaneseCandidates);
}

KoreanAutoDetectEncoding::KoreanAutoDetectEncoding()
    : AutoDetectEncoding(
          TextEncodingID::KoreanAutoDetect(),
          NamesAfterBuilding(kKoreanCandidates, TextEncodingID::KoreanAutoDetect())) {
    AddCandidates(kKoreanCandidates);
}

// Built on the first call, and only once even if several threads make that call together; every
// caller shares the one object.
ExternalEncoding& ExternalEncoding::ChineseAutoDetect() {
    static ChineseAutoDetectEncoding encoding;
    return encoding;
}

ExternalEncoding& ExternalEncoding::JapaneseAutoDetect() {
    static JapaneseAutoDetectEncoding encoding;
    return encoding;
}

ExternalEncoding& ExternalEncoding::KoreanAutoDetect() {
    static KoreanAutoDetectEncoding encoding;
    return encoding;
}

const AutoDetectEncoding& AutoDetectEncodingFor(DetectionLanguage language) {
    switch (language) {
        case DetectionLanguage::kChinese:
            return static_cast<const AutoDetectEncoding&>(ExternalEncoding::ChineseAutoDetect());
        case DetectionLanguage::kKorean:
            return static_cast<const AutoDetectEncoding&>(ExternalEncoding::KoreanAutoDetect());
        // Leaves the switch for the return below it, which also serves a value outside the
        // enumeration.
        case DetectionLanguage::kJapanese:
            break;
    }
    return static_cast<const AutoDetectEncoding&>(ExternalEncoding::JapaneseAutoDetect());
}

DetectionResult DetectEncoding(const unsigned char* begin, const unsigned char* end,
                               DetectionLanguage language) {
    // One arrival, as a source over the buffer would give, examined in place.
    alignas(std::max_align_t) unsigned char arena[1024];
    // Declaration order counts: the detectors are destroyed first, while the allocator, the arena
    // and the input they were given still exist.
    LinearAllocator allocator(arena, sizeof arena);
    BufferCharSource input(begin, end);
    EncodingDetectorSet detectors(AutoDetectEncodingFor(language), allocator, &input);
    const unsigned char* first = nullptr;
    const unsigned char* last = nullptr;
    // A source with nothing to give leaves an empty range, which DecideWhole settles without
    // examining any bytes.
    if (!input.GetBuffer(first, last)) first = last = nullptr;
    detectors.DecideWhole(first, last);
    return detectors.Result();
}

// Reads only as far as the decision needs, so bytesExamined can be less than the input holds. What
// was read is consumed: a caller who wants to decode it afterwards has to get those bytes again.
DetectionResult DetectEncoding(CharSource& input, DetectionLanguage language) {
    // The detectors are small; the arena holds them, the heap takes any overflow.
    alignas(std::max_align_t) unsigned char arena[1024];
    LinearAllocator allocator(arena, sizeof arena);
    EncodingDetectorSet detectors(AutoDetectEncodingFor(language), allocator, &input);
    for (;;) {
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
        if (!input.GetBuffer(begin, end)) {
            detectors.DecideAtEnd();
            break;
        }
        const ExternalEncoding* chosen = detectors.Examine(begin, end);
        // The buffer is given back only after Examine has copied and scored it.
        input.DoneWith(end);
        if (chosen != nullptr) break;
    }
    return detectors.Result();
}

}  // namespace varnel
