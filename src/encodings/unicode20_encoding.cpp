/*
 * Serves Unicode 2.0 as the form the other conversions meet in, so its own decoding and encoding
 * change nothing. The stream factories therefore return plain proxies over the given stream, while
 * script and line-break queries go straight to the character data without first mapping the code.
 */
#include <varnel/encodings/unicode_internal.h>

#include <varnel/chardata/character_script.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>

#include "encodings/unicode20_line_break.h"

namespace varnel {

Unicode20Encoding::Unicode20Encoding() : InternalEncoding(TextEncodingID::Unicode20()) {}

CharacterScript Unicode20Encoding::ScriptOf(uint32_t code) const {
    return CharacterScript::Of(code);
}

unsigned char Unicode20Encoding::LineBreakBeforeLevel(uint32_t code) const {
    return detail::Unicode20LineBreakBeforeLevel(code);
}

unsigned char Unicode20Encoding::LineBreakAfterLevel(uint32_t code) const {
    return detail::Unicode20LineBreakAfterLevel(code);
}

Char16Source* Unicode20Encoding::CreateDecodingSource(Char16Source& input,
                                                      VarnelAllocator& allocator) const {
    // A new proxy is allocated instead of handing back `input`, so callers get a separate object
    // from their allocator, as they do from an encoding that really converts.
    return new (allocator) Char16ProxySource(&input);
}

Char16Source* Unicode20Encoding::CreateEncodingSource(Char16Source& input,
                                                      VarnelAllocator& allocator) const {
    return new (allocator) Char16ProxySource(&input);
}

Char16Sink* Unicode20Encoding::CreateDecodingSink(Char16Sink& output,
                                                  VarnelAllocator& allocator) const {
    return new (allocator) Char16ProxySink(&output);
}

Char16Sink* Unicode20Encoding::CreateEncodingSink(Char16Sink& output,
                                                  VarnelAllocator& allocator) const {
    return new (allocator) Char16ProxySink(&output);
}

InternalEncoding& InternalEncoding::Unicode20() {
    static Unicode20Encoding gUnicode20;
    return gUnicode20;
}

InternalEncoding& InternalEncoding::Unicode() {
    // Plain "Unicode" is the very same object as Unicode 2.0, so comparing the two by address
    // finds them equal.
    return Unicode20();
}

}  // namespace varnel
