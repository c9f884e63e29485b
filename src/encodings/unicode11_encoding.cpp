/*
 * Treats Unicode 1.1 text by mapping it to and from Unicode 2.0. Character properties are not
 * stored for 1.1: a code is mapped first and the 2.0 encoding is then asked. For whole streams,
 * the four factory methods pair a source or sink with a transcoder for the wanted direction, and
 * both transcoders run the same unit-by-unit loop with a different mapping function.
 */
#include <memory>

#include <varnel/chardata/character_script.h>
#include <varnel/conversion/transcoding_sink.h>
#include <varnel/conversion/transcoding_source.h>
#include <varnel/encodings/unicode_internal.h>

#include "encodings/hangul11_tables.h"

namespace varnel {
namespace {

// Codes above this bypass the mapping, because narrowing them to one unit would alias another
// character: 0x1AC00 would be looked up as 0xAC00.
constexpr uint32_t kLastUnit = 0xFFFF;

// One table lookup per unit, no call through the transcoder interface inside the loop.
template <ky_wchar (*Map)(ky_wchar)>
int32_t MapUnits(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    const ky_wchar* from = in;
    ky_wchar* to = out;
    // Stops at whichever side ends first. With five units of input and room for three, three are
    // mapped, `in` is left at the fourth and the result is kOutputFull.
    while (from != inEnd && to != outEnd)
        *to++ = Map(*from++);
    in = from;
    out = to;
    // Input is tested first, so when both sides end together the result is kInputExhausted, and
    // empty input gives the same even with no room.
    return from == inEnd ? kInputExhausted : kOutputFull;
}

}  // namespace

Unicode11Encoding::Unicode11Encoding() : InternalEncoding(TextEncodingID::Unicode11()) {}

uint32_t Unicode11Encoding::ToUnicode20(uint32_t code) const {
    if (code > kLastUnit) return code;
    return detail::Unicode11To20(static_cast<ky_wchar>(code));
}

uint32_t Unicode11Encoding::FromUnicode20(uint32_t code) const {
    if (code > kLastUnit) return code;
    return detail::Unicode20To11(static_cast<ky_wchar>(code));
}

CharacterScript Unicode11Encoding::ScriptOf(uint32_t code) const {
    return InternalEncoding::Unicode20().ScriptOf(ToUnicode20(code));
}

unsigned char Unicode11Encoding::LineBreakBeforeLevel(uint32_t code) const {
    return InternalEncoding::Unicode20().LineBreakBeforeLevel(ToUnicode20(code));
}

unsigned char Unicode11Encoding::LineBreakAfterLevel(uint32_t code) const {
    return InternalEncoding::Unicode20().LineBreakAfterLevel(ToUnicode20(code));
}

Char16Source* Unicode11Encoding::CreateDecodingSource(Char16Source& input,
                                                      VarnelAllocator& allocator) const {
    // The unique_ptr holds the transcoder while the stream is being built, so an exception from
    // the second allocation does not leak it. The release must follow construction and precede the
    // return; otherwise the transcoder would be destroyed while the stream still refers to it.
    std::unique_ptr<InternalTranscoder> transcoder(new (allocator) Unicode11To20Transcoder);
    auto* stream = new (allocator)
        TranscodingSource(input, *this, transcoder.get(), InternalEncoding::Unicode20());
    transcoder.release();
    return stream;
}

Char16Source* Unicode11Encoding::CreateEncodingSource(Char16Source& input,
                                                      VarnelAllocator& allocator) const {
    std::unique_ptr<InternalTranscoder> transcoder(new (allocator) Unicode20To11Transcoder);
    auto* stream = new (allocator)
        TranscodingSource(input, InternalEncoding::Unicode20(), transcoder.get(), *this);
    transcoder.release();
    return stream;
}

Char16Sink* Unicode11Encoding::CreateDecodingSink(Char16Sink& output,
                                                  VarnelAllocator& allocator) const {
    // Decoding means 1.1 to 2.0 for sinks as well as sources, so `output` receives the 2.0 units.
    std::unique_ptr<InternalTranscoder> transcoder(new (allocator) Unicode11To20Transcoder);
    auto* stream = new (allocator)
        TranscodingSink(output, *this, transcoder.get(), InternalEncoding::Unicode20());
    transcoder.release();
    return stream;
}

Char16Sink* Unicode11Encoding::CreateEncodingSink(Char16Sink& output,
                                                  VarnelAllocator& allocator) const {
    std::unique_ptr<InternalTranscoder> transcoder(new (allocator) Unicode20To11Transcoder);
    auto* stream = new (allocator)
        TranscodingSink(output, InternalEncoding::Unicode20(), transcoder.get(), *this);
    transcoder.release();
    return stream;
}

int32_t Unicode11To20Transcoder::Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                                         ky_wchar* outEnd) {
    return MapUnits<detail::Unicode11To20>(in, inEnd, out, outEnd);
}

// Each unit is mapped independently, so nothing is pending at the end and no output room is
// required.
int32_t Unicode11To20Transcoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

int32_t Unicode20To11Transcoder::Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                                         ky_wchar* outEnd) {
    return MapUnits<detail::Unicode20To11>(in, inEnd, out, outEnd);
}

int32_t Unicode20To11Transcoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

InternalEncoding& InternalEncoding::Unicode11() {
    static Unicode11Encoding gUnicode11;
    return gUnicode11;
}

}  // namespace varnel
