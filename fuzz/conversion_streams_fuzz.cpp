// Arbitrary bytes decoded with any registered byte encoding: the decoding source gives the
// same units whether its input comes whole or one byte at a time, the decoding sink agrees
// with it, a behavior that only forwards to the built-in handlers (and so gets every problem
// record, where the built-in behavior itself is answered in place) gives the same units, and
// encoding those units back gives the same bytes through a source and a sink; the bytes read as
// 16-bit units encode alike whole, a unit a range and through the forwarding behavior.
// ConvertBuffer, which runs the coders straight over the buffers where it can, gives the same
// units and bytes, and into too little room writes a prefix of them and counts them all.
// Every problem is answered by the default behavior, so nothing may throw.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/convert_buffer.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/char_source.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using varnel::ky_wchar;

void Require(bool condition) {
    if (!condition) std::abort();
}

template <class Base, class Unit>
class ChunkedSource final : public Base {
  public:
    ChunkedSource(const std::vector<Unit>& units, std::size_t chunk)
        : next_(units.data()), end_(units.data() + units.size()), chunk_(chunk) {}

  protected:
    bool FillBuffer() override {
        if (next_ == end_) return false;
        const std::size_t count = std::min(chunk_, static_cast<std::size_t>(end_ - next_));
        this->position = next_;
        this->limit = next_ + count;
        next_ += count;
        return true;
    }

  private:
    const Unit* next_;
    const Unit* end_;
    std::size_t chunk_;
};

template <class Base, class Unit>
class VectorSink final : public Base {
  public:
    void Flush() override {}
    std::vector<Unit> units;

  protected:
    void PutBuffer(const Unit* begin, const Unit* end) override {
        units.insert(units.end(), begin, end);
    }
};

template <class Unit, class Source>
std::vector<Unit> Drain(Source& source) {
    std::vector<Unit> result;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        result.insert(result.end(), begin, end);
        source.DoneWith(end);
    }
    return result;
}

class ForwardingBehavior final : public varnel::VarnelBehavior {
  public:
    void HandleIllegalByteRange(const varnel::IllegalByteRange& problem) override {
        VarnelBehavior::HandleIllegalByteRange(problem);
    }
    void HandleNoCharacterDefinedForCodepoint(
        const varnel::NoCharacterDefinedForCodepoint& problem) override {
        VarnelBehavior::HandleNoCharacterDefinedForCodepoint(problem);
    }
    void HandleCharacterNotInRepertoire(const varnel::CharacterNotInRepertoire& problem) override {
        VarnelBehavior::HandleCharacterNotInRepertoire(problem);
    }
};

std::vector<ky_wchar> Decode(const varnel::ExternalEncoding& encoding,
                             const std::vector<unsigned char>& bytes, std::size_t chunk,
                             varnel::VarnelBehavior* behavior = nullptr) {
    ChunkedSource<varnel::CharSource, unsigned char> input(bytes, chunk);
    varnel::InternalEncodingConverter converter(input, encoding,
                                                varnel::InternalEncoding::Unicode());
    if (behavior != nullptr) converter.SetBehavior(behavior);
    return Drain<ky_wchar>(converter);
}

std::vector<unsigned char> Encode(const varnel::ExternalEncoding& encoding,
                                  const std::vector<ky_wchar>& units, std::size_t chunk,
                                  varnel::VarnelBehavior* behavior = nullptr) {
    ChunkedSource<varnel::Char16Source, ky_wchar> input(units, chunk);
    varnel::ExternalEncodingConverter converter(input, varnel::InternalEncoding::Unicode(),
                                                encoding);
    if (behavior != nullptr) converter.SetBehavior(behavior);
    return Drain<unsigned char>(converter);
}

// ConvertBuffer into room for all of `expected` and into half of it.
template <class From, class To, class In, class Out>
void RequireConvertBuffer(const From& from, const To& to, const std::vector<In>& in,
                          const std::vector<Out>& expected) {
    std::vector<Out> out(expected.size() + 16);
    const varnel::BufferConversion whole =
        varnel::ConvertBuffer(from, to, in.data(), in.size(), out.data(), out.size());
    Require(whole.Complete() && whole.written == expected.size() &&
            std::equal(expected.begin(), expected.end(), out.begin()));
    const std::size_t room = expected.size() / 2;
    const varnel::BufferConversion cut =
        varnel::ConvertBuffer(from, to, in.data(), in.size(), out.data(), room);
    Require(cut.needed == expected.size() && cut.written <= room &&
            std::equal(out.begin(), out.begin() + cut.written, expected.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t count = varnel::ExternalEncoding::Count();
    if (size == 0 || count == 0) return 0;
    const varnel::ExternalEncoding& encoding = *varnel::ExternalEncoding::Lookup(data[0] % count);
    // A detecting encoding's choice depends on how its input arrives (fuzz_detect covers it).
    const varnel::TextEncodingID id = encoding.GetTextEncodingID();
    if (id == varnel::TextEncodingID::ChineseAutoDetect() ||
        id == varnel::TextEncodingID::JapaneseAutoDetect() ||
        id == varnel::TextEncodingID::KoreanAutoDetect())
        return 0;
    if (!encoding.IsValidForInput()) return 0;
    const std::vector<unsigned char> bytes(data + 1, data + size);

    const std::vector<ky_wchar> whole = Decode(encoding, bytes, bytes.size() + 1);
    Require(Decode(encoding, bytes, 1) == whole);
    ForwardingBehavior forwarding;
    Require(Decode(encoding, bytes, bytes.size() + 1, &forwarding) == whole);
    VectorSink<varnel::Char16Sink, ky_wchar> decoded;
    {
        varnel::ExternalEncodingConverterSink sink(encoding, varnel::InternalEncoding::Unicode(),
                                                   decoded);
        for (const unsigned char& byte : bytes)
            sink.Put(&byte, &byte + 1);
    }
    Require(decoded.units == whole);
    RequireConvertBuffer(encoding, varnel::InternalEncoding::Unicode(), bytes, whole);

    if (!encoding.IsValidForOutput()) return 0;
    const std::vector<unsigned char> encoded = Encode(encoding, whole, 3);
    VectorSink<varnel::CharSink, unsigned char> sunk;
    {
        varnel::InternalEncodingConverterSink sink(varnel::InternalEncoding::Unicode(), encoding,
                                                   sunk);
        sink.Put(whole.data(), whole.data() + whole.size());
    }
    Require(sunk.units == encoded);
    RequireConvertBuffer(varnel::InternalEncoding::Unicode(), encoding, whole, encoded);

    // The bytes as arbitrary 16-bit units, most of them without a code: the substitutes
    // written in place are those a forwarding subclass gets through its handler.
    std::vector<ky_wchar> raw(bytes.size() / 2);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<ky_wchar>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    const std::vector<unsigned char> substituted = Encode(encoding, raw, raw.size() + 1);
    Require(Encode(encoding, raw, 1) == substituted);
    Require(Encode(encoding, raw, raw.size() + 1, &forwarding) == substituted);
    RequireConvertBuffer(varnel::InternalEncoding::Unicode(), encoding, raw, substituted);
    return 0;
}
