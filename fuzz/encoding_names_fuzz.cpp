// Identifiers built from arbitrary numbers, and encoding and variation names of arbitrary
// bytes: every answer is defined, and the 8-bit and 16-bit paths agree.
#include <varnel/encoding/encoding.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using varnel::EncodingVariation;
using varnel::EncodingVariationID;
using varnel::TextEncoding;
using varnel::TextEncodingID;

void Require(bool condition) {
    if (!condition) std::abort();
}

uint32_t Read32(const uint8_t* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
           uint32_t{data[3]} << 24;
}

void FuzzIdentifiers(uint32_t a, uint32_t b) {
    try {
        const TextEncodingID id(a);
        Require(TextEncodingID::IsWellFormedValue(a));
        TextEncoding::Lookup(id);
        const EncodingVariationID list(b);
        try {
            Require((id + list).IsWellFormed());
        } catch (const TextEncodingID::TooManyVariations&) {
        }
    } catch (const TextEncodingID::Malformed&) {
        Require(!TextEncodingID::IsWellFormedValue(a));
    } catch (const EncodingVariationID::Malformed&) {
        Require(!EncodingVariationID::IsWellFormedValue(b));
    }
}

void FuzzName(const uint8_t* data, size_t size) {
    std::vector<char> name(data, data + size);
    name.push_back('\0');
    TextEncoding* found = TextEncoding::Lookup(name.data());
    if (found != nullptr) Require(found->HasName(name.data()));
    EncodingVariation::Lookup(name.data());

    // A name of short ASCII is found the same way in 16 bits; any other is not found at all.
    std::vector<varnel::ky_wchar> wide;
    bool ascii = true;
    for (size_t i = 0; i < size && data[i] != 0; ++i) {
        ascii = ascii && data[i] < 0x7F;
        wide.push_back(data[i]);
    }
    wide.push_back(0);
    TextEncoding* wideFound = TextEncoding::Lookup(wide.data());
    if (ascii && wide.size() <= 1023) Require(wideFound == found);
    if (!ascii) Require(wideFound == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 8) FuzzIdentifiers(Read32(data), Read32(data + 4));
    FuzzName(data, size);
    return 0;
}
