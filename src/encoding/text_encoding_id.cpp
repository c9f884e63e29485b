/*
 * Packs a base encoding number and a chain of variation numbers into one 32-bit value. The base
 * sits in the low 12 bits and each variation in a 5-bit group above it, the first added lowest.
 * The additions append groups and throw when the value would grow too long; the getters take the
 * two parts out again.
 */
#include <varnel/encoding/text_encoding_id.h>

#include <cinttypes>
#include <cstdio>

namespace varnel {
namespace {

constexpr uint32_t kBaseMask = 0xFFF;
constexpr int kBaseBits = 12;
constexpr uint32_t kGroupBits = 5;
constexpr uint32_t kGroupMask = 0x1F;
constexpr uint32_t kVariationIdLimit = 8;
// Room for the base and three variations: 12 + 3 * 5 = 27.
constexpr int kMaxIdBits = 27;

// Counts whole groups up to the highest nonzero one. For 0x21 the loop sees 0x21, then 1, and
// returns 10; zero takes no bits.
int VariationGroupBits(uint32_t variations) {
    int bits = 0;
    for (uint32_t rest = variations; rest != 0; rest >>= kGroupBits)
        bits += kGroupBits;
    return bits;
}

}  // namespace

// The wording names the variation class on purpose: stored logs and callers match this text.
TextEncodingID::Malformed::Malformed(uint32_t value) : value_(value) {
    std::snprintf(message_, sizeof message_, "malformed EncodingVariationID 0x%08" PRIx32, value);
}

TextEncodingID::TooManyVariations::TooManyVariations(uint32_t encoding, uint32_t variations)
    : encoding_(encoding), variations_(variations) {
    std::snprintf(message_, sizeof message_,
                  "adding TextEncodingID 0x%08" PRIx32 " and EncodingVariationID 0x%08" PRIx32
                  " would exceed the maximum number of variations",
                  encoding, variations);
}

bool TextEncodingID::IsWellFormedValue(uint32_t value) {
    if ((value & kBaseMask) >= kBaseEncodingCount) return false;
    int bits = kBaseBits;
    for (uint32_t rest = value >> kBaseBits; rest != 0; rest >>= kGroupBits) {
        // A group is five bits wide and could hold up to 31, but only numbers below 8 are
        // accepted.
        if ((rest & kGroupMask) >= kVariationIdLimit) return false;
        bits += kGroupBits;
        if (bits > kMaxIdBits) return false;
    }
    return true;
}

int TextEncodingID::BitsUsed() const {
    return kBaseBits + VariationGroupBits(value_ >> kBaseBits);
}

void TextEncodingID::ThrowMalformed(uint32_t value) {
    throw Malformed(value);
}

// The new groups go directly above the bits in use. Base 5 uses 12 bits, so adding variation 2
// gives (2 << 12) | 5 = 0x2005, and a further one would land at bit 17.
TextEncodingID TextEncodingID::operator+(EncodingVariationID variations) const {
    const int a = BitsUsed();
    const int b = variations.BitsUsed();
    if (a + b > kMaxIdBits) throw TooManyVariations(value_, variations.value_);
    return TextEncodingID((variations.value_ << a) | value_);
}

TextEncodingID& TextEncodingID::operator+=(EncodingVariationID variations) {
    const int a = BitsUsed();
    const int b = variations.BitsUsed();
    // The test comes before the assignment, so the identifier is unchanged when this throws.
    if (a + b > kMaxIdBits) throw TooManyVariations(value_, variations.value_);
    value_ |= variations.value_ << a;
    return *this;
}

TextEncodingID TextEncodingID::GetBaseEncodingID() const {
    return TextEncodingID(value_ & kBaseMask);
}

EncodingVariationID TextEncodingID::GetVariationIDs() const {
    return EncodingVariationID(value_ >> kBaseBits);
}

}  // namespace varnel
