// Java escapes as a variation: for every internal encoding a 7-bit byte encoding that writes
// units above U+007E as "\uXXXX" and backspace, tab and form feed as "\b", "\t", "\f". The
// escaped values are code points of the parent internal encoding. The variant of Unicode 2.0 is
// "Java". The form is meant for text that already uses escapes: a backslash in the text is
// written unchanged, so encoding is not the inverse of decoding.
#pragma once

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/variation_of.h>

namespace varnel {

class JavaEncoding final : public CodecEncoding {
  public:
    JavaEncoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names);

    const InternalEncoding& Parent() const { return parent_; }

    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;

  private:
    const InternalEncoding& parent_;
};

using JavaVariation = VariationOf<JavaEncoding, 7>;

}  // namespace varnel
