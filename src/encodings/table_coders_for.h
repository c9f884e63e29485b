// The table-driven decoder and encoder for an encoding class known at compile time: the same
// loops as TableDecoder and TableEncoder, with the encoding's hooks called directly (Encoding
// is final, so the qualified calls are inlined) instead of once per code through the virtual
// slots. A table-driven encoding makes them in its CreateDecoder and CreateEncoder:
//
//     ExternalDecoder* Big5Encoding::CreateDecoder(VarnelAllocator& allocator) const {
//         return new (allocator) TableDecoderFor<Big5Encoding>(*this);
//     }
#pragma once

#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/detail/forced_direct_set.h>
#include <varnel/encodings/table_decoder.h>

#include "encodings/table_coding_loops.h"

namespace varnel {
namespace detail {

template <typename Encoding>
class TableDecoderFor final : public TableDecoderBase {
  public:
    explicit TableDecoderFor(const Encoding& encoding) : encoding_(encoding) {}

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override {
        const Encoding& encoding = encoding_;
        auto map = [&encoding](uint32_t code, ky_wchar& unit) {
            return encoding.Encoding::CodeToUnicode(code, unit);
        };
        auto replace = [this](int32_t result, ky_wchar*& o, ky_wchar* e) {
            return ReplaceProblem(result, o, e);
        };
        return DecodeTableBytes(encoding_.Grammar(), map,
                                forced_.For(*this, encoding_.IsBasedOnASCII()), replace, state_, in,
                                inEnd, out, outEnd);
    }

  private:
    const Encoding& encoding_;
};

template <typename Encoding>
class TableEncoderFor final : public ExternalEncoder {
  public:
    explicit TableEncoderFor(const Encoding& encoding) : encoding_(encoding) {}

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override {
        const Encoding& encoding = encoding_;
        auto map = [&encoding](ky_wchar unit, uint32_t& number) {
            return encoding.Encoding::UnicodeToCode(unit, number);
        };
        auto substitute = [this](unsigned char*& o, unsigned char* e) {
            return WriteSubstitute(o, e);
        };
        return EncodeTableUnits(map, forced_.For(*this, encoding_.IsBasedOnASCII()), substitute,
                                budget_, budget, in, inEnd, out, outEnd);
    }
    int32_t Finish(unsigned char*&, unsigned char*) override { return kFinished; }
    void Reset() override { budget_.Reset(); }

  private:
    const Encoding& encoding_;
    EncodeBudget budget_;
    ForcedDirectSet forced_;
};

}  // namespace detail
}  // namespace varnel
