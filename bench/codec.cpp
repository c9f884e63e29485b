/*
 * Runs a whole conversion into a string sized by the matching room function, then trims it to the
 * length the codec returned.
 */
#include "codec.h"

namespace varnel_bench {

bool DecodeAll(Codec& codec, const std::string& bytes, std::u16string& text) {
    std::u16string out(DecodeRoom(bytes.size()), u'\0');
    std::ptrdiff_t units = codec.Decode(bytes.data(), bytes.size(), out.data(), out.size());
    if (units < 0) return false;
    out.resize(static_cast<std::size_t>(units));
    // Moved only after success, so a failed conversion leaves the caller's string as it was.
    text = std::move(out);
    return true;
}

bool EncodeAll(Codec& codec, const std::u16string& text, std::string& bytes) {
    std::string out(EncodeRoom(text.size()), '\0');
    std::ptrdiff_t size = codec.Encode(text.data(), text.size(), out.data(), out.size());
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    bytes = std::move(out);
    return true;
}

}  // namespace varnel_bench
